/*
 * Covers the questions a renderer asks of a graph: where a label or new bond can go, on which side
 * hydrogens are written, what a contraction hides, which bond lies on top, and when the drawing
 * has changed. Each test builds a small graph by hand and edits its records between calls. Atoms
 * and bonds are numbered from 0 in the order added, and the literal ids rely on that. The y axis
 * points down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/elements.h"
#include "core/graph.h"
#include "core/style.h"

namespace quorvane {
namespace {

int atom(MoleculeGraph& g, const char* sym, float x, float y) {
  return g.add_atom(int16_t(element_number(sym)), 0, 0, 0, -1, 0, false, x, y);
}

TEST(GraphDrawing, FreeDirections) {
  MoleculeGraph g;
  const int a = atom(g, "C", 0, 0);
  const VecPt none = g.free_direction_nth(a, 0);
  // With no bonds to avoid, the first choice is 45 degrees up to the right and the second its
  // mirror image below.
  EXPECT_NEAR(none.x, std::cos(-M_PI / 4), 1e-6);
  EXPECT_NEAR(none.y, std::sin(-M_PI / 4), 1e-6);
  const VecPt second = g.free_direction_nth(a, 1);
  EXPECT_NEAR(second.x, std::cos(M_PI / 4), 1e-6);
  atom(g, "C", 1, 0);
  g.add_bond(0, 1);
  // One bond: straight away from it, then at right angles, then along it.
  const VecPt d0 = g.free_direction(a), d1 = g.free_direction_nth(a, 1), d2 = g.free_direction_nth(a, 2),
              d3 = g.free_direction_nth(a, 3);
  EXPECT_NEAR(d0.x, -1, 1e-6);
  EXPECT_NEAR(d1.x, 0, 1e-6);
  EXPECT_NEAR(d2.x, 0, 1e-6);
  // Only opposite signs are required; which of the two sides comes first is left open.
  EXPECT_NEAR(d1.y, -d2.y, 1e-6);
  EXPECT_NEAR(d3.x, 1, 1e-5);
}

TEST(GraphDrawing, NhVerticalSide) {
  MoleculeGraph g;
  const int n = atom(g, "N", 0, 0);
  atom(g, "C", -0.866f, -0.5f);
  atom(g, "C", 0.866f, -0.5f);
  g.add_bond(n, 1);
  g.add_bond(n, 2);
  Style st;
  EXPECT_EQ(g.nh_vertical_side(n, st), 1);  // both neighbours above: H below
  g.atoms[1].y = g.atoms[2].y = 0.5f;
  EXPECT_EQ(g.nh_vertical_side(n, st), -1);
  g.atoms[1].y = g.atoms[2].y = 0;  // left and right: H beside
  EXPECT_EQ(g.nh_vertical_side(n, st), 0);
  // This restores the layout that gave 1, so the zeros that follow come from the charge, the
  // isotope and the style, not from the positions.
  g.atoms[1].y = g.atoms[2].y = -0.5f;
  g.atoms[n].charge = 1;
  EXPECT_EQ(g.nh_vertical_side(n, st), 0);
  g.atoms[n].charge = 0;
  g.atoms[n].iso = 15;
  EXPECT_EQ(g.nh_vertical_side(n, st), 0);
  g.atoms[n].iso = 0;
  st.show_hydrogens = false;
  EXPECT_EQ(g.nh_vertical_side(n, st), 0);
}

TEST(GraphDrawing, ContractionsCyclesAndDepth) {
  MoleculeGraph g;
  for (int k = 0; k < 4; ++k) atom(g, "C", float(k), 0);
  g.add_bond(0, 1);
  g.add_bond(1, 2);
  g.add_bond(2, 0);
  const int b = g.add_bond(2, 3);
  g.atoms[3].charge = -1;
  g.atoms[2].charge = 1;
  EXPECT_TRUE(g.is_atom_cycle({0, 1, 2}));
  // Either direction round the ring counts. Atoms 1, 2, 3 fail because no bond joins 3 to 1, and a
  // bonded pair is too short to be a ring.
  EXPECT_TRUE(g.is_atom_cycle({2, 1, 0}));
  EXPECT_FALSE(g.is_atom_cycle({1, 2, 3}));
  EXPECT_FALSE(g.is_atom_cycle({0, 1}));
  // Atom 2 stays visible and stands for atom 3, so the bond between them is hidden too and the
  // label shows the sum of their charges: +1 and -1 give 0.
  g.contractions.push_back({2, "X", {3}, 0});
  EXPECT_TRUE(g.atom_hidden_by_contraction(3));
  EXPECT_TRUE(g.bond_hidden_by_contraction(b));
  EXPECT_EQ(g.charge_with_contraction(2), 0);
  EXPECT_NE(g.find_contraction(2), nullptr);
  float lo, hi;
  EXPECT_FALSE(g.depth_range(lo, hi));
  g.atoms[0].z = 0;
  g.atoms[1].z = 0.06f;
  EXPECT_TRUE(g.depth_range(lo, hi));
  EXPECT_FLOAT_EQ(hi, 0.06f);
  EXPECT_FALSE(g.bond_in_skip_set(0));
  g.coordination.edit().hidden_bonds.insert(0);
  EXPECT_TRUE(g.bond_in_skip_set(0));
}

TEST(GraphDrawing, DrawnOverAndDrawnBonds) {
  MoleculeGraph g;
  for (int k = 0; k < 4; ++k) atom(g, "C", float(k), 0);
  g.add_bond(0, 1);
  g.add_bond(2, 3);
  EXPECT_TRUE(g.bond_drawn_over(1, 0));  // later rank
  g.bonds[0].depth = 1;
  EXPECT_TRUE(g.bond_drawn_over(0, 1));
  g.bonds[0].depth = 0;
  // Depth decides first, then the serial; with both equal the id breaks the tie, so the order is
  // always definite.
  g.bonds[0].serial = g.bonds[1].serial = 0;
  EXPECT_TRUE(g.bond_drawn_over(1, 0));  // the larger id
  const auto claimed = [](int32_t a) { return a == 3; };
  EXPECT_TRUE(g.has_no_drawn_bonds(0, 1, nullptr));
  EXPECT_FALSE(g.has_no_drawn_bonds(-1, 1, nullptr));
  EXPECT_FALSE(g.has_no_drawn_bonds(1, 3, claimed));
  atom(g, "C", 1, 1);
  g.add_bond(1, 4);
  VecPt dir;
  // Leaving out the bond to atom 0, atom 1 has one bond, towards atom 4 at (1, 1). The mapping
  // doubles that to (0, 2), and the result comes back at unit length, hence y = 1.
  ASSERT_TRUE(g.terminal_bond_direction(0, 1, nullptr, [](float x, float y) { return VecPt{2 * x, 2 * y}; }, dir));
  EXPECT_FLOAT_EQ(dir.y, 1);
  g.bonds[2].stereo = BS_WAVY;
  EXPECT_FALSE(g.terminal_bond_direction(0, 1, nullptr, nullptr, dir));
}

TEST(GraphDrawing, ReactionCentreMarksAndStructuralHash) {
  MoleculeGraph g;
  atom(g, "C", 0, 0);
  atom(g, "C", 1, 0);
  g.add_bond(0, 1);
  g.reaction_centers[0] = RXN_CENTER_MADE;
  Style st;
  // The mark is recorded but stays 0 until the style turns the display on; an id without a record
  // gives 0 as well.
  EXPECT_EQ(g.reaction_center_mark(0, st), 0);
  st.reaction_center_mode = 1;
  EXPECT_EQ(g.reaction_center_mark(0, st), RXN_CENTER_MADE);
  EXPECT_EQ(g.reaction_center_mark(5, st), 0);
  const uint64_t h = g.structural_hash();
  g.atoms[0].elem = 8;
  // Changing an element leaves the hash as it was, while moving an atom changes it. An equal hash
  // therefore doesn't prove equal elements.
  EXPECT_EQ(g.structural_hash(), h);
  g.atoms[0].x = 0.5f;
  EXPECT_NE(g.structural_hash(), h);
}

}  // namespace
}  // namespace quorvane
