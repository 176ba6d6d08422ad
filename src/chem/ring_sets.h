// Indexes of a ring set by atom and bond, and the extended ring set: the
// smallest rings plus every further ring of the same size that could stand in
// for one of them (all six faces of cubane, not an arbitrary five).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "chem/sssr.h"

namespace quorvane {

// Id -> ascending indices of the rings holding it; ids in no ring have no entry.
using RingMembership = std::unordered_map<int32_t, std::vector<int32_t>>;

RingMembership bond_ring_membership(const MoleculeGraph& graph, const RingSet& rings);
RingMembership atom_ring_membership(const RingSet& rings);

// sssr must be find_sssr of the same graph. When the ring search gives up
// (RkAbort) the given set comes back unchanged; other exceptions pass through.
RingSet extended_ring_set(const MoleculeGraph& graph, const RingSet& sssr);

}  // namespace quorvane
