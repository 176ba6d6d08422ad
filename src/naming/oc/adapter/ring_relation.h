// Whether the substituents of two configured atoms of one ring system stand cis
// or trans: each relation is tried on a copy by setting both parities from ring
// reference frames, and the one whose SMILES equals the structure's wins.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/graph.h"
#include "chem/sssr.h"

namespace quorvane::naming::oc {

// "cis", "trans" or "" (either atom without a stored parity, not exactly two
// paths round the system between them, or no trial reproduces the structure).
std::string ring_cis_trans_relation(const MoleculeGraph& graph, int32_t a, int32_t b, const std::set<int32_t>& system);

// The bonds of the rings wholly inside the set that lie in exactly one of them:
// the periphery of the ring system.
std::set<int32_t> fragment_ring_bonds(const MoleculeGraph& graph, const RingSet& rings,
                                      const std::set<int32_t>& atoms);
// Inner atoms of every simple path from one atom to another over the bonds.
std::vector<std::vector<int32_t>> paths_between(const MoleculeGraph& graph, int32_t from, int32_t to,
                                                const std::set<int32_t>& bonds);
// Bubble-sort exchanges that put the list in ascending order.
int permutation_parity(std::vector<int32_t> list);
// The four-entry frame (-1 for an implicit hydrogen) stored as a reference order and
// a parity, 1 for a positive sign.
void set_parity_from_frame(MoleculeGraph& graph, int32_t atom, std::vector<int32_t> frame, int sign);

}  // namespace quorvane::naming::oc
