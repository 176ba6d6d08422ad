// The shape of one ring system before a descriptor is chosen for it: ring degrees,
// branch and spiro atoms, the bonds shared by two or more simple cycles, the ring
// count and a one-word classification ("monocycle", "linear_dispiro", "monospiro",
// "bicyclic", "fused_or_mixed", "complex_polycycle", "complex_spiro").
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/base/search_budget.h"
#include "naming/oc/ring_systems/ring_descriptors.h"

namespace quorvane::naming::oc {

struct RingSystemAnalysis {
  std::set<int> atoms;
  EdgeSet edges;
  std::map<int, int> degrees;
  std::vector<int> spiro_atoms;
  std::vector<int> branch_atoms;
  std::vector<std::pair<int, int>> shared_bonds;
  int ring_count = 0;
  std::string classification;
};

// Steps of the cycle enumeration per ring system: a fullerene has far more simple
// cycles than any ring system we name, and declines instead of freezing the window.
inline constexpr int kRingSystemStepBudget = 200000;

// Declines with OcUnported when the budget runs out (a null budget takes a fresh
// one of kRingSystemStepBudget steps).
RingSystemAnalysis analyse_ring_system(const Molecule& molecule, const std::set<int>& atoms,
                                       const EdgeSet& edges, SearchBudget* budget = nullptr);
std::string classify_ring_system(const std::set<int>& atoms, const EdgeSet& edges,
                                 const std::map<int, int>& degrees,
                                 const std::vector<int>& spiro_atoms,
                                 const std::vector<int>& branch_atoms,
                                 const std::vector<std::pair<int, int>>& shared_bonds,
                                 int ring_count);
// Throw SearchLimitExceeded when a given budget runs out.
std::vector<std::pair<int, int>> shared_cycle_bonds(const Molecule& molecule,
                                                    const std::set<int>& atoms,
                                                    SearchBudget* budget = nullptr);
EdgeSet induced_ring_edges(const Molecule& molecule, const std::set<int>& atoms);
std::vector<std::vector<int>> all_simple_cycles(const std::set<int>& atoms, const EdgeSet& edges,
                                                SearchBudget* budget = nullptr);
std::vector<int> canonical_cycle(const std::vector<int>& cycle);

}  // namespace quorvane::naming::oc
