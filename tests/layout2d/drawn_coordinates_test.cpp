#include "layout2d/drawn_coordinates.h"

#include <gtest/gtest.h>

#include "layout2d/coordgen_layout.h"

using namespace quorvane;

namespace {

// A chain of `atoms` carbons at the given points, bonded in order.
MoleculeGraph drawn_chain(int atoms, float (*x)(int), float (*y)(int)) {
  MoleculeGraph g;
  for (int i = 0; i < atoms; ++i) {
    g.add_atom(6, 0, 0, 0, -1, 0, false, x(i), y(i));
    if (i > 0) g.add_bond(i - 1, i);
  }
  return g;
}

}  // namespace

// A straight zigzag of 12,000 carbons is wider than 10,000 of its bonds: still a
// drawing, kept without a layout (it was taken for bonds of no length and laid
// out twice on opening, seconds each). Bonds of no length are still found.
TEST(DrawnCoordinates, LongStraightChainsAreDrawingsAndBondsOfNoLengthAreNot) {
  MoleculeGraph zigzag =
      drawn_chain(12000, [](int i) { return 0.866f * float(i); }, [](int i) { return i % 2 ? 0.5f : 0.0f; });
  EXPECT_EQ(classify_drawn_coordinates(zigzag), DrawnCoordinates::usable);
  library_run_counters() = {};
  EXPECT_FALSE(layout_2d_unless_drawn(zigzag, 1.0f));
  EXPECT_EQ(library_run_counters().runs, 0u);
  // Every atom but the last on one point, the last far off.
  MoleculeGraph stacked =
      drawn_chain(50, [](int i) { return i == 49 ? 100.0f : 0.0f; }, [](int) { return 0.0f; });
  EXPECT_EQ(classify_drawn_coordinates(stacked), DrawnCoordinates::degenerate);
  MoleculeGraph one_point = drawn_chain(3, [](int) { return 2.0f; }, [](int) { return 2.0f; });
  EXPECT_EQ(classify_drawn_coordinates(one_point), DrawnCoordinates::degenerate);
}
