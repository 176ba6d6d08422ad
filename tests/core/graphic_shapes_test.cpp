/*
 * Checks how a PlacedGraphic turns into points: lines, rectangles, ellipses and arcs are sampled
 * by local_outline in local coordinates and placed by outline_on_sheet. Exact point counts are
 * asserted, so changing the sampling density means changing these numbers too. The remaining
 * checks cover flatten, which replaces a tilt or an arc box with plain size and rotation.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cmath>

#include "core/document_records.h"

namespace quorvane {
namespace {

PlacedGraphic graphic(uint8_t kind, float x, float y, float w, float h) {
  PlacedGraphic g;
  g.kind = kind;
  g.x = x;
  g.y = y;
  g.w = w;
  g.h = h;
  return g;
}

size_t outline_size(const PlacedGraphic& g) {
  std::vector<VecPt> pts;
  bool closed;
  g.local_outline(pts, closed);
  return pts.size();
}

TEST(GraphicShapes, LineAndBulge) {
  PlacedGraphic line = graphic(GRAPHIC_LINE, 0, 0, 10, 0);
  EXPECT_EQ(outline_size(line), 2u);
  EXPECT_FALSE(line.is_transformed());
  line.bulge = 0.5f;
  std::vector<VecPt> pts;
  bool closed;
  line.local_outline(pts, closed);
  ASSERT_EQ(pts.size(), 49u);
  EXPECT_FALSE(closed);
  // The curve has 48 steps, so index 24 is its midpoint, where the bow is greatest.
  EXPECT_NEAR(pts[24].y, -0.5f * 10 / 2, 1e-4);  // bulge x length / 2 on the side of (dy, -dx)
  EXPECT_TRUE(line.is_transformed());
}

TEST(GraphicShapes, RoundedRectangles) {
  PlacedGraphic r = graphic(GRAPHIC_RECT, 0, 0, 20, 10);
  std::vector<VecPt> pts;
  bool closed;
  r.local_outline(pts, closed);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_FLOAT_EQ(pts[0].x, -10);  // top left first
  EXPECT_FLOAT_EQ(pts[0].y, -5);
  r.gflags = GFLAG_ROUNDED;
  r.corner = 2;
  EXPECT_EQ(outline_size(r), 196u);
  r.bulge = 0.1f;
  EXPECT_EQ(outline_size(r), 288u);
  pts.clear();
  rounded_rect_outline(5, 5, 100, 1, pts);
  EXPECT_EQ(pts.size(), 192u);  // a square with a huge radius is a circle
  PlacedGraphic bowed = graphic(GRAPHIC_RECT, 0, 0, 20, 10);
  bowed.bulge = 1;
  bowed.local_outline(pts, closed);
  float top = 0;
  for (const VecPt& p : pts) top = std::min(top, p.y);
  // y grows downward, so the top is the smallest y: the edge at -5 bows outward by another 2.5.
  EXPECT_NEAR(top, -5 - 2.5f, 1e-4);
}

TEST(GraphicShapes, EllipsesAndArcs) {
  PlacedGraphic e = graphic(GRAPHIC_ELLIPSE, 0, 0, 10, 10);
  e.bulge = -1;
  std::vector<VecPt> pts;
  bool closed;
  e.local_outline(pts, closed);
  ASSERT_EQ(pts.size(), 192u);
  // Index 24 of 192 is one eighth of a turn. On the diamond x + y = 5 there, whereas a circle of
  // radius 5 would give about 7.07.
  EXPECT_NEAR(pts[24].x + pts[24].y, 5, 1e-4);  // on the diamond's edge
  PlacedGraphic e5 = e;
  e5.bulge = 5;
  std::vector<VecPt> p5, p1;
  e5.local_outline(p5, closed);
  e.bulge = 1;
  e.local_outline(p1, closed);
  // A bulge of 5 gives the same point as 1, so larger values have no further effect here.
  EXPECT_FLOAT_EQ(p5[24].x, p1[24].x);

  PlacedGraphic arc = graphic(GRAPHIC_ARC, 0, 0, 10, 0);
  EXPECT_EQ(outline_size(arc), 145u);  // three quarters of 192, plus one
  arc.sweep = 0.01f;
  // Even a tiny sweep gets 8 steps, hence 9 points.
  EXPECT_EQ(outline_size(arc), 9u);
  // A damaged document's sweep never asks for more than one full turn of points.
  for (float bad : {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
    arc.sweep = bad;
    // 193 is a full turn of 192 steps plus the end point. Infinity and NaN need handling before
    // any conversion to an integer count, which C++ leaves undefined for them.
    EXPECT_LE(outline_size(arc), 193u) << bad;
  }
  arc.sweep = 0;
  arc.rot = 0.5f;
  arc.to_arc_box();
  EXPECT_FLOAT_EQ(arc.x, 0);
  // The span from (0, 0) to (10, 0) is the diameter, so the box is the 10 by 10 square around (5,
  // 0). The rotation moves into arcstart, and flatten moves it back.
  EXPECT_FLOAT_EQ(arc.y, -5);
  EXPECT_FLOAT_EQ(arc.w, 10);
  EXPECT_FLOAT_EQ(arc.h, 10);
  EXPECT_FLOAT_EQ(arc.arcstart, 0.5f);
  EXPECT_FLOAT_EQ(arc.rot, 0);
  EXPECT_TRUE(arc.is_transformed());
  EXPECT_TRUE(arc.flatten());
  EXPECT_FALSE(arc.arcbox);
  EXPECT_FLOAT_EQ(arc.rot, 0.5f);
}

TEST(GraphicShapes, TiltAndFlatten) {
  PlacedGraphic g = graphic(GRAPHIC_ELLIPSE, 0, 0, 10, 10);
  // A zero quaternion describes no rotation and must read as untilted, as must one within rounding
  // error of the identity.
  g.q = {0, 0, 0, 0};
  EXPECT_FALSE(g.has_tilt());
  g.q = {1, 1e-7f, 0, 0};
  EXPECT_FALSE(g.has_tilt());
  g.rotate_orientation(0.6f, 0, 0);  // about y: the circle looks like an ellipse
  EXPECT_TRUE(g.is_transformed());
  std::vector<VecPt> sheet;
  bool closed;
  // Measured before flatten, which rewrites the graphic. The tilt narrows the width to about 10 *
  // cos(0.6) = 8.25.
  g.outline_on_sheet(sheet, closed);
  float min_x = 1e9f, max_x = -1e9f;
  for (const VecPt& p : sheet) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
  }
  EXPECT_TRUE(g.flatten());
  EXPECT_FALSE(g.has_tilt());
  // Taking max and min leaves open which of w and h ends up as the long axis.
  EXPECT_NEAR(std::max(g.w, g.h), 10, 1e-3);
  EXPECT_NEAR(std::min(g.w, g.h), max_x - min_x, 1e-3);
  PlacedGraphic squircle = graphic(GRAPHIC_ELLIPSE, 0, 0, 10, 10);
  squircle.bulge = 1;
  EXPECT_FALSE(squircle.flatten());
  // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse; the checked entries are those of
  // the identity.
  const Mat2 inv = invert_mat2({1, 2, 2, 4});
  EXPECT_FLOAT_EQ(inv.m00, 1);
  EXPECT_FLOAT_EQ(inv.m01, 0);
  EXPECT_FLOAT_EQ(superellipse_exponent(1), 4);
}

}  // namespace
}  // namespace quorvane
