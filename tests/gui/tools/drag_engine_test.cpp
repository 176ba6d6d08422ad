#include "gui/canvas/canvas_painting.h"
#include "gui/tools/drag_engine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_app.h"

using namespace quorvane;

namespace {

constexpr float kDeg = 3.14159265f / 180;

// Two molecules: a pair 0-1 at the left and a pair 2-3 at the right, in a view of
// 40 px per bond length.
void two_pairs(qvtest::TestApp& app) {
  MoleculeGraph& g = app.editor.graph;
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 1, 0);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 4, 0.5f);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 5, 0.5f);
  g.add_bond(0, 1, 1);
  g.add_bond(2, 3, 1);
  app.view.graph_scale = 40;
  app.view.graph_offset = {100, 100};
  app.view.canvas_origin = {0, 0};
  app.view.view_zoom = 2;
}

}  // namespace

TEST(DragEngine, AnglesSnapToFifteenDegreeSteps) {
  struct Case {
    float degrees, snapped;
  };
  for (const Case& c : {Case{7, 0}, Case{8, 15}, Case{-7.4f, 0}, Case{-8, -15}, Case{97, 90}, Case{179, 180}}) {
    SCOPED_TRACE(c.degrees);
    EXPECT_NEAR(round_angle_15(c.degrees * kDeg), c.snapped * kDeg, 1e-5);
  }
  float x = 3 + 2 * std::cos(20 * kDeg), y = 1 + 2 * std::sin(20 * kDeg);
  snap_angle_15(3, 1, x, y);
  EXPECT_NEAR(std::atan2(y - 1, x - 3), 15 * kDeg, 1e-5);
  EXPECT_NEAR(std::hypot(x - 3, y - 1), 2, 1e-5);  // the length is kept
  float nx = 3.03f, ny = 1.04f;
  snap_angle_15(3, 1, nx, ny);  // closer than 0.1: unchanged
  EXPECT_FLOAT_EQ(nx, 3.03f);
  EXPECT_FLOAT_EQ(ny, 1.04f);
}

TEST(DragEngine, ADraggedAtomEndsOneBondFromItsNearestNeighbour) {
  qvtest::TestApp app;
  two_pairs(app);
  app.settings.fixed_bonds = true;
  float x = 0.4f, y = 0.9f;  // atom 1 dragged up from its neighbour 0
  snap_dragged_atom(app, 1, x, y);
  EXPECT_NEAR(std::hypot(x, y), 1, 1e-5);
  const float a = std::atan2(y, x) / (15 * kDeg);
  EXPECT_NEAR(a, std::round(a), 1e-4);
  // No neighbour, or fixed bonds off: the atom follows the mouse.
  app.editor.graph.add_atom(6, 0, 0, 0, -1, 0, false, 9, 9);
  float fx = 9.3f, fy = 8.2f;
  snap_dragged_atom(app, 4, fx, fy);
  EXPECT_FLOAT_EQ(fx, 9.3f);
  app.settings.fixed_bonds = false;
  float gx = 0.4f, gy = 0.9f;
  snap_dragged_atom(app, 1, gx, gy);
  EXPECT_FLOAT_EQ(gy, 0.9f);
}

TEST(DragEngine, WithoutAutoAlignTheDeltaIsTheMouseMovementSinceTheLastCall) {
  qvtest::TestApp app;
  two_pairs(app);
  app.settings.auto_align = false;
  start_align_guides(app, 100, 100, -1);
  const VecPt a = drag_delta_with_guides(app, 103, 98, false);
  const VecPt b = drag_delta_with_guides(app, 110, 101, false);
  EXPECT_FLOAT_EQ(a.x, 3);
  EXPECT_FLOAT_EQ(a.y, -2);
  EXPECT_FLOAT_EQ(b.x, 7);
  EXPECT_FLOAT_EQ(b.y, 3);
  EXPECT_TRUE(drag_guides(app).align_guides.empty());
}

TEST(DragEngine, AWholeMoleculeAlignsWithTheOtherAndAPartlyMovedOneHasNoGuides) {
  qvtest::TestApp app;
  two_pairs(app);
  app.settings.auto_align = true;
  app.selection.atoms.insert(0);
  app.selection.atoms.insert(1);
  start_align_guides(app, 100, 100, -1);
  ASSERT_TRUE(drag_guides(app).guides_ready);
  ASSERT_EQ(drag_guides(app).guide_targets.size(), 1u);  // the right pair, not the dragged one
  EXPECT_FLOAT_EQ(drag_guides(app).guide_targets[0][1], 120);
  // The left pair sits at y 100, the right at 120: a drag down by 18 px snaps to 20
  // (tolerance 3 px at zoom 2) and shows a guide.
  const VecPt d = drag_delta_with_guides(app, 100, 118, false);
  EXPECT_FLOAT_EQ(d.y, 20);
  EXPECT_FALSE(drag_guides(app).align_guides.empty());
  // Alt (no guides) gives the plain movement back.
  const VecPt plain = drag_delta_with_guides(app, 100, 118, true);
  EXPECT_FLOAT_EQ(plain.y, -2);

  qvtest::TestApp part;
  two_pairs(part);
  part.settings.auto_align = true;
  part.selection.atoms.insert(0);
  start_align_guides(part, 100, 100, -1);
  EXPECT_FALSE(drag_guides(part).guides_ready);
  EXPECT_TRUE(drag_guides(part).guide_targets.empty());
}
