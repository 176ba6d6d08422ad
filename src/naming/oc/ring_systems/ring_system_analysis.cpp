/*
 * Analyses a ring system from its atoms and bonds: degrees, spiro and branch atoms, bonds shared
 * between cycles, ring count and a shape label. The cycle search is the costly step, so it draws
 * on a step budget, and running out is reported as an unsupported structure. The label comes last
 * because it is chosen from the other results.
 */
#include "naming/oc/ring_systems/ring_system_analysis.h"

#include <algorithm>
#include <cstdint>

#include "naming/oc/base/oc_unported.h"
#include "naming/oc/ring_systems/ring_numberings.h"

namespace quorvane::naming::oc {

// Gives one spelling to a cycle whatever its start and direction, by taking the smallest of all
// rotations both ways. So 3, 1, 2 and 2, 1, 3 both become 1, 2, 3.
std::vector<int> canonical_cycle(const std::vector<int>& cycle) {
  if (cycle.empty()) return {};
  std::vector<int> best;
  for (const bool reversed : {false, true}) {
    std::vector<int> c = cycle;
    if (reversed) std::reverse(c.begin(), c.end());
    for (size_t i = 0; i < c.size(); ++i) {
      std::vector<int> rotated(c.begin() + long(i), c.end());
      rotated.insert(rotated.end(), c.begin(), c.begin() + long(i));
      if (best.empty() || rotated < best) best = std::move(rotated);
    }
  }
  return best;
}

std::vector<std::vector<int>> all_simple_cycles(const std::set<int>& atoms, const EdgeSet& edges,
                                                SearchBudget* budget) {
  std::map<int, std::set<int>> adjacency;
  for (const int a : atoms) adjacency[a];
  for (const auto& [a, b] : edges) {
    adjacency[a].insert(b);
    adjacency[b].insert(a);
  }
  std::set<std::vector<int>> found;
  for (const int r : atoms) {
    // Every cycle is found from its smallest atom, once in each direction.
    std::vector<std::pair<int, std::vector<int>>> stack{{r, {r}}};
    while (!stack.empty()) {
      // One step is charged for each partial path taken up, since their number can grow
      // exponentially with the size of the system. A null budget means no limit.
      if (budget) budget->take();
      const auto [atom, path] = std::move(stack.back());
      stack.pop_back();
      for (const int n : adjacency[atom]) {
        // At least three atoms are needed, or stepping back along the first bond would count as a
        // cycle.
        if (n == r && path.size() >= 3) {
          // Both directions of a cycle reach this point, and the set merges them through their
          // canonical form.
          found.insert(canonical_cycle(path));
        } else if (n > r && std::find(path.begin(), path.end(), n) == path.end()) {
          std::vector<int> longer = path;
          longer.push_back(n);
          stack.emplace_back(n, std::move(longer));
        }
      }
    }
  }
  return {found.begin(), found.end()};
}

EdgeSet induced_ring_edges(const Molecule& molecule, const std::set<int>& atoms) {
  EdgeSet edges;
  for (const int a : atoms)
    for (const int c : molecule.neighbors(a))
      if (atoms.count(c) && a < c) edges.emplace(a, c);
  return edges;
}

// Returns bonds lying on more than one simple cycle, which is wider than the fusion bonds. In
// naphthalene the two six-rings and the ten-atom outer ring put all 11 bonds on two cycles each.
// Rings joined only at a spiro atom share none.
std::vector<std::pair<int, int>> shared_cycle_bonds(const Molecule& molecule,
                                                    const std::set<int>& atoms,
                                                    SearchBudget* budget) {
  std::map<std::pair<int, int>, int> uses;
  for (const std::vector<int>& cycle :
       all_simple_cycles(atoms, induced_ring_edges(molecule, atoms), budget))
    for (size_t i = 0; i < cycle.size(); ++i) {
      // The modulo pairs the last atom with the first, so the closing bond is counted too.
      const int a = cycle[i], b = cycle[(i + 1) % cycle.size()];
      ++uses[{std::min(a, b), std::max(a, b)}];
    }
  std::vector<std::pair<int, int>> shared;
  for (const auto& [bond, count] : uses)
    if (count > 1) shared.push_back(bond);
  return shared;
}

std::string classify_ring_system(const std::set<int>& atoms, const EdgeSet& edges,
                                 const std::map<int, int>& degrees,
                                 const std::vector<int>& spiro_atoms,
                                 const std::vector<int>& branch_atoms,
                                 const std::vector<std::pair<int, int>>& shared_bonds,
                                 int ring_count) {
  if (ring_count <= 1) return "monocycle";
  // The exact shapes are tried before the shared-bond test, because a bicycle also has shared
  // bonds and would otherwise be labelled as fused. Only the yes or no of each finder is used; the
  // filled records are discarded.
  LinearDispiroLayout dispiro;
  if (recognize_linear_dispiro(atoms, edges, dispiro, &degrees, &spiro_atoms))
    return "linear_dispiro";
  MonospiroNumbering spiro;
  if (find_monospiro_numberings(atoms, edges, spiro, &degrees, &spiro_atoms)) return "monospiro";
  BicyclicNumbering bicycle;
  if (find_bicyclic_numberings(atoms, edges, bicycle, &degrees, &branch_atoms)) return "bicyclic";
  if (!shared_bonds.empty()) return "fused_or_mixed";
  if (spiro_atoms.empty()) return "complex_polycycle";
  return "complex_spiro";
}

RingSystemAnalysis analyse_ring_system(const Molecule& molecule, const std::set<int>& atoms,
                                       const EdgeSet& edges, SearchBudget* budget) {
  RingSystemAnalysis r;
  r.atoms = atoms;
  r.edges = edges;
  r.degrees = ring_degrees(atoms, edges);
  r.spiro_atoms = atoms_of_degree_above_three(r.degrees);
  r.branch_atoms = atoms_of_degree_three(r.degrees);
  // Used only when the caller passes no budget; a caller's own budget can span several systems.
  SearchBudget own{kRingSystemStepBudget};
  try {
    r.shared_bonds = shared_cycle_bonds(molecule, atoms, budget ? budget : &own);
  } catch (const SearchLimitExceeded&) {
    throw OcUnported("ring system has too many simple cycles to enumerate within the step budget");
  }
  // Bonds minus atoms plus one is the number of independent rings of a connected system: 11 - 10 +
  // 1 = 2 for naphthalene. The sizes are cast to signed first, as an unsigned difference would
  // wrap instead of going negative and being clamped to zero.
  const int32_t count = int32_t(edges.size()) - int32_t(atoms.size()) + 1;
  r.ring_count = count < 0 ? 0 : count;
  r.classification = classify_ring_system(r.atoms, r.edges, r.degrees, r.spiro_atoms,
                                          r.branch_atoms, r.shared_bonds, r.ring_count);
  return r;
}

}  // namespace quorvane::naming::oc
