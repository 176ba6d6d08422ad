/*
 * Numbers a polycycle from its main ring and main bridge, writes the matching descriptor, and
 * filters proposed numberings through the audits. The main ring is split at the ends of the main
 * bridge into a longer and a shorter arc, and two numberings are built, one from each end.
 * Secondary bridges and leftover atoms are then added to both, and the one with the lower
 * secondary bridge locants supplies both path and descriptor. The first entry of the bridge list
 * is the main bridge throughout, and the rest are secondary.
 */
#include "naming/oc/ring_systems/main_ring_numbering.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

#include "naming/oc/ring_systems/ring_parent.h"

namespace quorvane::naming::oc {
namespace {

// The bridge atoms between its two ends, from the start side; empty when the
// end is not reached.
std::vector<int> bridge_interior(const PolycycleBridge& bridge, const Adjacency& adjacency) {
  const std::set<int> inside(bridge.atoms.begin(), bridge.atoms.end());
  // Each queue entry carries the atoms walked so far, without the start. Breadth-first order makes
  // the first arrival at the end a shortest way.
  std::deque<std::pair<int, std::vector<int>>> queue{{bridge.start, {}}};
  std::set<int> visited;
  while (!queue.empty()) {
    auto [atom, path] = std::move(queue.front());
    queue.pop_front();
    if (atom == bridge.end && !path.empty()) {
      // The end atom belongs to the ring or to another bridge, so it is taken off the interior.
      path.pop_back();
      return path;
    }
    visited.insert(atom);
    for (const int n : adjacency.at(atom)) {
      if ((!inside.count(n) && n != bridge.end) || visited.count(n)) continue;
      std::vector<int> longer = path;
      longer.push_back(n);
      queue.emplace_back(n, std::move(longer));
    }
  }
  return {};
}

std::vector<int> interior_of(const std::vector<int>& arc) {
  // An arc includes both its ends, so with two atoms it is a plain bond and has nothing inside.
  if (arc.size() < 3) return {};
  return {arc.begin() + 1, arc.end() - 1};
}

}  // namespace

std::vector<int> extend_with_secondary_bridges(const std::vector<PolycycleBridge>& bridges,
                                               const Adjacency& adjacency,
                                               const std::set<int>& atoms,
                                               const std::vector<int>& start) {
  std::vector<int> path = start;
  std::set<int> numbered(start.begin(), start.end());
  // Starts at 1 because the main bridge is already part of start. Bridges of zero atoms add no
  // numbers, and the numbered set keeps an atom from being added twice.
  for (size_t i = 1; i < bridges.size(); ++i) {
    if (bridges[i].count <= 0) continue;
    for (const int a : bridge_interior(bridges[i], adjacency))
      if (numbered.insert(a).second) path.push_back(a);
  }
  // Atoms no bridge walk reached follow in ascending order, so each atom in the set has a locant
  // when the descriptor is written.
  for (const int a : atoms)
    if (numbered.insert(a).second) path.push_back(a);
  return path;
}

std::string bridge_descriptor_text(const std::vector<PolycycleBridge>& bridges,
                                   const std::vector<int>& primary, const std::vector<int>& path,
                                   std::vector<int>& locants) {
  std::map<int, int> locant;
  for (size_t i = 0; i < path.size(); ++i) locant[path[i]] = int(i) + 1;
  std::vector<std::tuple<int, int, int>> secondary;  // count, higher, lower
  for (size_t i = 1; i < bridges.size(); ++i) {
    // Both ends must be on the path, or at() throws; this is why the paths are extended before the
    // text is made.
    const int x = locant.at(bridges[i].start), y = locant.at(bridges[i].end);
    secondary.emplace_back(bridges[i].count, std::max(x, y), std::min(x, y));
  }
  // Larger bridges come first, then those with the higher locants. The locants are collected in
  // this same order, which lets two numberings be compared term by term.
  std::stable_sort(secondary.begin(), secondary.end(),
                   [](const auto& a, const auto& b) { return a > b; });
  locants.clear();
  std::string text = "[" + std::to_string(primary.at(0)) + "." + std::to_string(primary.at(1)) +
                     "." + std::to_string(primary.at(2));
  for (const auto& [count, higher, lower] : secondary) {
    locants.push_back(lower);
    locants.push_back(higher);
    text += "." + std::to_string(count) + "^{" + std::to_string(lower) + "," +
            std::to_string(higher) + "}";
  }
  return text + "]";
}

void number_main_ring_polycycle(const Adjacency& adjacency, const std::set<int>& atoms,
                                const std::vector<int>& main_ring,
                                const std::vector<PolycycleBridge>& bridges,
                                std::string& descriptor, std::vector<int>& path) {
  const PolycycleBridge& main = bridges.at(0);
  const int n = main.start, o = main.end;
  // Both bridge ends must lie on main_ring, since their positions are used as the cut points
  // below.
  const long in = std::find(main_ring.begin(), main_ring.end(), n) - main_ring.begin();
  const long io = std::find(main_ring.begin(), main_ring.end(), o) - main_ring.begin();
  const long lo = std::min(in, io), hi = std::max(in, io);
  // Both arcs include the two cut atoms. In a ring of 7 cut at positions 1 and 4, h holds
  // positions 1 to 4 and l holds 4, 5, 6, 0, 1, wrapping past the end.
  std::vector<int> h(main_ring.begin() + lo, main_ring.begin() + hi + 1);
  std::vector<int> l(main_ring.begin() + hi, main_ring.end());
  l.insert(l.end(), main_ring.begin(), main_ring.begin() + lo + 1);
  std::vector<int> e, s;
  // e is the longer arc, or h on a tie. The shorter one is reversed because h runs from lo to hi
  // and l from hi to lo, and both must run the same way.
  if (long(h.size()) - 2 < long(l.size()) - 2) {
    e = l;
    s.assign(h.rbegin(), h.rend());
  } else {
    e = h;
    s.assign(l.rbegin(), l.rend());
  }
  if (!e.empty() && e.front() != n) {
    std::reverse(e.begin(), e.end());
    std::reverse(s.begin(), s.end());
  }
  // Both arcs now run from n to o.
  const std::vector<int> bridge =
      main.count > 0 ? bridge_interior(main, adjacency) : std::vector<int>{};
  const std::vector<int> s_inside = interior_of(s);
  // Numbering a goes from n along the longer arc to o, back along the shorter one, then over the
  // bridge from the side of n. Numbering b is the same route begun at o.
  std::vector<int> a = e;
  a.insert(a.end(), s_inside.rbegin(), s_inside.rend());
  a.insert(a.end(), bridge.begin(), bridge.end());
  std::vector<int> b(e.rbegin(), e.rend());
  b.insert(b.end(), s_inside.begin(), s_inside.end());
  b.insert(b.end(), bridge.rbegin(), bridge.rend());
  a = extend_with_secondary_bridges(bridges, adjacency, atoms, a);
  b = extend_with_secondary_bridges(bridges, adjacency, atoms, b);
  // The two shared ends are taken off each arc; the reverse iterators below then sort the largest
  // number first.
  std::vector<int> primary = {std::max(int(e.size()) - 2, 0), std::max(int(s.size()) - 2, 0),
                              main.count};
  std::sort(primary.rbegin(), primary.rend());
  std::vector<int> locants_a, locants_b;
  const std::string text_a = bridge_descriptor_text(bridges, primary, a, locants_a);
  const std::string text_b = bridge_descriptor_text(bridges, primary, b, locants_b);
  // The lists are compared at the first difference, so 2, 6 beats 2, 7. Equal lists keep a.
  const bool take_b = locants_b < locants_a;
  path = take_b ? b : a;
  descriptor = polycycle_prefix_text(int(bridges.size()), take_b ? text_b : text_a);
}

// Paths that fail the audit are dropped, so an empty result means that none fits the numbers.
std::vector<NumberingCandidate> audited_descriptor_candidates(
    const Molecule& molecule, const std::string& kind, const std::vector<int>& numbers,
    const std::vector<std::vector<int>>& paths, const EdgeSet& bonds) {
  std::vector<NumberingCandidate> kept;
  for (const std::vector<int>& p : paths) {
    NumberingCandidate c = audit_descriptor(kind, numbers, p, bonds, &molecule);
    if (c.audited) kept.push_back(std::move(c));
  }
  return unique_numbering_candidates(kept);
}

// Does the same for polycycles, whose audit checks each path against the descriptor text instead
// of a list of numbers.
std::vector<NumberingCandidate> audited_polycycle_candidates(
    const Molecule& molecule, const std::string& descriptor,
    const std::vector<std::vector<int>>& paths, const EdgeSet& bonds) {
  std::vector<NumberingCandidate> kept;
  for (const std::vector<int>& p : paths) {
    NumberingCandidate c = audit_polycycle_descriptor(descriptor, p, bonds, &molecule);
    if (c.audited) kept.push_back(std::move(c));
  }
  return unique_numbering_candidates(kept);
}

}  // namespace quorvane::naming::oc
