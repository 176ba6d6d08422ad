#include <gtest/gtest.h>

#include <cmath>

#include "core/graph.h"

using namespace quorvane;

namespace {

// A centre atom at the origin with neighbours at the given angles (degrees).
MoleculeGraph star(std::initializer_list<float> degrees) {
  MoleculeGraph g;
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0.0f, 0.0f, 0.0f);
  for (float d : degrees) {
    float r = d * 3.14159265f / 180.0f;
    int n = g.add_atom(6, 0, 0, 0, -1, 0, false, std::cos(r), -std::sin(r), 0.0f);
    g.add_bond(0, n);
  }
  return g;
}

}  // namespace

TEST(GraphLabelSide, DirectionSumAndHydrogenSide) {
  float sx = 9, sy = 9;
  MoleculeGraph right = star({0});
  right.neighbor_direction_sum(0, sx, sy);
  EXPECT_NEAR(sx, 1.0f, 1e-6);
  EXPECT_NEAR(sy, 0.0f, 1e-6);
  EXPECT_TRUE(right.hydrogens_on_left(0));

  MoleculeGraph up_right = star({60});  // x 0.5: still above 0.45
  EXPECT_TRUE(up_right.hydrogens_on_left(0));

  MoleculeGraph both = star({0, 180});
  both.neighbor_direction_sum(0, sx, sy);
  EXPECT_NEAR(sx, 0.0f, 1e-6);
  EXPECT_FALSE(both.hydrogens_on_left(0));

  // Sums are not normalised.
  MoleculeGraph two = star({20, -20});
  two.neighbor_direction_sum(0, sx, sy);
  EXPECT_NEAR(sx, 2 * std::cos(20 * 3.14159265f / 180), 1e-5);
}

TEST(GraphLabelSide, SkipsHiddenHydrogenBondedCoincidentAndDeadNeighbours) {
  MoleculeGraph g = star({0, 180});
  // A hydrogen bond to the right does not count.
  int h = g.add_atom(1, 0, 0, 0, -1, 0, false, 1.0f, 0.5f, 0.0f);
  g.add_bond(0, h, 1, BT_HYDROGEN);
  // A neighbour at the same place is ignored.
  int same = g.add_atom(8, 0, 0, 0, -1, 0, false, 0.0f, 0.0f, 0.0f);
  g.add_bond(0, same);
  float sx = 9, sy = 9;
  g.neighbor_direction_sum(0, sx, sy);
  EXPECT_NEAR(sx, 0.0f, 1e-6);

  // The left neighbour hidden in a contraction with a live head: only the right one counts.
  Contraction c;
  c.head = 1;
  c.hidden = {2};
  g.contractions.push_back(c);
  g.neighbor_direction_sum(0, sx, sy);
  EXPECT_NEAR(sx, 1.0f, 1e-6);
  EXPECT_TRUE(g.hydrogens_on_left(0));
  // With a dead head the contraction hides nothing.
  g.contractions[0].head = 77;
  g.neighbor_direction_sum(0, sx, sy);
  EXPECT_NEAR(sx, 0.0f, 1e-6);

  g.remove_atom(0);
  g.neighbor_direction_sum(0, sx, sy);
  EXPECT_EQ(sx, 0.0f);
  EXPECT_EQ(sy, 0.0f);
  EXPECT_FALSE(g.hydrogens_on_left(0));
}
