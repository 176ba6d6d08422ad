// Built-in groups grown on an atom in one step (the digit keys and the ends of
// the element hot-key cycles): methyl, oxo or formyl, phenyl, carboxylic acid,
// nitro, five- and six-membered carbocycles, vinyl or methylidene, two methyls,
// tert-butyl and ethyl.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph_with_style.h"

namespace quorvane {

// Kinds: 1 methyl, 2 oxo or formyl, 3 phenyl, 4 carboxylic acid, 5 nitro, 6 and 7
// six- and five-membered carbocycle through the atom, 8 vinyl or methylidene,
// 9 two methyls, 11 tert-butyl, 12 ethyl.
bool attach_group_at_atom(GraphWithStyle& ed, int32_t atom, uint8_t kind);
// Re-spaces the atom's plain end groups evenly in the widest gap between its
// other bonds.
void spread_terminal_substituents(MoleculeGraph& graph, int32_t atom);
bool would_exceed_valence(const MoleculeGraph& graph, int32_t atom, float added_order,
                          bool aromatic_mode);
// The atom and everything reached from it without crossing the bond; empty for
// bad arguments and for a ring bond.
std::vector<int32_t> atoms_on_side_of_bond(const MoleculeGraph& graph, int32_t bond, int32_t atom);

}  // namespace quorvane
