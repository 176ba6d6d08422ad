#include <gtest/gtest.h>

#include <cmath>

#include "gui/glide_frame.h"
#include "gui/tools/snap_guides.h"
#include "support/test_app.h"

using namespace quorvane;

TEST(GlideFrame, EasingAndPositions) {
  EXPECT_FLOAT_EQ(ease_out_cubic(0.5f), 0.875f);
  EXPECT_EQ(ease_out_cubic(-1), 0);
  EXPECT_EQ(ease_out_cubic(3), 1);
  qvtest::TestApp app;
  MoleculeGraph& g = app.editor.graph;
  g.add_atom(6, 0, 0, 0, -1, 0, false, 1, 0, 0);  // a and b have swapped places
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0, 0);
  g.add_atom(8, 0, 0, 0, -1, 0, false, 5, 5, 0);  // unbonded
  g.add_bond(0, 1);
  GlidePlan swap{{0, 1}, {{0, 0}, {1, 0}}, {{1, 0}, {0, 0}}, 0};
  std::vector<VecPt> out;
  EXPECT_TRUE(glide_frame_positions(swap, app, 0, out));
  EXPECT_EQ(out[0].x, 0);
  EXPECT_TRUE(glide_frame_positions(swap, app, 1, out));
  EXPECT_EQ(out[0].x, 1);
  EXPECT_FALSE(glide_frame_positions(swap, app, 0.5f, out));  // the bond would collapse
  GlidePlan lone{{2}, {{0, 0}}, {{5, 5}}, 0};
  EXPECT_TRUE(glide_frame_positions(lone, app, 0.3f, out));
  EXPECT_FLOAT_EQ(out[0].x, 1.5f);
}

TEST(SnapGuides, EdgesAndCentres) {
  const SnapBox moving{0, 0, 10, 10};
  SnapResult r = snap_moving_box(moving, {}, 3, 4, 6);
  EXPECT_EQ(r.dx, 3);
  EXPECT_TRUE(r.guides.empty());
  r = snap_moving_box(moving, {{50, 50, 60, 60}}, 3, 4, 0);
  EXPECT_EQ(r.dy, 4);
  // Left edge 2 from another box's left edge (far away in y, so y does not snap).
  r = snap_moving_box(moving, {{22, 100, 60, 120}}, 20, 0, 6);
  EXPECT_FLOAT_EQ(r.dx, 22);
  EXPECT_FLOAT_EQ(r.dy, 0);
  ASSERT_EQ(r.guides.size(), 1u);
  EXPECT_TRUE(r.guides[0].vertical);
  EXPECT_FLOAT_EQ(r.guides[0].position, 22);
  EXPECT_FLOAT_EQ(r.guides[0].from, 0 - 8);
  EXPECT_FLOAT_EQ(r.guides[0].to, 120 + 8);
  // Centre 3 from a line (weight 2.1) beats an edge 2.2 from another (2.2).
  const AxisSnap s = snap_axis({0, 0, 20, 20}, {{13, 40, 13, 50}, {22.2f, 60, 22.2f, 70}}, 0, 6);
  EXPECT_TRUE(s.found);
  EXPECT_FLOAT_EQ(s.delta, 3);
  EXPECT_FLOAT_EQ(s.weight, 2.1f);
  // x and y snap independently, to different objects.
  r = snap_moving_box(moving, {{1, 100, 3, 110}, {100, 1.5f, 110, 2}}, 0, 0, 6);
  EXPECT_FLOAT_EQ(r.dx, 1);
  EXPECT_FLOAT_EQ(r.dy, 1.5f);
  EXPECT_EQ(r.guides.size(), 2u);
}

TEST(SnapGuides, EqualGaps) {
  // Three boxes in a row, 10 apart; a fourth dragged near the end of the row.
  const std::vector<SnapBox> row = {{0, 0, 10, 10}, {20, 0, 30, 10}, {40, 0, 50, 10}};
  ASSERT_EQ(box_gaps(row, 0).size(), 2u);
  EXPECT_FLOAT_EQ(box_gaps(row, 0)[0].middle, 5);
  const SnapBox moving{0, 0, 10, 10};
  SnapResult r = snap_moving_box(moving, row, 61.5f, 0.5f, 6);
  EXPECT_FLOAT_EQ(r.dx, 60);
  EXPECT_FLOAT_EQ(r.dy, 0);  // the tops line up as well
  int markers = 0;
  for (const SnapGuide& g : r.guides)
    if (g.gap_marker) {
      EXPECT_FALSE(g.vertical);
      ++markers;
    }
  EXPECT_EQ(markers, 3);  // the new spacing and the two equal ones
  EXPECT_EQ(r.guides.size(), 4u);
  // Another object in the space the box would move into blocks the gap snap.
  std::vector<SnapBox> blocked = row;
  blocked.push_back({52, 2, 58, 8});
  const AxisSnap s = snap_axis({61.5f, 0, 71.5f, 10}, blocked, 0, 6);
  EXPECT_TRUE(s.found);
  EXPECT_FALSE(s.gap && s.box == 2 && s.gap_size == 10);
}
