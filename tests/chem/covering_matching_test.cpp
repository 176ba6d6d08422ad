#include "chem/covering_matching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

using quorvane::largest_covering_matching;
using quorvane::largest_matching;
using Edges = std::vector<std::pair<int32_t, int32_t>>;

// The size of the largest matching that matches every required vertex, by trying
// every subset of edges; -1 when there is none.
int best_by_trying_all(int n, const Edges& edges, const std::vector<uint8_t>& required) {
  int best = -1;
  for (uint32_t mask = 0; mask < (1u << edges.size()); ++mask) {
    std::vector<int> uses(size_t(n), 0);
    int size = 0;
    bool clash = false;
    for (size_t k = 0; k < edges.size() && !clash; ++k)
      if (mask & (1u << k)) {
        clash = ++uses[size_t(edges[k].first)] > 1 || ++uses[size_t(edges[k].second)] > 1;
        ++size;
      }
    if (clash) continue;
    bool served = true;
    for (int v = 0; v < n; ++v) served = served && (!required[size_t(v)] || uses[size_t(v)] == 1);
    if (served && size > best) best = size;
  }
  return best;
}

// Random small graphs, odd cycles and optional vertices among them, against
// every subset of their edges: the matching serves every required vertex, is a
// matching of the graph, and is as large as any that does; with none required,
// as large as any matching.
TEST(CoveringMatching, AgreesWithTryingEverySubsetOnSmallGraphs) {
  std::mt19937 rng(82);
  for (int round = 0; round < 400; ++round) {
    const int n = 2 + int(rng() % 9);
    Edges edges;
    std::vector<std::vector<int32_t>> adjacency(static_cast<size_t>(n));
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n && edges.size() < 16; ++b)
        if (rng() % 3 == 0) {
          edges.emplace_back(a, b);
          adjacency[size_t(a)].push_back(b);
          adjacency[size_t(b)].push_back(a);
        }
    std::vector<uint8_t> required(static_cast<size_t>(n), 0);
    const bool all_required = round % 2 == 0;
    for (uint8_t& r : required) r = all_required || rng() % 3 != 0;
    SCOPED_TRACE(round);
    // With no vertex required: a largest matching of the graph.
    std::vector<int32_t> plain;
    ASSERT_TRUE(largest_matching(adjacency, plain));
    int plain_size = 0;
    for (int v = 0; v < n; ++v)
      if (const int32_t m = plain[size_t(v)]; m >= 0) {
        EXPECT_EQ(plain[size_t(m)], v);
        plain_size += m > v;
      }
    EXPECT_EQ(plain_size, best_by_trying_all(n, edges, std::vector<uint8_t>(size_t(n), 0)));
    const int best = best_by_trying_all(n, edges, required);
    std::vector<int32_t> mate;
    const bool found = largest_covering_matching(adjacency, required, mate);
    ASSERT_EQ(found, best >= 0);
    if (!found) continue;
    int size = 0;
    for (int v = 0; v < n; ++v) {
      const int32_t m = mate[size_t(v)];
      if (required[size_t(v)]) EXPECT_GE(m, 0) << v;
      if (m < 0) continue;
      EXPECT_EQ(mate[size_t(m)], v);
      EXPECT_NE(std::find(adjacency[size_t(v)].begin(), adjacency[size_t(v)].end(), m), adjacency[size_t(v)].end());
      size += m > v;
    }
    EXPECT_EQ(size, best);
  }
}

// A search past its work limit gives up instead of answering.
TEST(CoveringMatching, GivesUpAtItsWorkLimit) {
  std::vector<std::vector<int32_t>> cycle(6);
  for (int32_t v = 0; v < 6; ++v) {
    cycle[size_t(v)].push_back((v + 1) % 6);
    cycle[size_t(v)].push_back((v + 5) % 6);
  }
  std::vector<int32_t> mate;
  EXPECT_TRUE(largest_covering_matching(cycle, std::vector<uint8_t>(6, 1), mate));
  EXPECT_FALSE(largest_covering_matching(cycle, std::vector<uint8_t>(6, 1), mate, 2));
}

}  // namespace
