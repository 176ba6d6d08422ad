// What the molfile-family readers return: one structure with its SD data items,
// reacting-centre codes, R-group members and R-logic; the tag with which a reader
// abandons a record; the symbol helpers and the pass that runs once the atoms and
// bonds of a structure are in.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_records.h"
#include "core/graph.h"

namespace quorvane {

// One SD data item: "> <name>" followed by its value lines.
struct SdDataItem {
  std::string name;
  std::string value;

  bool operator==(const SdDataItem&) const = default;
};

struct MolfileRecord {
  MoleculeGraph graph;
  std::string name;  // header line 1, unchanged
  bool is_2d = true;
  std::vector<SdDataItem> data_items;
  std::map<int32_t, int32_t> rxctr_codes;  // bond id -> reacting-centre code as read
  std::vector<MoleculeGraph> rgroup_members;  // each with its R number in `member`
  std::map<int32_t, RLogic> rlogic;
};

// The lines of one molfile-family record, without line ends.
using MolfileLines = std::span<const std::string>;

// Thrown by the molfile-family readers for a record that cannot be read; only the
// per-record step of read_sdf catches it. `why` says what is wrong; a coordinate
// that is not finite names its text in not_finite instead. `line` is the line of
// the record where the fault stands, where the reader knows it.
struct BadRecord {
  std::string not_finite{};
  size_t line = std::string::npos;
  std::string why{};
};
inline constexpr const char* kNoEndLine = "no \"M  END\" line ends the record";

// Aromaticity (keeping every atom's hydrogen count), stereo from the wedges of a
// 2D record or from the coordinates of a 3D one, and double-bond marks.
void finish_molfile_graph(MolfileRecord& rec);

// Atomic number of an element symbol ("CL" finds chlorine, "cl" nothing); 0 when
// the symbol names no element. "D" and "T" are not elements here.
int element_from_symbol(std::string_view symbol);
// "R#" and "R": an R-number query without numbers; "A", "AH", "Q", "QH", "X", "XH",
// "M", "MH": a group-label query. False (out unchanged) for any other symbol.
bool query_atom_symbol(std::string_view symbol, AtomQuery& out);
// "SRU" 0, "COP" 1, "MON" 2, "MER" 3, "GEN" 4; false for any other text.
bool polymer_sgroup_type(std::string_view text, uint8_t& code);
// "RAN" 1, "ALT" 2, "BLK" 3, else 0.
uint8_t polymer_subtype_code(std::string_view text);

}  // namespace quorvane
