// Groups named instead of drawn: a group label typed on an atom is drawn out from
// it, and the alternatives of an R-group definition are read from group names,
// element symbols or SMILES.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/graph_with_style.h"

namespace quorvane {

// Reads the text as a group, makes the atom its attachment atom and draws the
// rest along the atom's free direction; false (and no undo step) when the text is
// not a group of two or more atoms.
bool attach_substituent_text(GraphWithStyle& ed, int32_t atom, const std::string& text);
// One R-group alternative as a member graph with attachment bit 1; on failure out
// is untouched and error (when given) holds the message.
bool read_rgroup_member(const std::string& text, MoleculeGraph& out, std::string* error);
// Items of a comma- or semicolon-separated list, blanks trimmed, empty items dropped.
std::vector<std::string> split_group_list(const std::string& text);
// The group laid out with its attachment atom at the origin and its mean direction
// along +x; returns the attachment atom's id in out.
int32_t orient_group_graph(const MoleculeGraph& group, int32_t attach_atom, MoleculeGraph& out);
// The text by which a stored member is listed again.
std::string rgroup_member_text(const MoleculeGraph& member);
// The SMILES of the graph, or "" when it cannot be written.
std::string smiles_or_empty(const MoleculeGraph& graph);

}  // namespace quorvane
