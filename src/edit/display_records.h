// Edits of the records that change how a structure is shown or what it means as
// a query: highlights, colours, polymer S-groups, atom and bond queries, R-group
// attachment points and membership, atom-map numbers. Each pushes one undo step,
// and only when something will change.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/graph_with_style.h"

namespace quorvane {

bool add_highlight(GraphWithStyle& ed, const std::vector<int32_t>& atoms,
                   const std::vector<int32_t>& bonds, int32_t color, float width, float atom_scale,
                   bool in_front, uint8_t mark, bool exact);
int remove_highlight(GraphWithStyle& ed, const std::vector<int32_t>& atoms,
                     const std::vector<int32_t>& bonds);
// Takes the atoms and bonds out of every highlight; no undo step.
int strip_from_highlights(MoleculeGraph& graph, const std::set<int32_t>& atoms,
                          const std::set<int32_t>& bonds);
const Highlight* highlight_with_atom(const GraphWithStyle& ed, int32_t atom);
const Highlight* highlight_with_bond(const GraphWithStyle& ed, int32_t bond);
void set_color(GraphWithStyle& ed, const std::vector<int32_t>& atoms,
               const std::vector<int32_t>& bonds, int32_t color);
bool set_atom_map(GraphWithStyle& ed, int32_t atom, int number);
bool set_atom_query(GraphWithStyle& ed, int32_t atom, const AtomQuery& query);
bool set_bond_query(GraphWithStyle& ed, int32_t bond, const BondQuery& query);
bool set_attachment_points(GraphWithStyle& ed, int32_t atom, int bits);
bool set_rgroup_membership(GraphWithStyle& ed, int number);
int remove_polymer_sgroups(GraphWithStyle& ed, const std::vector<int32_t>& atoms);
int set_polymer_sgroup_label(GraphWithStyle& ed, const std::vector<int32_t>& atoms,
                             const std::string& label);

// Clear-outs of the menus: the number of records removed.
int remove_all_highlights(GraphWithStyle& ed);
int remove_all_orbitals(GraphWithStyle& ed);
// Distinct group numbers of live atoms with that stereo-group type, ascending.
std::vector<int> stereo_group_numbers(const GraphWithStyle& ed, uint8_t type);
// The smallest positive number no group of that type uses.
int next_stereo_group_number(const GraphWithStyle& ed, uint8_t type);

}  // namespace quorvane
