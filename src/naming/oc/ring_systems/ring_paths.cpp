/*
 * Finds atom paths through a ring by breadth-first search over an adjacency map. The two ring
 * helpers pick the end atoms from the neighbours of the given atoms and leave the walk to the
 * search. When they cannot find both ends they return the ring's atoms in ascending order, which
 * need not follow bonds.
 */
#include "naming/oc/ring_systems/ring_paths.h"

#include <deque>
#include <utility>

namespace quorvane::naming::oc {
namespace {

std::vector<int> ring_neighbours(const std::set<int>& ring, int atom, const Adjacency& adjacency) {
  std::vector<int> out;
  for (const int n : adjacency.at(atom))
    if (ring.count(n)) out.push_back(n);
  return out;
}

}  // namespace

std::vector<int> shortest_path_within(int start, int goal, const std::set<int>& allowed,
                                      const Adjacency& adjacency) {
  std::deque<std::pair<int, std::vector<int>>> queue{{start, {start}}};
  std::set<int> visited{start};
  while (!queue.empty()) {
    const auto [atom, path] = std::move(queue.front());
    queue.pop_front();
    if (atom == goal) return path;
    for (const int n : adjacency.at(atom)) {
      // Atoms are marked when queued, so each enters the queue once, by a shortest route.
      if (!allowed.count(n) || !visited.insert(n).second) continue;
      std::vector<int> longer = path;
      longer.push_back(n);
      queue.emplace_back(n, std::move(longer));
    }
  }
  return {start};
}

// The set should leave out the atom itself. For a six-ring 1 to 6 cut at 1, the walk gives 2, 3,
// 4, 5, 6; with 1 still in the set it would give 2, 1, 6.
std::vector<int> ring_path_around(const std::set<int>& ring, int atom, const Adjacency& adjacency) {
  const std::vector<int> next = ring_neighbours(ring, atom, adjacency);
  if (next.size() >= 2) return shortest_path_within(next[0], next[1], ring, adjacency);
  return {ring.begin(), ring.end()};
}

std::vector<int> ring_path_between(const std::set<int>& ring, int a, int b,
                                   const Adjacency& adjacency) {
  if (ring.empty()) return {};
  const std::vector<int> from = ring_neighbours(ring, a, adjacency);
  const std::vector<int> to = ring_neighbours(ring, b, adjacency);
  if (from.empty() || to.empty()) return {ring.begin(), ring.end()};
  // A search never returns an empty path: the first pair decides.
  return shortest_path_within(from.front(), to.front(), ring, adjacency);
}

}  // namespace quorvane::naming::oc
