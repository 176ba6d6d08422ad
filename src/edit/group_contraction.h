// Well-known substituents shown as their abbreviation ("OTBS", "NHBoc", "Ph")
// without losing atoms: a contraction hides the group behind a label on the atom
// that joins it to the rest. Display only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph_with_style.h"

namespace quorvane {

bool contract_group_at_atom(GraphWithStyle& ed, int32_t atom);
// Contractions made; an empty scope means the whole structure. Plain alkyl and
// aryl groups are left drawn.
int contract_known_groups(GraphWithStyle& ed, const std::vector<int32_t>& scope);
bool expand_contracted_group(GraphWithStyle& ed, int32_t atom);
int expand_all_groups(GraphWithStyle& ed);
// The branch on root's side of the bond stay-root; false when it closes a ring
// back to stay or holds more than cap atoms.
bool collect_branch(const MoleculeGraph& graph, int32_t stay, int32_t root,
                    std::vector<int32_t>& out, int cap);
void copy_branch_graph(const MoleculeGraph& graph, const std::vector<int32_t>& atoms, int32_t root,
                       MoleculeGraph& out, int32_t& out_root);
bool any_atom_contracted(const GraphWithStyle& ed, const std::vector<int32_t>& atoms);

}  // namespace quorvane
