/*
 * Checks that cleaning up replaces a drawing with a regular layout while keeping its place, its
 * handedness and its stored stereo. Each cleanup test loads a SMILES, disturbs or marks the
 * coordinates, calls clean_up_structure() through ed and compares with positions saved before. A
 * null selection means the whole structure; otherwise the molecules that hold the picked atoms are
 * redone. The last test covers fit_rigid_2d(), which finds the rotation, with or without a mirror,
 * that best lays one point set on another.
 */
#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "edit/atom_geometry.h"
#include "edit/edit_fixture.h"
#include "chem/stereo_recheck.h"
#include "edit/structure_cleanup.h"
#include "support/graph_builder.h"

namespace quorvane::testing {
namespace {

class Cleanup : public EditTest {
 protected:
  // Lists live atoms in slot order. The tests index the result by atom number, which works only
  // while the graph has no deleted slots, as just after load().
  std::vector<VecPt> positions() {
    std::vector<VecPt> out;
    for (int32_t a : g().atom_slots()) out.push_back({g().atoms[size_t(a)].x, g().atoms[size_t(a)].y});
    return out;
  }
};

TEST_F(Cleanup, MirroredDrawingComesBackMirrored) {
  load("C[C@H](O)CC1CCNC1");
  int32_t centre = -1;
  for (int32_t a : g().atom_slots())
    if (g().atoms[size_t(a)].chirality != 0) centre = a;
  ASSERT_GE(centre, 0);
  // The chemist's drawing: the mirror image of the layout (its stored parity
  // mirrored too), shifted.
  std::vector<int32_t> all;
  for (int32_t a : g().atom_slots()) all.push_back(a);
  flip_atoms(ed, all, true, false);
  translate_atoms(ed, all, 10, 3, false);
  // Read after the flip, because flipping the atoms also mirrors the stored parity; this is the
  // value the cleanup has to preserve.
  const uint8_t parity = g().atoms[size_t(centre)].chirality;
  // Drops the steps of the flip and the move, so the final count of 1 belongs to the cleanup.
  forget_history();
  const std::vector<VecPt> drawn = positions();
  clean_up_structure(ed, nullptr);
  for (size_t i = 0; i < drawn.size(); ++i) {
    // The drawing was itself a clean layout, only mirrored and moved, so a correct fit gives it
    // back almost exactly. A fit by rotation alone could not.
    EXPECT_NEAR(g().atoms[i].x, drawn[i].x, 0.02f) << i;
    EXPECT_NEAR(g().atoms[i].y, drawn[i].y, 0.02f) << i;
  }
  EXPECT_EQ(g().atoms[size_t(centre)].chirality, parity);
  EXPECT_TRUE(preview_stereo_recheck(g()).empty());
  // The recheck may alter the graph it is given, so it runs on a copy; 0 means the wedges already
  // agree with the stored parity.
  MoleculeGraph copy = g().copy_structure();
  EXPECT_EQ(recheck_stereo(copy, nullptr), 0);
  EXPECT_EQ(graph_steps(), 1u);
}

TEST_F(Cleanup, OnlyTheSelectedMoleculeMovesAndHydrogenBondsJoin) {
  load("CCO.CCN");
  int32_t o = -1, n = -1;
  for (int32_t a : g().atom_slots()) {
    if (g().atoms[size_t(a)].elem == 8) o = a;
    if (g().atoms[size_t(a)].elem == 7) n = a;
  }
  for (int32_t a : g().atom_slots()) {
    // Only odd-numbered atoms shift, which bends the bonds instead of moving the molecule as a
    // whole and leaves the cleanup something to correct.
    g().atoms[size_t(a)].x += 0.3f * float(a % 2);  // a messy drawing
  }
  const std::vector<VecPt> before = positions();
  std::vector<int32_t> pick{o};
  clean_up_structure(ed, &pick);
  // The amine is untouched.
  std::vector<int32_t> amine{n};
  for (int32_t m : g().neighbors(n)) amine.push_back(m);
  // amine[1] is the carbon next to N, so this adds the far carbon and N a second time; the repeat
  // does no harm in the loops below.
  for (int32_t m : g().neighbors(amine[1])) amine.push_back(m);
  for (int32_t a : amine) {
    // Exact comparison is intended: atoms outside the picked molecule must not be rewritten at
    // all.
    EXPECT_EQ(g().atoms[size_t(a)].x, before[size_t(a)].x);
    EXPECT_EQ(g().atoms[size_t(a)].y, before[size_t(a)].y);
  }
  EXPECT_NE(g().atoms[size_t(o)].x, before[size_t(o)].x);

  // Joined by a hydrogen bond: one component, so the amine moves as well.
  g().add_bond(o, n, 0, BT_HYDROGEN);
  // A new baseline, taken after the first cleanup, so that only movement from the second one
  // counts.
  const std::vector<VecPt> joined = positions();
  next_frame();
  clean_up_structure(ed, &pick);
  bool moved = false;
  for (int32_t a : amine)
    moved = moved || g().atoms[size_t(a)].x != joined[size_t(a)].x || g().atoms[size_t(a)].y != joined[size_t(a)].y;
  EXPECT_TRUE(moved);
}

TEST_F(Cleanup, DepthGoesToTheDrawingPlane) {
  load("CCO");
  g().atoms[0].z = 2.5f;
  g().atoms[1].z = NAN;
  clean_up_structure(ed, nullptr);
  EXPECT_EQ(g().atoms[0].z, 0.0f);
  // Cleanup brings a real depth to 0 but leaves NaN, an unset depth, as it is. Flattening differs,
  // turning NaN into 0 too.
  EXPECT_TRUE(std::isnan(g().atoms[1].z));
  // Nothing to clean: no undo step.
  std::vector<int32_t> dead{99};
  const size_t steps = graph_steps();
  next_frame();
  clean_up_structure(ed, &dead);
  EXPECT_EQ(graph_steps(), steps);
}

TEST_F(Cleanup, AngularMethylContinuesTheFusionBond) {
  load("CC12CCCCC1CCCC2");
  clean_up_structure(ed, nullptr);
  int32_t methyl = -1, k = -1;
  for (int32_t a : g().atom_slots())
    if (g().neighbors(a).size() == 1) methyl = a;
  // The methyl is the only atom with one neighbour; k is the ring carbon it sits on, and the other
  // fusion carbon is the neighbour of k with three neighbours of its own.
  k = g().neighbors(methyl)[0];
  int32_t fusion = -1;
  for (int32_t n : g().neighbors(k))
    if (n != methyl && g().neighbors(n).size() == 3) fusion = n;
  ASSERT_GE(fusion, 0);
  const float lm = distance(g(), k, methyl), lf = distance(g(), k, fusion);
  const float ux = (g().atoms[size_t(methyl)].x - g().atoms[size_t(k)].x) / lm;
  const float uy = (g().atoms[size_t(methyl)].y - g().atoms[size_t(k)].y) / lm;
  const float fx = (g().atoms[size_t(k)].x - g().atoms[size_t(fusion)].x) / lf;
  const float fy = (g().atoms[size_t(k)].y - g().atoms[size_t(fusion)].y) / lf;
  // The product of the two unit vectors is the cosine of the angle between them; above 0.98 means
  // the methyl is within about 11 degrees of the straight extension of the fusion bond.
  EXPECT_GT(ux * fx + uy * fy, 0.98f);
  EXPECT_NEAR(lm, 1.0f, 0.05f);
}

TEST_F(Cleanup, TheCleanedStructureStaysWhereItWas) {
  load("CCCO");
  for (int32_t a : g().atom_slots()) g().atoms[size_t(a)].x += 50;
  clean_up_structure(ed, nullptr);
  float cx = 0;
  for (int32_t a : g().atom_slots()) cx += g().atoms[size_t(a)].x;
  // The mean x of the four atoms must stay near 50; a fresh layout left around the origin would
  // give a value near 0.
  EXPECT_GT(cx / 4, 45);
}

TEST_F(Cleanup, FlattenOnlyWhenSomethingHasDepth) {
  load("CCO");
  for (int32_t a : g().atom_slots()) g().atoms[size_t(a)].z = 0;
  flatten_structure(ed);
  EXPECT_EQ(graph_steps(), 0u);
  g().atoms[0].z = 1.0f;
  g().atoms[1].z = NAN;
  flatten_structure(ed);
  EXPECT_EQ(graph_steps(), 1u);
  for (int32_t a : g().atom_slots()) EXPECT_EQ(g().atoms[size_t(a)].z, 0.0f);
}

TEST(RigidFit, RecoversARotationAndPrefersNoMirrorOnTies) {
  // Without points there is nothing to fit, and the result is the identity.
  const RigidFit identity = fit_rigid_2d({}, {});
  EXPECT_FALSE(identity.mirrored);
  EXPECT_EQ(identity.cos, 1.0f);
  const std::vector<VecPt> a{{0, 0}, {1, 0}, {1, 2}};
  std::vector<VecPt> b;
  // Each point (x, y) goes to (-y, x) before the shift by (5, 1), a quarter turn with cosine 0 and
  // sine 1.
  for (const VecPt& p : a) b.push_back({-p.y + 5, p.x + 1});  // 90 degrees, then shifted
  RigidFit t = fit_rigid_2d(a, b);
  EXPECT_FALSE(t.mirrored);
  EXPECT_NEAR(t.cos, 0, 1e-5);
  EXPECT_NEAR(t.sin, 1, 1e-5);
  std::vector<VecPt> m;
  // The three points form a triangle with unequal sides, so no rotation can match its mirror image
  // and the fit has to report one.
  for (const VecPt& p : a) m.push_back({-p.x, p.y});
  t = fit_rigid_2d(a, m);
  EXPECT_TRUE(t.mirrored);
  // A symmetric shape fits both ways equally: the plain fit stays.
  const std::vector<VecPt> line{{0, 0}, {1, 0}, {2, 0}};
  EXPECT_FALSE(fit_rigid_2d(line, line).mirrored);
}

}  // namespace
}  // namespace quorvane::testing
