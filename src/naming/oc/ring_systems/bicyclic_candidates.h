// The candidate of a ring system of two rings: a monospiro system (spiro[4.5]) or
// two bridgeheads joined by three bridges (bicyclo[2.2.1], fused bicycles with an
// empty third bridge), with its audited numberings and ring parent; and the
// plainer candidate read straight from the graph when the audited road declines.
#pragma once

#include <set>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ring_systems/ring_blocks.h"
#include "naming/oc/ring_systems/ring_candidates.h"

namespace quorvane::naming::oc {

bool bicyclic_candidate(const Molecule& molecule, const std::set<int>& atoms, const EdgeSet& bonds,
                        RingParentCandidate& out);
// Numbers and paths only, no ring parent.
bool bicyclic_candidate_from_graph(const Molecule& molecule, const RingBlock& block, const Adjacency& adjacency,
                                   RingParentCandidate& out);
bool is_saturated_carbocycle(const Molecule& molecule, const std::set<int>& atoms, const EdgeSet& bonds);
bool first_retained_ring_path(const Molecule& molecule, const std::vector<std::vector<int>>& paths,
                              std::vector<int>& out);

}  // namespace quorvane::naming::oc
