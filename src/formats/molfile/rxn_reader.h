// Reading MDL reaction files: a single RXN (V2000 "$RXN" with "$MOL" species, or
// V3000 "$RXN V3000" with role blocks) or an RDF of many, with their data items.
// Species' connection tables go through the SD-file reader. Nothing here throws
// for bad input: malformed blocks give empty or partial reactions, counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct RxnSpecies {
  MoleculeGraph graph;
  std::string name;  // first header line of its molfile, blanks trimmed
  bool is_2d = true;
};

// Roles: 0 reactant, 1 product, 2 agent.
struct RxnReaction {
  std::string name;
  std::string header;
  std::string comment;
  bool is_v3000 = false;
  std::vector<RxnSpecies> reactants;
  std::vector<RxnSpecies> products;
  std::vector<RxnSpecies> agents;
  std::vector<std::pair<std::string, std::string>> data;
  int32_t declared_reactants = 0;
  int32_t declared_products = 0;
  int32_t declared_agents = 0;
};

// The tally of one import; every counter starts at 0.
struct RxnImportReport {
  int32_t reactions = 0;
  int32_t molecules = 0;
  int32_t empty_species = 0;
  int32_t unreadable_species = 0;
  int32_t skipped_molecule_records = 0;
  int32_t empty_reactions = 0;
  int32_t laid_out = 0;
  int32_t arranged_in_row = 0;
};

// Appends every "$RXN" block of the text; true when at least one was appended.
bool read_rdf_blocks(const std::string& text, std::vector<RxnReaction>& out, RxnImportReport* report);
// Reads the block whose "$RXN" line is lines[index]; returns the index after it.
size_t read_rxn_block(const std::vector<std::string>& lines, size_t index, RxnReaction& rec,
                      RxnImportReport* report, bool* read);
// Appends the "$DTYPE"/"$DATUM" items starting at `start`; returns the index after them.
size_t read_rdf_datum(const std::vector<std::string>& lines, size_t start, RxnReaction& rec);
// The species molfile is lines [first, end); true when a structure was read.
bool read_rxn_species_molfile(const std::vector<std::string>& lines, size_t first, size_t end,
                              int role, RxnSpecies& species, RxnImportReport* report);
void read_rxn_counts(const std::string& line, int& reactants, int& products, int& agents);
// Lines cut at '\n', one trailing '\r' removed; a final '\n' gives a last empty line.
std::vector<std::string> split_lines(std::string_view text);
// "2 reaction(s), 5 molecule(s), 1 laid out" and the like.
std::string import_reactions_report(const RxnImportReport& report);

}  // namespace quorvane
