// Kekulé bond orders for drawing: each aromatic ring gets an ordered list of
// alternating single/double patterns, the patterns are laid over the rings one
// after another, and a bounded search takes over when atoms stay without a
// double bond. The graph is only read.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "chem/sssr.h"

namespace quorvane {

// Bond id -> 1 or 2 for the bonds of the aromatic rings; an absent bond counts
// as single. Raises nothing of its own.
std::map<int32_t, int> compute_kekule_orders(const MoleculeGraph& graph, const RingSet& rings);
// Calls of compute_kekule_orders so far on the calling thread: tests count the
// Kekulé searches of a path with it.
uint64_t kekule_order_count();

// Alternating patterns of one ring (element i is the order of bond i of
// ring_bonds), best first: no two 2s share an atom and no 2 touches a lone-pair atom.
std::vector<std::vector<int>> ring_kekule_patterns(const std::vector<int32_t>& ring_atoms,
                                                   const std::vector<int32_t>& ring_bond_ids,
                                                   const std::set<int32_t>& lone_pair_atoms,
                                                   const std::set<int32_t>& fusion_atoms);

}  // namespace quorvane
