// A largest matching of a graph that leaves no required vertex unmatched, by
// augmenting paths with blossom contraction. The Kekulé search falls back on it
// where its own depth-first search runs out of steps: that search backs up one
// choice at a time and, in an unlucky atom order, takes exponential time on
// systems a matching finds in linear time (chains of rings joined by aromatic
// bonds, large benzenoid sheets).
#pragma once

#include <cstdint>
#include <vector>

namespace quorvane {

// Units of work (edge scans and blossom steps) after which the search gives up.
inline constexpr long kCoveringMatchingWorkLimit = 50000000;

// adjacency: the neighbours of each vertex (each edge listed at both ends);
// required: per vertex, whether it must be matched. On success mate holds each
// vertex's partner (-1 for none): every required vertex is matched and no
// matching that does so has more edges. False when no matching matches every
// required vertex, or the work limit was reached (mate is then not meaningful).
// The result follows from the vertex and neighbour order alone.
bool largest_covering_matching(const std::vector<std::vector<int32_t>>& adjacency,
                               const std::vector<uint8_t>& required, std::vector<int32_t>& mate,
                               long work_limit = kCoveringMatchingWorkLimit);

// A largest matching with no vertex required: mate as above; false only when the
// work limit was reached.
bool largest_matching(const std::vector<std::vector<int32_t>>& adjacency, std::vector<int32_t>& mate,
                      long work_limit = kCoveringMatchingWorkLimit);

}  // namespace quorvane
