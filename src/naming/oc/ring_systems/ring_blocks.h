// The cyclic part of a component split into ring systems (blocks of rings that
// share bonds, with spiro-joined blocks merged), the candidate of a monocycle,
// and the cycle walks they are built from. The walks share one step budget with
// the other ring searches, so a fullerene declines instead of freezing the window.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/base/search_budget.h"
#include "naming/oc/ring_systems/ring_candidates.h"
#include "naming/oc/ring_systems/ring_descriptors.h"
#include "naming/oc/ring_systems/von_baeyer_search.h"

namespace quorvane::naming::oc {

struct RingBlock {
  std::set<int> atoms;
  EdgeSet bonds;
  bool single_ring = false;  // one simple cycle that absorbed no other block
};

// Every simple cycle through the start atom inside the allowed set, once in each
// direction. A given budget throws SearchLimitExceeded when it runs out.
void enumerate_cycles(const Molecule& molecule, int start, const std::set<int>& allowed,
                      std::vector<std::vector<int>>& cycles, SearchBudget* budget = nullptr);
// The same over an explicit map (neighbours ascending); an atom missing from it
// throws std::out_of_range.
void enumerate_cycles_in_adjacency(const Adjacency& adjacency, int start,
                                   std::vector<std::vector<int>>& cycles,
                                   SearchBudget* budget = nullptr);
// The cycles found and the ring systems, in block order. Declines with OcUnported
// when the budget runs out (a null budget takes one of kRingSystemStepBudget).
std::pair<std::vector<std::vector<int>>, std::vector<RingBlock>> ring_blocks(
    const Molecule& molecule, const std::set<int>& excluded, SearchBudget* budget = nullptr);
// Throws std::runtime_error when the walk round the ring cannot go on.
RingParentCandidate monocycle_candidate(const RingBlock& block, const Adjacency& adjacency);
bool has_two_quaternary_ring_atoms(const std::set<int>& atoms, const EdgeSet& bonds);

}  // namespace quorvane::naming::oc
