// The V2000 molfile reader, the entry of every molfile-family read: a counts line
// that announces V3000 hands the lines to the V3000 reader.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_records.h"
#include "core/graph.h"
#include "formats/molfile/molfile_records.h"

namespace quorvane {

// Reads the molfile whose header is lines[0]; next_line is the index after
// "M  END". Throws BadRecord.
void read_molfile_v2000(MolfileRecord& out, MolfileLines lines, size_t& next_line);

// One fixed-column field (columns from 0): cut at the end of the line, empty when
// it starts past the end.
std::string_view column_text(std::string_view line, size_t first, size_t width);
int column_int(std::string_view line, size_t first, size_t width);
double column_double(std::string_view line, size_t first, size_t width);

// "M  LOG": the R-logic of the line's first entry.
void read_v2000_rlogic_line(std::string_view line, std::map<int32_t, RLogic>& rlogic);

// An S-group of the property block as read: type, superatom flag, texts, atoms and
// crossing bonds by file number.
struct V2000SGroup {
  std::string type;
  bool superatom = false;
  std::string connect;
  std::string subtype;
  int parent = 0;
  std::string label;
  std::vector<int> atoms;
  std::vector<int> crossing_bonds;
};

// Appends the polymer S-groups of the entries (ascending S-group number) to the graph.
void build_polymer_sgroups(const std::map<int, V2000SGroup>& sgroups, int atom_count,
                           MoleculeGraph& graph);

}  // namespace quorvane
