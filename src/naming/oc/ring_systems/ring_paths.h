// Walks inside one ring of a ring system, over its adjacency map: the shortest
// path between two atoms within an allowed set, the way around a ring from one
// neighbour of an atom to the next, and the way through a ring between the
// neighbours of two atoms. The dispiro numbering is built from them.
#pragma once

#include <set>
#include <vector>

#include "naming/oc/ring_systems/von_baeyer_search.h"

namespace quorvane::naming::oc {

// Breadth first, lower-numbered neighbours first; [start] when the goal is not
// reached. An atom missing from the map throws std::out_of_range.
std::vector<int> shortest_path_within(int start, int goal, const std::set<int>& allowed,
                                      const Adjacency& adjacency);
std::vector<int> ring_path_around(const std::set<int>& ring, int atom, const Adjacency& adjacency);
std::vector<int> ring_path_between(const std::set<int>& ring, int a, int b,
                                   const Adjacency& adjacency);

}  // namespace quorvane::naming::oc
