#include "chem/partition_refinement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "support/sanitized_build.h"

using namespace quorvane;

namespace {

// The plain form of the refinement: every round sorts every position by
// (class, number of arcs, sorted keys) and stops when the class count stays.
std::vector<int> refine_by_sorting(const RefineGraph& g, RefineKey key, std::vector<int> classes,
                                   bool& split) {
  const int n = g.size();
  split = false;
  for (;;) {
    std::vector<std::vector<int64_t>> rows(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
      std::vector<int64_t> keys;
      for (int32_t a = g.offsets[size_t(p)]; a < g.offsets[size_t(p) + 1]; ++a) {
        const RefineArc& arc = g.arcs[size_t(a)];
        const int64_t c = classes[size_t(arc.far)];
        keys.push_back(key == RefineKey::CodeThenClass ? (int64_t(arc.code) << 32) + c
                                                       : c * 16 + arc.code);
      }
      std::sort(keys.begin(), keys.end());
      rows[size_t(p)] = {classes[size_t(p)], int64_t(keys.size())};
      rows[size_t(p)].insert(rows[size_t(p)].end(), keys.begin(), keys.end());
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int x, int y) { return rows[size_t(x)] < rows[size_t(y)]; });
    std::vector<int> next(static_cast<size_t>(n));
    int dense = -1;
    for (int i = 0; i < n; ++i) {
      if (i == 0 || rows[size_t(order[size_t(i)])] != rows[size_t(order[size_t(i) - 1])]) ++dense;
      next[size_t(order[size_t(i)])] = dense;
    }
    std::vector<int> old = classes;
    std::sort(old.begin(), old.end());
    const int before = int(std::unique(old.begin(), old.end()) - old.begin());
    if (dense + 1 <= before) return classes;
    split = true;
    classes = std::move(next);
  }
}

RefineGraph random_graph(std::mt19937& rng, int n, int extra_edges, int codes) {
  std::vector<std::vector<RefineArc>> arcs(static_cast<size_t>(n));
  auto add = [&](int a, int b) {
    const int32_t code = int32_t(rng() % uint32_t(codes));
    arcs[size_t(a)].push_back({b, code});
    arcs[size_t(b)].push_back({a, code});
  };
  // A tree, long chains and symmetric pieces come up often enough at these sizes.
  for (int i = 1; i < n; ++i) add(i, rng() % 4 == 0 ? int(rng() % uint32_t(i)) : i - 1);
  for (int e = 0; e < extra_edges; ++e) {
    const int a = int(rng() % uint32_t(n)), b = int(rng() % uint32_t(n));
    if (a != b) add(a, b);
  }
  RefineGraph g;
  for (int p = 0; p < n; ++p) {
    g.arcs.insert(g.arcs.end(), arcs[size_t(p)].begin(), arcs[size_t(p)].end());
    g.offsets.push_back(int32_t(g.arcs.size()));
  }
  return g;
}

}  // namespace

// The incremental refinement must give exactly what re-sorting every round gives:
// ring classes and canonical ranks are built on the numbers themselves.
TEST(PartitionRefinementTest, EqualsRefinementBySorting) {
  std::mt19937 rng(99);
  const int rounds = test::scaled(1500, 10);
  for (int round = 0; round < rounds; ++round) {
    const int n = 1 + int(rng() % 60);
    const RefineGraph g = random_graph(rng, n, int(rng() % 8), 1 + int(rng() % 3));
    std::vector<int> start(static_cast<size_t>(n));
    // Starting classes with gaps and ties, as callers pass them.
    const int spread = 1 + int(rng() % 4);
    for (int& c : start) c = int(rng() % uint32_t(spread)) * 3;
    for (RefineKey key : {RefineKey::CodeThenClass, RefineKey::ClassThenCode}) {
      bool expect_split = false;
      const std::vector<int> expected = refine_by_sorting(g, key, start, expect_split);
      std::vector<int> got = start;
      EXPECT_EQ(refine_ordered_partition(g, key, got), expect_split) << "round " << round;
      EXPECT_EQ(got, expected) << "round " << round;
    }
  }
}

// The search step: one atom of a tied class singled out of a refined partition.
TEST(PartitionRefinementTest, IndividualizedStepEqualsFullRefinement) {
  std::mt19937 rng(5);
  int steps = 0;
  for (int round = 0; round < test::scaled(600, 10); ++round) {
    const int n = 2 + int(rng() % 50);
    const RefineGraph g = random_graph(rng, n, int(rng() % 6), 1 + int(rng() % 2));
    std::vector<int> refined(static_cast<size_t>(n), 0);
    refine_ordered_partition(g, RefineKey::CodeThenClass, refined);
    // Tied positions, and the class they share.
    std::vector<int> count(static_cast<size_t>(n), 0);
    for (int r : refined) ++count[size_t(r)];
    for (int p = 0; p < n; ++p) {
      const int cell = refined[size_t(p)];
      if (count[size_t(cell)] < 2) continue;
      std::vector<int> init(static_cast<size_t>(n));
      for (int q = 0; q < n; ++q)
        init[size_t(q)] = refined[size_t(q)] + (refined[size_t(q)] > cell ? 1 : 0) + (q == p ? 1 : 0);
      std::vector<int> full = init, step = init;
      const bool split_full = refine_ordered_partition(g, RefineKey::CodeThenClass, full);
      EXPECT_EQ(refine_individualized(g, RefineKey::CodeThenClass, step, p), split_full);
      EXPECT_EQ(step, full) << "round " << round << " position " << p;
      ++steps;
    }
  }
  EXPECT_GT(steps, test::scaled(100, 10));  // the rounds produced enough tied positions
}

// The descent in place singles out the lowest position of the lowest tied class
// until none is tied; after every step its classes are those that renumbering
// and refine_individualized give, in the same order.
TEST(PartitionRefinementTest, DescentInPlaceEqualsIndividualizedSteps) {
  std::mt19937 rng(17);
  PartitionDescent descent;
  int steps = 0;
  for (int round = 0; round < test::scaled(600, 10); ++round) {
    const int n = 2 + int(rng() % 50);
    const RefineGraph g = random_graph(rng, n, int(rng() % 6), 1 + int(rng() % 2));
    std::vector<int> ranks(static_cast<size_t>(n), 0);
    refine_ordered_partition(g, RefineKey::CodeThenClass, ranks);
    ASSERT_TRUE(descent.start(g, RefineKey::CodeThenClass, ranks));
    for (int32_t start; (start = descent.lowest_tied_class()) >= 0; ++steps) {
      std::vector<int> count(static_cast<size_t>(n), 0);
      for (int r : ranks) ++count[size_t(r)];
      const int cell = int(std::find_if(count.begin(), count.end(), [](int k) { return k >= 2; }) - count.begin());
      const int p = int(std::find(ranks.begin(), ranks.end(), cell) - ranks.begin());
      const std::span<const int32_t> members = descent.members(start);
      ASSERT_EQ(*std::min_element(members.begin(), members.end()), p) << "round " << round;
      for (int q = 0; q < n; ++q) ranks[size_t(q)] += (ranks[size_t(q)] > cell ? 1 : 0) + (q == p ? 1 : 0);
      refine_individualized(g, RefineKey::CodeThenClass, ranks, p);
      descent.individualize(p);
      // Class starts order the positions as the dense classes do.
      for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
          ASSERT_EQ(ranks[size_t(a)] < ranks[size_t(b)], descent.class_start(a) < descent.class_start(b))
              << "round " << round;
    }
    for (int q = 0; q < n; ++q) EXPECT_EQ(descent.class_start(q), ranks[size_t(q)]);
  }
  EXPECT_GT(steps, test::scaled(200, 10));  // enough tied classes came up
}

TEST(PartitionRefinementTest, LongChainSplitsFromBothEnds) {
  // A path of 2001 positions in one class ends as 1001 classes, mirror images tied.
  RefineGraph g;
  const int n = 2001;
  for (int p = 0; p < n; ++p) {
    if (p > 0) g.arcs.push_back({p - 1, 1});
    if (p + 1 < n) g.arcs.push_back({p + 1, 1});
    g.offsets.push_back(int32_t(g.arcs.size()));
  }
  std::vector<int> classes(static_cast<size_t>(n), 0);
  ASSERT_TRUE(refine_ordered_partition(g, RefineKey::CodeThenClass, classes));
  for (int p = 0; p < n; ++p) {
    EXPECT_EQ(classes[size_t(p)], classes[size_t(n - 1 - p)]);
    EXPECT_EQ(classes[size_t(p)], std::min(p, n - 1 - p));  // distance from the nearer end
  }
}
