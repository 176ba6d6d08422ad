// The CXSMILES extension tail as the reader applies it to a freshly built graph.
//
// Indices in the tail are atom ids and builder bond ids of that graph (text order).
// Nothing here fails: whatever cannot be read is skipped.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Atom labels, polymer S-groups and stereo groups, fields applied left to right.
void read_cxsmiles_labels_and_groups(MoleculeGraph& graph, std::string_view tail);
// One label on one atom (wildcard atoms only).
void read_cxsmiles_atom_label(MoleculeGraph& graph, int32_t atom, std::string_view label);
// One S-group from the text after "Sg:".
void read_cxsmiles_sgroup(MoleculeGraph& graph, std::string_view text);
// Wedge annotations ("wU:", "wD:") and the axis stereo they define.
void read_cxsmiles_wedges(MoleculeGraph& graph, std::string_view tail);
// The coordinate field at the start of the tail; true when an entry was read.
bool parse_cxsmiles_coordinates(std::string_view tail, std::vector<std::array<double, 3>>& out);

}  // namespace quorvane
