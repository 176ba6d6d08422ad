// Atoms of aromatic rings that give the ring a lone pair instead of a double
// bond: pyrrole-type nitrogen, furan oxygen, thiophene sulfur.
#pragma once

#include <cstdint>
#include <set>

#include "chem/sssr.h"

namespace quorvane {

// Only rings all of whose atoms carry the aromatic flag are looked at.
std::set<int32_t> lone_pair_ring_atoms(const MoleculeGraph& graph, const RingSet& rings);

// Some incident bond (hydrogen bonds left out) of order 2 or more that is not of
// the aromatic bond type.
bool has_nonaromatic_multiple_bond(const MoleculeGraph& graph, int32_t atom);

}  // namespace quorvane
