/*
 * Exercises drawing chains and rings in two phases. A build function computes a plan from the
 * graph without changing it: the points of the new atoms, or an error text. A commit function then
 * turns the plan into atoms and bonds as one undo step, or adds nothing if the plan failed.
 * fuse_ring_on_bond and add_ring_at_atom make the edit in a single call, and their tests look at
 * aromaticity and hydrogen counts afterwards.
 */
#include <gtest/gtest.h>

#include "edit/chain_builder.h"
#include "edit/edit_fixture.h"
#include "edit/ring_builder.h"
#include "support/graph_builder.h"

namespace quorvane::testing {
namespace {

using ChainBuilder = EditTest;
using RingBuilder = EditTest;

TEST_F(ChainBuilder, PlanErrorsAndEmptyDrags) {
  add(6, 0, 0);
  ChainPlan p = build_chain_plan(g(), 0, {}, {3, 0}, true, 0.0f);
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.error, "bad bond length");
  p = build_chain_plan(g(), 5, {}, {3, 0}, true, 1.0f);
  EXPECT_EQ(p.error, "no such atom");
  EXPECT_TRUE(p.points.empty());
  // A drag of zero length is no error: the plan is not ok, but its error text stays empty, so a
  // caller can tell "nothing to draw" from a bad request. Committing it returns -1 and records
  // nothing.
  p = build_chain_plan(g(), 0, {}, {0, 0}, true, 1.0f);
  EXPECT_FALSE(p.ok);
  EXPECT_TRUE(p.error.empty());
  EXPECT_EQ(commit_chain_plan(ed, p), -1);
  EXPECT_EQ(graph_steps(), 0u);
}

TEST_F(ChainBuilder, StepCountRoundsHalvesUpAndStopsAtTwoHundred) {
  add(6, 0, 0);
  // The count is drag length over bond length, rounded: 0.5 gives one atom and 0.49 none. The
  // points leave out the start atom, as it already exists.
  EXPECT_EQ(build_chain_plan(g(), 0, {}, {0.5f, 0}, false, 1.0f).points.size(), 1u);
  EXPECT_EQ(build_chain_plan(g(), 0, {}, {0.49f, 0}, false, 1.0f).points.size(), 0u);
  EXPECT_EQ(build_chain_plan(g(), 0, {}, {1000, 0}, true, 1.0f).points.size(), 200u);
}

TEST_F(ChainBuilder, ZigzagFromALoneAtomStartsBelowTheDragDirection) {
  add(6, 0, 0);
  const ChainPlan p = build_chain_plan(g(), 0, {}, {4, 0}, true, 1.0f);
  ASSERT_GE(p.points.size(), 2u);
  // The first bond runs 30 degrees below the drag, to about (0.87, -0.5), and the second comes
  // back up to the drag line.
  EXPECT_NEAR(p.points[0].x, std::cos(-M_PI / 6), 1e-5);
  EXPECT_NEAR(p.points[0].y, std::sin(-M_PI / 6), 1e-5);
  EXPECT_NEAR(p.points[1].y, 0.0, 1e-5);
  EXPECT_EQ(p.start_atom, 0);
}

TEST_F(ChainBuilder, FreeStraightChainIncludesItsStart) {
  const ChainPlan p = build_chain_plan(g(), -1, {0, 0}, {3, 0}, false, 1.0f);
  // With no start atom, the start point has to become an atom too: three bonds of length 1 need
  // four points.
  ASSERT_EQ(p.points.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(p.points[size_t(i)].x, float(i), 1e-5);
    EXPECT_NEAR(p.points[size_t(i)].y, 0, 1e-5);
  }
  const int32_t last = commit_chain_plan(ed, p);
  EXPECT_EQ(g().live_atom_count, 4);
  EXPECT_EQ(g().live_bond_count, 3);
  EXPECT_NEAR(g().atoms[size_t(last)].x, 3, 1e-5);
  EXPECT_EQ(graph_steps(), 1u);
  EXPECT_EQ(document_steps(), 1u);
  next_frame();
  // A commit does not use up the plan, and the new atoms are not merged with those already at the
  // same places.
  commit_chain_plan(ed, p);  // committed again: a second chain
  EXPECT_EQ(g().live_atom_count, 8);
}

TEST_F(ChainBuilder, StartAtomsHandSetHydrogenCountFalls) {
  for (int held : {2, 1}) {
    MoleculeGraph m;
    m.add_atom(6, 0, 0, 0, int8_t(held), 0, false, 0, 0);
    set_graph(m);
    const ChainPlan p = build_chain_plan(g(), 0, {}, {2, 0}, true, 1.0f);
    commit_chain_plan(ed, p);
    // The new bond takes one hydrogen from a count set by hand: 2 becomes 1. A count of 1 is not
    // left at 0 but goes to -1, which hands it back to automatic counting.
    EXPECT_EQ(g().atoms[0].explicit_h, held == 2 ? 1 : -1);
    EXPECT_EQ(g().neighbors(0).size(), 1u);
  }
  // A start atom that died since the plan was made adds nothing.
  const ChainPlan p = build_chain_plan(g(), 0, {}, {2, 0}, true, 1.0f);
  // The plan holds only the atom's id, so the commit has to check again that the atom is live.
  // Clearing the history afterwards makes the zero below refer to the commit alone.
  g().remove_atom(0);
  forget_history();
  EXPECT_EQ(commit_chain_plan(ed, p), -1);
  EXPECT_EQ(graph_steps(), 0u);
}

TEST_F(RingBuilder, SizeIsCheckedFirst) {
  for (int size : {2, 13}) {
    EXPECT_EQ(build_free_ring_plan({0, 0}, size, false, 1.0f).error, "ring size must be 3-12");
    // Neither atom 9 nor bond 9 exists, yet the size error is the one reported, so the size is
    // tested before the id is looked up.
    EXPECT_EQ(build_spiro_ring_plan(g(), 9, size, false, 1.0f).error, "ring size must be 3-12");
    EXPECT_EQ(build_fused_ring_plan(g(), 9, size, false).error, "ring size must be 3-12");
  }
  EXPECT_EQ(build_spiro_ring_plan(g(), 9, 6, false, 1.0f).error, "no such atom");
  EXPECT_EQ(build_fused_ring_plan(g(), 9, 6, false).error, "no such bond");
  add(6, 0, 0);
  // The ends differ by only 0.0005, too short to give the new ring a usable direction and side
  // length.
  add(6, 0.0005f, 0);
  g().add_bond(0, 1);
  const RingPlan p = build_fused_ring_plan(g(), 0, 6, false);
  EXPECT_EQ(p.error, "degenerate bond");
  EXPECT_FALSE(commit_ring_plan(ed, p));
  EXPECT_EQ(graph_steps(), 0u);
}

TEST_F(RingBuilder, FreeHexagonVertices) {
  const RingPlan p = build_free_ring_plan({0, 0}, 6, false, 1.0f);
  ASSERT_EQ(p.points.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    // The first vertex is at -90 degrees, (0, -1), and the others follow in steps of 60. In a
    // hexagon the radius equals the bond length, hence the plain cosine and sine.
    const double t = (-90.0 + 60.0 * i) * M_PI / 180.0;
    EXPECT_NEAR(p.points[size_t(i)].x, std::cos(t), 1e-5);
    EXPECT_NEAR(p.points[size_t(i)].y, std::sin(t), 1e-5);
  }
  ASSERT_TRUE(commit_ring_plan(ed, p));
  EXPECT_EQ(g().live_bond_count, 6);
}

TEST_F(RingBuilder, RingOnALoneAtom) {
  add(6, 0, 0);
  const RingPlan p = build_spiro_ring_plan(g(), 0, 6, false, 1.0f);
  ASSERT_EQ(p.points.size(), 5u);
  // The ring centre lies at (0, -1), one radius from the atom along the direction a lone atom
  // gives a new bond. Seen from there the atom is at 90 degrees, and the five new ones follow from
  // 150 round to 30.
  const double expected[5] = {150, 210, 270, 330, 30};
  for (int i = 0; i < 5; ++i) {
    const double t = expected[i] * M_PI / 180.0;
    EXPECT_NEAR(p.points[size_t(i)].x, std::cos(t), 1e-5);
    EXPECT_NEAR(p.points[size_t(i)].y, -1 + std::sin(t), 1e-5);
  }
}

TEST_F(RingBuilder, FusedRingTakesTheFreeSide) {
  add(6, 0, 0);
  add(6, 1, 0);
  g().add_bond(0, 1);
  RingPlan p = build_fused_ring_plan(g(), 0, 6, false);
  ASSERT_EQ(p.points.size(), 4u);
  float cx = 0, cy = 0;
  for (const VecPt& q : p.points) {
    cx += q.x / 6;
    cy += q.y / 6;
  }
  // The centre is the mean of six vertices, but the plan holds only the four new ones. The bond's
  // ends (0, 0) and (1, 0) add 1/6 to x and nothing to y.
  cx += 1.0f / 6;
  EXPECT_NEAR(cx, 0.5f, 1e-5);
  EXPECT_NEAR(cy, 0.8660254f, 1e-5);
  // The first new atom neighbours atom1 (0, 0), the last one atom2 (1, 0).
  EXPECT_NEAR(std::hypot(p.points.front().x, p.points.front().y), 1.0f, 1e-5);
  EXPECT_NEAR(std::hypot(p.points.back().x - 1, p.points.back().y), 1.0f, 1e-5);

  // This loose atom lies where the far edge of the upper ring would be, at y = 1.73, so the ring
  // goes to the other side and its centre changes sign.
  add(6, 0.5f, 1.7f);
  p = build_fused_ring_plan(g(), 0, 6, false);
  cy = 0;
  for (const VecPt& q : p.points) cy += q.y / 6;
  EXPECT_NEAR(cy, -0.8660254f, 1e-5);
}

TEST_F(RingBuilder, AromaticRingFusedOnBenzeneNeedsNoRepair) {
  load("c1ccccc1");
  ASSERT_TRUE(fuse_ring_on_bond(ed, 0, 6, true));
  EXPECT_EQ(g().live_atom_count, 10);
  for (int32_t a : g().atom_slots()) EXPECT_TRUE(g().atoms[size_t(a)].aromatic);
  for (int32_t a : g().atom_slots()) EXPECT_LE(g().neighbors(a).size(), 3u);
  EXPECT_EQ(graph_steps(), 1u);
}

TEST_F(RingBuilder, AromaticRingThroughABenzeneAtomRewritesItsKekuleForm) {
  load("c1ccccc1");
  const int32_t spiro = 0;
  ASSERT_TRUE(add_ring_at_atom(ed, spiro, 6, true));
  // Two ring bonds on top of the two it had leave the carbon only single bonds, so it can no
  // longer be aromatic.
  EXPECT_EQ(g().neighbors(spiro).size(), 4u);
  EXPECT_FALSE(g().atoms[size_t(spiro)].aromatic);
  // The old benzene ring keeps alternating orders written before the change.
  int doubles = 0;
  for (int32_t b : g().bond_slots())
    if (g().bonds[size_t(b)].order == 2) ++doubles;
  // The spiro carbon cannot hold a double bond, and the other five atoms of the old ring have room
  // for two. The loop also counts the new ring's bonds, hence a lower bound.
  EXPECT_GE(doubles, 2);
}

TEST_F(RingBuilder, AnchorHydrogenCountsFallByTheAddedBonds) {
  MoleculeGraph m;
  m.add_atom(7, 0, 0, 0, 2, 0, false, 0, 0);
  m.add_atom(6, 0, 0, 0, 3, 0, false, 1, 0);
  m.add_bond(0, 1);
  set_graph(m);
  ASSERT_TRUE(fuse_ring_on_bond(ed, 0, 5, false));
  // Fusing adds one bond to each end of the shared bond, so 2 becomes 1 and 3 becomes 2.
  EXPECT_EQ(g().atoms[0].explicit_h, 1);
  EXPECT_EQ(g().atoms[1].explicit_h, 2);
  forget_history();
  ASSERT_TRUE(add_ring_at_atom(ed, 0, 3, false));
  // A ring through one atom adds two bonds to it, more than the single hydrogen left, so the count
  // becomes automatic instead of negative.
  EXPECT_EQ(g().atoms[0].explicit_h, -1);
}

}  // namespace
}  // namespace quorvane::testing
