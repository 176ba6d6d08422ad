#include "chem/ring_hits.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chem/ring_cache.h"

namespace quorvane {
namespace {

MoleculeGraph drawn(const std::vector<std::pair<float, float>>& xy, const std::vector<std::pair<int, int>>& bonds) {
  MoleculeGraph g;
  for (auto [x, y] : xy) g.add_atom(6, 0, 0, 0, -1, 0, false, x, y, 0);
  for (auto [a, b] : bonds) g.add_bond(a, b);
  return g;
}

// A square and a triangle that share the edge x = 2.
MoleculeGraph fused() {
  return drawn({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {4, 1}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}, {4, 2}});
}

TEST(RingsAtPoint, FindsTheRingThatHoldsThePoint) {
  const MoleculeGraph g = fused();
  std::vector<std::vector<int32_t>> hit;
  EXPECT_TRUE(rings_at_point(g, 1, 1, &hit));
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(hit[0].size(), 4u);
  hit.clear();
  EXPECT_TRUE(rings_at_point(g, 3, 1, &hit));
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_EQ(hit[0].size(), 3u);
  EXPECT_FALSE(rings_at_point(g, 5, 1));
  EXPECT_FALSE(rings_at_point(g, 1, -0.5f));
  // A chain and two atoms have no ring to be inside.
  EXPECT_FALSE(rings_at_point(drawn({{0, 0}, {1, 0}, {2, 0}}, {{0, 1}, {1, 2}}), 1, 0));
  EXPECT_FALSE(rings_at_point(drawn({{0, 0}, {1, 0}}, {{0, 1}}), 0.5f, 0));
}

TEST(RingsAtPoint, APointInsideTwoDrawnRingsNamesBoth) {
  // Bicyclo[2.2.1]heptane drawn with its one-carbon bridge high above: the
  // bridge's two rings both enclose a point under it.
  const MoleculeGraph g = drawn({{0, 0}, {1, -1}, {3, -1}, {4, 0}, {1, 1}, {3, 1}, {2, 3}},
                                {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {4, 5}, {5, 3}, {0, 6}, {6, 3}});
  std::vector<std::vector<int32_t>> hit;
  EXPECT_TRUE(rings_at_point(g, 2, 2, &hit));
  EXPECT_EQ(hit.size(), 2u);
  for (const auto& ring : hit) EXPECT_NE(std::find(ring.begin(), ring.end(), 6), ring.end());
  // Without an output list the first ring answers.
  EXPECT_TRUE(rings_at_point(g, 2, 2));
  hit.clear();
  EXPECT_TRUE(rings_at_point(g, 2, 0.5f, &hit));
  EXPECT_EQ(hit.size(), 1u);
}

TEST(RingsAtPoint, WithARingRecordTheRecordsRingsAnswer) {
  const MoleculeGraph g = fused();
  RingCache cache;
  for (const auto& [x, y] : std::vector<std::pair<float, float>>{{1, 1}, {3, 1}, {5, 1}, {1, -0.5f}}) {
    std::vector<std::vector<int32_t>> with, without;
    EXPECT_EQ(rings_at_point(g, x, y, &with, &cache), rings_at_point(g, x, y, &without)) << x << ", " << y;
    EXPECT_EQ(with, without);
  }
  EXPECT_EQ(cache.rings.size(), 2u);  // perceived once and kept
  EXPECT_EQ(cache.ring_key, ring_perception_key(g));
}

}  // namespace
}  // namespace quorvane
