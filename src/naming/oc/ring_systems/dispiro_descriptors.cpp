/*
 * Joins ring candidates that share atoms into spiro assemblies and works out the descriptor and
 * numberings of a linear dispiro system. Candidates are grouped through shared atoms, and a group
 * that yields a descriptor becomes one merged candidate, while the members of other groups go
 * through unchanged. For the descriptor, the two spiro atoms are taken out and the pieces left are
 * told apart by how many spiro atoms they touch. The pieces are then strung into paths around the
 * system, and only paths that pass the audit are returned.
 */
#include "naming/oc/ring_systems/dispiro_descriptors.h"

#include <algorithm>
#include <deque>

#include "naming/oc/ring_systems/polyspiro.h"
#include "naming/oc/ring_systems/ring_blocks.h"
#include "naming/oc/ring_systems/ring_numberings.h"
#include "naming/oc/ring_systems/ring_paths.h"
#include "naming/oc/ring_systems/ring_system_analysis.h"

namespace quorvane::naming::oc {
namespace {

// A piece that touches one spiro atom is the rest of a terminal ring; one that touches both is an
// arc of the central ring.
struct RingPiece {
  std::set<int> atoms;
  std::set<int> spiro_neighbours;
};

// The connected pieces left when the two spiro atoms are taken out.
std::vector<RingPiece> pieces_without(const std::set<int>& atoms, int s1, int s2,
                                      const Adjacency& adjacency) {
  std::vector<RingPiece> pieces;
  std::set<int> reached;
  for (const int start : atoms) {
    if (start == s1 || start == s2 || reached.count(start)) continue;
    RingPiece piece;
    std::deque<int> queue{start};
    reached.insert(start);
    while (!queue.empty()) {
      const int a = queue.front();
      queue.pop_front();
      piece.atoms.insert(a);
      for (const int n : adjacency.at(a)) {
        // A spiro atom is noted but not queued, which keeps the search from running through it
        // into the next ring.
        if (n == s1 || n == s2) {
          piece.spiro_neighbours.insert(n);
        } else if (reached.insert(n).second) {
          queue.push_back(n);
        }
      }
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

std::vector<int> reversed(std::vector<int> path) {
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

std::vector<RingParentCandidate> merge_spiro_assemblies(
    const std::vector<RingParentCandidate>& candidates, const Molecule& molecule) {
  if (candidates.size() < 2) return candidates;
  const auto share_atoms = [](const std::set<int>& x, const std::set<int>& y) {
    for (const int a : x)
      if (y.count(a)) return true;
    return false;
  };
  std::vector<bool> grouped(candidates.size(), false);
  std::vector<RingParentCandidate> out;
  for (size_t first = 0; first < candidates.size(); ++first) {
    if (grouped[first]) continue;
    grouped[first] = true;
    // Sharing carries over: if candidate 0 shares an atom with 1 and 1 with 2, all three form one
    // group even when 0 and 2 have no atom in common.
    std::vector<size_t> group{first};
    std::deque<size_t> queue{first};
    while (!queue.empty()) {
      const size_t member = queue.front();
      queue.pop_front();
      for (size_t j = 0; j < candidates.size(); ++j)
        if (!grouped[j] && share_atoms(candidates[member].atoms, candidates[j].atoms)) {
          grouped[j] = true;
          group.push_back(j);
          queue.push_back(j);
        }
    }
    // The search adds members in the order it meets them; sorting brings back the input order for
    // the pass-through below.
    std::sort(group.begin(), group.end());
    if (group.size() > 1) {
      std::set<int> atoms;
      for (const size_t i : group)
        atoms.insert(candidates[i].atoms.begin(), candidates[i].atoms.end());
      const EdgeSet bonds = induced_ring_edges(molecule, atoms);
      std::string descriptor;
      std::vector<std::vector<int>> paths;
      // The dispiro form is tried first. When it fails it leaves descriptor and paths empty, so
      // the polyspiro attempt starts from cleared outputs.
      if (has_two_quaternary_ring_atoms(atoms, bonds) &&
          (get_dispiro_descriptor_and_paths(molecule, atoms, bonds, descriptor, paths) ||
           get_polyspiro_descriptor_and_paths(molecule, atoms, bonds, descriptor, paths))) {
        RingParentCandidate merged;
        merged.atoms = atoms;
        merged.polycyclic = true;
        merged.numbering_paths = paths;
        merged.descriptor = descriptor;
        merged.descriptor_numbered = true;
        merged.ring_parent = make_ring_parent("dispiro", atoms, descriptor, true, paths, {});
        merged.has_ring_parent = true;
        out.push_back(std::move(merged));
        // Leaves out the pass-through below; otherwise the members would appear beside the
        // candidate that replaces them.
        continue;
      }
    }
    // Group members come out side by side, so the order can shift: if 0 and 2 share atoms but do
    // not merge and 1 stands alone, the result is 0, 2, 1.
    for (const size_t i : group) out.push_back(candidates[i]);
  }
  return out;
}

bool has_heteroatom(const Molecule& molecule, const std::set<int>& atoms) {
  for (const int a : atoms)
    if (molecule.atom(a).symbol != "C") return true;
  return false;
}

bool get_dispiro_descriptor_and_paths(const Molecule& molecule, const std::set<int>& atoms,
                                      const EdgeSet& bonds, std::string& descriptor,
                                      std::vector<std::vector<int>>& paths) {
  descriptor.clear();
  paths.clear();
  const RingSystemAnalysis analysis = analyse_ring_system(molecule, atoms, bonds);
  LinearDispiroLayout layout;
  // The layout is read by index below, so it must be recognized, match the classification and hold
  // exactly two spiro atoms.
  if (!recognize_linear_dispiro(atoms, bonds, layout, &analysis.degrees, &analysis.spiro_atoms) ||
      analysis.classification != "linear_dispiro" || layout.spiro_atoms.size() != 2)
    return false;
  const int s1 = layout.spiro_atoms[0], s2 = layout.spiro_atoms[1];
  const Adjacency adjacency = ring_adjacency(atoms, bonds);
  std::vector<TerminalRing> terminal;
  std::vector<std::set<int>> central;
  for (const RingPiece& p : pieces_without(atoms, s1, s2, adjacency)) {
    if (p.spiro_neighbours.size() == 1) terminal.push_back({p.atoms, *p.spiro_neighbours.begin()});
    if (p.spiro_neighbours.size() == 2) central.push_back(p.atoms);
  }
  const bool direct = adjacency.at(s1).count(s2) > 0;
  // The central ring is two arcs between the spiro atoms. When these are bonded to each other,
  // that bond is an arc without atoms and leaves no piece, so direct counts in its place.
  if (terminal.size() != 2 || central.size() + (direct ? 1 : 0) != 2) return false;
  // The ring with a heteroatom first, then the larger, then the lower atoms.
  std::stable_sort(
      terminal.begin(), terminal.end(), [&](const TerminalRing& x, const TerminalRing& y) {
        // The spiro atom is not in these sets, so it counts neither as a heteroatom nor towards
        // the size. The final comparison of the atom sets makes the order independent of how the
        // pieces were found.
        const bool hx = has_heteroatom(molecule, x.atoms), hy = has_heteroatom(molecule, y.atoms);
        if (hx != hy) return hx;
        if (x.atoms.size() != y.atoms.size()) return x.atoms.size() > y.atoms.size();
        return x.atoms < y.atoms;
      });
  const TerminalRing& t0 = terminal[0];
  const TerminalRing& t1 = terminal[1];
  const int j = t0.spiro_atom, k = t1.spiro_atom;
  // Two terminal rings on the same spiro atom have no central ring between them.
  if (j == k) return false;
  const std::set<int> c0 = central.empty() ? std::set<int>{} : central[0];
  const std::set<int> c1 = central.size() < 2 ? std::set<int>{} : central[1];
  // The numbers follow the path: first terminal ring, arc, second terminal ring, closing arc. With
  // sizes 4, 1, 5, 1 the first ring takes 1 to 4, j is 5, the arc 6, k is 7, the second ring 8 to
  // 12 and the closing arc 13. For bonded spiro atoms the first arc is 0 and c0 closes the ring.
  const std::vector<int> numbers =
      direct ? std::vector<int>{int(t0.atoms.size()), 0, int(t1.atoms.size()), int(c0.size())}
             : std::vector<int>{int(t0.atoms.size()), int(c0.size()), int(t1.atoms.size()),
                                int(c1.size())};
  const std::string text = ring_descriptor_text("dispiro", numbers);
  const std::vector<int> p0 = ring_path_around(t0.atoms, j, adjacency);
  const std::vector<int> p1 = ring_path_around(t1.atoms, k, adjacency);
  const std::vector<int> q0 = ring_path_between(c0, j, k, adjacency);
  const std::vector<int> q1 = ring_path_between(c1, j, k, adjacency);
  std::vector<std::vector<int>> audited;
  // Each terminal ring can be walked both ways, which gives four paths. The arcs have one
  // direction only, since the route goes out from j to k and back.
  for (const std::vector<int>& first : {p0, reversed(p0)})
    for (const std::vector<int>& second : {p1, reversed(p1)}) {
      std::vector<int> path = first;
      path.push_back(j);
      if (!direct) path.insert(path.end(), q0.begin(), q0.end());
      path.push_back(k);
      path.insert(path.end(), second.begin(), second.end());
      // q0 and q1 run from j to k, but the closing arc is walked from k back to j, hence the
      // reversal.
      const std::vector<int> closing = reversed(direct ? q0 : q1);
      path.insert(path.end(), closing.begin(), closing.end());
      if (audit_descriptor("dispiro", numbers, path, bonds, &molecule).audited)
        audited.push_back(std::move(path));
    }
  paths = unique_paths(audited);
  if (paths.empty()) return false;
  // Set only now, so a failed call leaves the descriptor empty.
  descriptor = text;
  return true;
}

}  // namespace quorvane::naming::oc
