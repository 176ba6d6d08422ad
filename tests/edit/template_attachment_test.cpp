/*
 * Places template molecules into an edited graph in two stages: a plan computes a position and a
 * target for the template's atoms, then commit_template_plan applies it through the editor. A
 * target of -1 adds a new atom; another value is the slot of the editor atom that the template
 * atom fuses with. A plan holds slot numbers of the graph it was made from, so it must be
 * committed before those atoms go away. Y grows downward in these coordinates.
 */
#include <gtest/gtest.h>

#include "edit/edit_fixture.h"
#include "edit/template_attachment.h"
#include "support/graph_builder.h"

namespace quorvane::testing {
namespace {

// A hexagon of side 1 centred at the origin, with alternating double bonds when asked.
MoleculeGraph hexagon(bool kekule) {
  MoleculeGraph t;
  for (int i = 0; i < 6; ++i) {
    // Atom 0 lands at (0, -1), atom 1 at (0.87, -0.5) and atom 2 at (0.87, 0.5). The radius equals
    // the side, so the ring's centre lies one bond length from each corner, which the expected
    // centres below use.
    const double a = (-90.0 + 60.0 * i) * M_PI / 180.0;
    t.add_atom(6, 0, 0, 0, -1, 0, false, float(std::cos(a)), float(std::sin(a)));
  }
  for (int i = 0; i < 6; ++i) {
    const bool dbl = kekule && i % 2 == 0;
    t.add_bond(i, (i + 1) % 6, dbl ? 2 : 1, dbl ? BT_DOUBLE : BT_SINGLE);
  }
  return t;
}

class TemplateAttachment : public EditTest {};

TEST_F(TemplateAttachment, FreePlacementScalesToTheDrawingAndNeverFuses) {
  // A working graph with bonds of 1.5 and an atom exactly where a template atom lands.
  add(6, 5, 5 - 1.5f);
  add(6, 5 + 1.5f, 5 - 1.5f);
  g().add_bond(0, 1);
  const MoleculeGraph t = hexagon(false);
  // The drawing's average bond is 1.5, so the unit hexagon grows to radius 1.5 and its atom 0
  // lands at (5, 3.5), exactly on editor atom 0.
  const TemplatePlan p = plan_template_at_point(t, {5, 5}, average_bond_length_2d(g()), false);
  ASSERT_TRUE(p.ok);
  float cx = 0, cy = 0;
  for (const VecPt& q : p.positions) {
    cx += q.x / 6;
    cy += q.y / 6;
  }
  EXPECT_NEAR(cx, 5, 1e-4);
  EXPECT_NEAR(cy, 5, 1e-4);
  EXPECT_NEAR(p.positions[0].y, 5 - 1.5f, 1e-4);
  for (int32_t target : p.targets) EXPECT_EQ(target, -1);
  ASSERT_TRUE(commit_template_plan(ed, t, p));
  // Two old atoms plus six new ones: the coinciding pair was not merged.
  EXPECT_EQ(g().live_atom_count, 8);
  EXPECT_EQ(plan_template_at_point(MoleculeGraph(), {0, 0}, 1, false).error, "empty template");
}

TEST_F(TemplateAttachment, OnAnAtomTheBodyPointsAwayFromItsNeighbour) {
  add(6, 0, 0);
  add(6, 1, 0);
  g().add_bond(0, 1);
  const MoleculeGraph t = hexagon(false);
  TemplatePlan p = plan_template_on_atom(g(), t, 1, 0, false);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.targets[0], 1);
  float cx = 0, cy = 0;
  for (const VecPt& q : p.positions) {
    cx += q.x / 6;
    cy += q.y / 6;
  }
  // The neighbour is on the left, so the ring goes right: anchor x = 1 plus radius 1 puts the
  // centre at x = 2.
  EXPECT_NEAR(cx, 2, 1e-4);
  EXPECT_NEAR(cy, 0, 1e-4);
  ASSERT_TRUE(commit_template_plan(ed, t, p));
  // 2 + 6 - 1, as template atom 0 became editor atom 1, which now has its old neighbour and two
  // ring neighbours.
  EXPECT_EQ(g().live_atom_count, 7);
  EXPECT_EQ(g().neighbors(1).size(), 3u);

  set_graph(MoleculeGraph());
  add(6, 0, 0);
  p = plan_template_on_atom(g(), t, 0, 0, false);
  cy = 0;
  for (const VecPt& q : p.positions) cy += q.y / 6;
  // A lone atom gives no direction, and the ring then stands above it. Merely shifting the
  // template would leave the centre at +1, so this also proves the turn.
  EXPECT_NEAR(cy, -1, 1e-4);
  EXPECT_EQ(plan_template_on_atom(g(), t, 5, 0, false).error, "no atom");
  EXPECT_EQ(plan_template_on_atom(g(), t, 0, 9, false).error, "template has no anchor atom");
}

TEST_F(TemplateAttachment, SnappingTakesCloseAtomsOncePerEditorAtom) {
  const MoleculeGraph t = hexagon(false);
  // Two editor atoms near template atom 2 (at 30 degrees), one farther away.
  add(6, std::cos(-M_PI / 6) + 0.1f, std::sin(-M_PI / 6));
  add(6, std::cos(-M_PI / 6) + 0.05f, std::sin(-M_PI / 6));
  add(6, std::cos(M_PI / 6) + 0.3f, std::sin(M_PI / 6));
  TemplatePlacement identity;
  const TemplatePlan p = place_template(g(), t, identity, 1.0f);
  // Template atom 1 at -30 degrees has editor atoms 0.1 and 0.05 away and takes the closer.
  // Template atom 2 at +30 degrees has one 0.3 away, which is too far at this scale.
  EXPECT_EQ(p.targets[1], 1);  // the nearer editor atom
  for (int i : {0, 2, 3, 4, 5}) EXPECT_EQ(p.targets[size_t(i)], -1) << i;
}

TEST_F(TemplateAttachment, OnABondTheBodyAvoidsSubstituentsElseFollowsThePointer) {
  add(6, 0, 0);
  add(6, 1, 0);
  g().add_bond(0, 1);
  const MoleculeGraph t = hexagon(false);
  auto centre_y = [](const TemplatePlan& p) {
    float cy = 0;
    for (const VecPt& q : p.positions) cy += q.y / 6;
    return cy;
  };
  TemplatePlan p = plan_template_on_bond(g(), t, 0, 0, false, {0.5f, 3});
  ASSERT_TRUE(p.ok);
  // The bond lies on y = 0 and the ring's centre is 0.87 from it, so the sign of the mean y tells
  // the side.
  EXPECT_GT(centre_y(p), 0.5f);
  p = plan_template_on_bond(g(), t, 0, 0, false, {0.5f, -3});
  EXPECT_LT(centre_y(p), -0.5f);
  // A substituent below the bond sends the ring up, wherever the pointer is.
  add(6, -0.5f, 0.87f);
  g().add_bond(0, 2);
  p = plan_template_on_bond(g(), t, 0, 0, false, {0.5f, 3});
  EXPECT_LT(centre_y(p), -0.5f);
  EXPECT_EQ(p.anchor_bond, 0);
  EXPECT_EQ(plan_template_on_bond(g(), t, 7, 0, false, {}).error, "no bond");
  EXPECT_EQ(plan_template_on_bond(g(), t, 0, 9, false, {}).error, "template has no anchor bond");
}

TEST_F(TemplateAttachment, FusingOnASharedBondKeepsTheEditorBond) {
  load("c1ccccc1");
  const int32_t shared = 0;
  const int bonds_before = g().live_bond_count;
  const MoleculeGraph t = hexagon(true);
  const TemplatePlan p = plan_template_on_bond(g(), t, shared, 0, false, {10, 10});
  ASSERT_TRUE(p.ok);
  ASSERT_TRUE(commit_template_plan(ed, t, p));
  EXPECT_TRUE(g().is_bond_live(shared));
  EXPECT_EQ(g().live_atom_count, 10);
  // The template brings six bonds and one of them is the shared bond; likewise 6 + 6 - 2 = 10
  // atoms.
  EXPECT_EQ(g().live_bond_count, bonds_before + 5);
  for (int32_t a : g().atom_slots()) EXPECT_LE(g().neighbors(a).size(), 3u);
  // Atoms and bonds of one commit must count as a single graph step.
  EXPECT_EQ(graph_steps(), 1u);
}

TEST_F(TemplateAttachment, MirroredPlacementMovesSecondLinesToTheOtherSide) {
  // Zig-zag butadiene (a ring would come out aromatic and lose its double bonds).
  MoleculeGraph t;
  for (int i = 0; i < 4; ++i) t.add_atom(6, 0, 0, 0, -1, 0, false, float(i), i % 2 ? 0.5f : 0.0f);
  for (int i : {0, 2}) t.bonds[size_t(t.add_bond(i, i + 1, 2, BT_DOUBLE))].dblpos = 1;
  t.add_bond(1, 2);
  const TemplatePlan p = plan_template_at_point(t, {0, 0}, 1, true);
  ASSERT_TRUE(commit_template_plan(ed, t, p));
  int seen = 0;
  for (int32_t b : g().bond_slots())
    if (g().bonds[size_t(b)].order == 2) {
      EXPECT_EQ(g().bonds[size_t(b)].dblpos, 2);
      ++seen;
    }
  // Without this count the loop would pass on a graph that had lost its double bonds.
  EXPECT_EQ(seen, 2);
  set_graph(MoleculeGraph());
  ASSERT_TRUE(commit_template_plan(ed, t, plan_template_at_point(t, {0, 0}, 1, false)));
  for (int32_t b : g().bond_slots()) {
    if (g().bonds[size_t(b)].order == 2) {
      EXPECT_EQ(g().bonds[size_t(b)].dblpos, 1);
    }
  }
}

TEST_F(TemplateAttachment, ZeroLengthAnchorBondAndStalePlans) {
  add(6, 0, 0);
  add(6, 1, 0);
  g().add_bond(0, 1);
  MoleculeGraph t;
  t.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
  t.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
  t.add_bond(0, 1);
  // Both template atoms sit at the origin, so the anchor bond has no direction or length to align
  // and scale by.
  EXPECT_EQ(plan_template_on_bond(g(), t, 0, 0, false, {}).error, "degenerate template bond");
  const MoleculeGraph hex = hexagon(false);
  const TemplatePlan p = plan_template_on_atom(g(), hex, 1, 0, false);
  g().remove_atom(1);
  // Clears the steps recorded so far, so that the zero below speaks for the refused commit alone:
  // p still targets atom 1, which is gone.
  forget_history();
  EXPECT_FALSE(commit_template_plan(ed, hex, p));
  EXPECT_EQ(graph_steps(), 0u);
}

}  // namespace
}  // namespace quorvane::testing
