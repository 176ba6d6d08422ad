// Importing an RXN or RDF file as a document: one sheet per reaction with its
// reactants, "+" signs, a reaction arrow, its products and the agents above the
// arrow, either as the file drew them or arranged in a row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/document_records.h"
#include "core/graph.h"
#include "formats/molfile/rxn_reader.h"

namespace quorvane {

// Reads a placed sheet back as a reaction: true when exactly one reaction around
// its arrow is perceived with these numbers of reactant and product molecules and
// of molecules at the arrow. Without one given, check_perceived_reaction decides
// whether the drawing from the file is kept or the reaction is laid out in a row.
using ReactionReadBack = std::function<bool(const Sheet& sheet, int reactants, int products, int agents)>;
bool check_perceived_reaction(const Sheet& sheet, int reactants, int products, int agents);

struct SpeciesBox {
  MoleculeGraph graph;
  int32_t role = 0;
  float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool kept_coordinates = false;
  std::string name;
  int32_t species_no = 0;
};

struct ReactionLayout {
  std::vector<SpeciesBox> boxes;
  float arrow_x1 = 0, arrow_x2 = 0, arrow_y = 0;
  std::vector<std::pair<float, float>> plus_signs;
};

// A whole RXN/RDF file or text read and placed in one call. The editor's Open and
// Paste take the two halves below apart (the placing may go off the frame), so no
// path of the program calls these; the tests read files with them.
bool import_rxn_file(const std::string& path, Document& doc, RxnImportReport* report, std::string* error,
                     const ReactionReadBack* check = nullptr);
bool parse_rxn_rdf(const std::string& text, Document& doc, RxnImportReport* report, std::string* error,
                   const ReactionReadBack* check = nullptr);
// The text of the file import_rxn_file reads; false with "cannot open " + path.
bool read_rxn_file_text(const std::string& path, std::string& text, std::string* error);
// The second half of parse_rxn_rdf (a long layout may run it elsewhere): the
// reactions read_rdf_blocks found in `text` (its report given here again), each
// placed on a sheet of its own; the text only says why, when there are none.
bool place_rxn_reactions(const std::vector<RxnReaction>& reactions, const std::string& text, Document& doc,
                         RxnImportReport* report, std::string* error, const ReactionReadBack* check = nullptr);
// False (sheet untouched) for a reaction without species.
bool place_reaction(const RxnReaction& reaction, Sheet& sheet, RxnImportReport* report,
                    const ReactionReadBack* check = nullptr);

// The steps of place_reaction.
std::vector<SpeciesBox> collect_role_species(const RxnReaction& reaction, RxnImportReport* report,
                                             int component_counts[3]);
bool arrange_as_drawn(const std::vector<SpeciesBox>& boxes, ReactionLayout& layout);
ReactionLayout arrange_in_row(const std::vector<SpeciesBox>& boxes);
bool lay_out_role_row(ReactionLayout& layout, std::vector<SpeciesBox>& boxes, int role, float& x);
void put_reaction_on_sheet(const ReactionLayout& layout, Sheet& sheet);
double median_bond_length(const MoleculeGraph& graph);
void graph_bbox(const MoleculeGraph& graph, float& min_x, float& min_y, float& max_x, float& max_y);
void translate_graph(MoleculeGraph& graph, float dx, float dy);
std::vector<MoleculeGraph> split_components(const MoleculeGraph& graph);

}  // namespace quorvane
