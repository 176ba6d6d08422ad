/*
 * Decides whether two stereocentres on a ring are cis or trans by trial. Each relation is written
 * as parities onto a copy of the graph, and the copy's SMILES is compared with that of the
 * original. The parities need a common frame, which comes from the two paths between the atoms
 * along the outer ring bonds. An empty string means that no relation could be established.
 */
#include "naming/oc/ring_relation.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "chem/smiles_writer.h"

namespace quorvane::naming::oc {
namespace {

// The atom's neighbours, then -1 when it has three neighbours and one implicit
// hydrogen.
std::vector<int32_t> neighbours_with_implicit_h_marker(const MoleculeGraph& graph, int32_t atom) {
  std::vector<int32_t> out = graph.neighbors(atom);
  if (out.size() == 3 && graph.implicit_hydrogens(atom) == 1) out.push_back(-1);
  return out;
}

// The -1 entry is tested first because it stands for an implicit hydrogen and is no index into
// atoms.
bool is_hydrogen_entry(const MoleculeGraph& graph, int32_t entry) {
  return entry == -1 || graph.atoms[size_t(entry)].elem == 1;
}

// {other, marker, ring neighbour 1, ring neighbour 2}; the ring neighbours come
// from the two paths (the partner when a path is empty).
std::optional<std::vector<int32_t>> ring_atom_reference_frame(const MoleculeGraph& graph, int32_t x, int32_t y,
                                                              const std::vector<int32_t>& path1,
                                                              const std::vector<int32_t>& path2, bool first,
                                                              const std::set<int32_t>& ring_atoms,
                                                              const std::set<int32_t>& system) {
  std::vector<int32_t> n = neighbours_with_implicit_h_marker(graph, x);
  if (n.size() != 4) return std::nullopt;
  const auto ring_neighbour = [&](const std::vector<int32_t>& p) {
    // Paths run from the first atom to the second without their ends, so the first atom's
    // neighbour is at the front and the second's at the back. An empty path means the two are
    // bonded to each other.
    return p.empty() ? y : (first ? p.front() : p.back());
  };
  const int32_t r1 = ring_neighbour(path1), r2 = ring_neighbour(path2);
  if (r1 == r2) return std::nullopt;
  for (const int32_t r : {r1, r2}) {
    const auto it = std::find(n.begin(), n.end(), r);
    if (it == n.end()) return std::nullopt;
    n.erase(it);
  }
  auto marker = std::find_if(n.begin(), n.end(), [&](int32_t e) { return is_hydrogen_entry(graph, e); });
  // A hydrogen is preferred as marker. Without one, the first neighbour outside the ring system
  // takes its place, so the result then depends on the neighbour order.
  if (marker == n.end())
    marker = std::find_if(n.begin(), n.end(), [&](int32_t e) { return !(ring_atoms.count(e) && system.count(e)); });
  if (marker == n.end()) return std::nullopt;
  const int32_t m = *marker;
  n.erase(marker);
  if (n.size() != 1) return std::nullopt;
  return std::vector<int32_t>{n[0], m, r1, r2};
}

}  // namespace

// Keeps the bonds that lie in exactly one ring, the outline of the fragment. In decalin the shared
// bond is counted twice and dropped, leaving 10 of 11. Rings that reach outside the given atoms
// are ignored.
std::set<int32_t> fragment_ring_bonds(const MoleculeGraph& graph, const RingSet& rings,
                                      const std::set<int32_t>& atoms) {
  std::map<int32_t, int> count;
  for (const Ring& r : rings) {
    if (!std::all_of(r.begin(), r.end(), [&](int32_t a) { return atoms.count(a) > 0; })) continue;
    for (const int32_t b : ring_bonds(graph, r)) ++count[b];
  }
  std::set<int32_t> out;
  for (const auto& [b, c] : count)
    if (c == 1) out.insert(b);
  return out;
}

// Lists every simple path over the allowed bonds, with both end atoms left out, so a direct bond
// yields an empty path. Two atoms on one plain ring give two paths, one for each way round.
std::vector<std::vector<int32_t>> paths_between(const MoleculeGraph& graph, int32_t from, int32_t to,
                                                const std::set<int32_t>& bonds) {
  std::vector<std::vector<int32_t>> found;
  std::vector<std::pair<int32_t, std::vector<int32_t>>> stack{{from, {}}};
  while (!stack.empty()) {
    // The entry is moved out before the pop, because growing the stack below would invalidate a
    // reference into it.
    auto [x, p] = std::move(stack.back());
    stack.pop_back();
    p.push_back(x);
    for (const int32_t bond : graph.incident_bonds(x)) {
      if (!bonds.count(bond)) continue;
      const int32_t y = graph.other_atom(bond, x);
      if (std::find(p.begin(), p.end(), y) != p.end()) continue;
      if (y == to) {
        found.emplace_back(p.begin() + 1, p.end());
      } else {
        stack.emplace_back(y, p);
      }
    }
  }
  return found;
}

// Returns the number of bubble sort swaps, not 0 or 1; a caller wanting the parity takes it modulo
// 2. For {3, 1, 2} two swaps are made, so the permutation is even.
int permutation_parity(std::vector<int32_t> list) {
  int swaps = 0;
  for (size_t n = list.size(); n > 1; --n) {
    bool swapped = false;
    for (size_t i = 0; i + 1 < n; ++i)
      if (list[i] > list[i + 1]) {
        std::swap(list[i], list[i + 1]);
        ++swaps;
        swapped = true;
      }
    if (!swapped) break;
  }
  return swaps;
}

void set_parity_from_frame(MoleculeGraph& graph, int32_t atom, std::vector<int32_t> frame, int sign) {
  bool negative = sign <= 0;
  const auto marker = std::find(frame.begin(), frame.end(), -1);
  if (marker != frame.end()) {
    const size_t k = size_t(marker - frame.begin());
    if (k != 1) {
      std::swap(frame[k], frame[1]);
      // Exchanging two neighbours mirrors the centre, so moving the implicit hydrogen to index 1
      // must flip the sign to keep the same geometry.
      negative = !negative;
    }
    frame.erase(frame.begin() + 1);
  }
  graph.set_reference_order(atom, frame);
  graph.atoms[size_t(atom)].chirality = negative ? 2 : 1;
}

std::string ring_cis_trans_relation(const MoleculeGraph& graph, int32_t a, int32_t b, const std::set<int32_t>& system) {
  if (graph.atoms[size_t(a)].chirality == 0 || graph.atoms[size_t(b)].chirality == 0) return "";
  const RingSet rings = find_sssr(graph);
  std::set<int32_t> ring_atoms;
  for (const Ring& r : rings) ring_atoms.insert(r.begin(), r.end());
  const std::vector<std::vector<int32_t>> paths = paths_between(graph, a, b, fragment_ring_bonds(graph, rings, system));
  // Exactly two paths put both atoms on one outline cycle. With any other number there is no
  // single pair of sides to compare.
  if (paths.size() != 2) return "";
  std::string written;
  try {
    written = write_smiles(graph);
  } catch (const std::exception&) {
    return "";
  }
  for (const char* relation : {"cis", "trans"}) {
    MoleculeGraph trial = graph.copy_structure();
    // Old parities and reference orders are cleared together, since a parity has meaning only
    // relative to its order.
    trial.atoms[size_t(a)].chirality = 0;
    trial.atoms[size_t(b)].chirality = 0;
    trial.set_reference_order(a, {});
    trial.set_reference_order(b, {});
    const auto fa = ring_atom_reference_frame(trial, a, b, paths[0], paths[1], true, ring_atoms, system);
    const auto fb = ring_atom_reference_frame(trial, b, a, paths[0], paths[1], false, ring_atoms, system);
    if (!fa || !fb) return "";
    // Neither atom keeps a parity on the trial copy, so a takes the positive sign.
    set_parity_from_frame(trial, a, *fa, +1);
    // Both frames name the neighbour on paths[0] before the one on paths[1]. Seen from the same
    // face these run in opposite senses at the two atoms, so substituents on the same side need
    // opposite signs.
    set_parity_from_frame(trial, b, *fb, std::string(relation) == "cis" ? -1 : +1);
    try {
      // Cis is tried first, so it is the answer if both trials would write the same SMILES.
      if (write_smiles(trial) == written) return relation;
    } catch (const std::exception&) {
      return "";
    }
  }
  return "";
}

}  // namespace quorvane::naming::oc
