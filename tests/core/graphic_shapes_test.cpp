#include <gtest/gtest.h>

#include <cmath>

#include "core/document_records.h"

using namespace quorvane;

namespace {

PlacedGraphic shape(uint8_t kind, float x, float y, float w, float h) {
  PlacedGraphic g;
  g.kind = kind;
  g.x = x, g.y = y, g.w = w, g.h = h;
  return g;
}

std::vector<VecPt> outline(const PlacedGraphic& g, bool* closed = nullptr) {
  std::vector<VecPt> pts;
  bool c = false;
  g.local_outline(pts, c);
  if (closed) *closed = c;
  return pts;
}

}  // namespace

TEST(GraphicShapes, LineOutlines) {
  PlacedGraphic g = shape(GK_LINE, 0, 0, 10, 0);
  EXPECT_EQ(outline(g).size(), 2u);
  g.bulge = 0.5f;
  const auto pts = outline(g);
  ASSERT_EQ(pts.size(), 49u);
  // The middle lies bulge * length / 2 from the chord's midpoint, on the (dy, -dx) side.
  EXPECT_NEAR(pts[24].x, 0, 1e-5);
  EXPECT_NEAR(pts[24].y, -2.5, 1e-5);
}

TEST(GraphicShapes, RoundedRectanglePointCounts) {
  struct Case {
    float hw, hh, r;
    int steps;
    size_t points;
  };
  for (const Case& c : {Case{10, 5, 2, 1, 196}, Case{10, 5, 2, 24, 288}, Case{5, 5, 50, 1, 192},
                        Case{10, 5, 0, 1, 4}}) {
    std::vector<VecPt> pts;
    rounded_rect_outline(c.hw, c.hh, c.r, c.steps, pts);
    EXPECT_EQ(pts.size(), c.points) << c.hw << " " << c.r << " " << c.steps;
  }
  std::vector<VecPt> square;
  rounded_rect_outline(10, 5, 0, 1, square);
  EXPECT_EQ(square[0].x, -10);  // top left first
  EXPECT_EQ(square[0].y, -5);
}

TEST(GraphicShapes, BowedRectAndEllipse) {
  PlacedGraphic r = shape(GK_RECT, 0, 0, 20, 10);
  r.bulge = 1;
  float x0, y0, x1, y1;
  ASSERT_TRUE(r.outline_bounds(x0, y0, x1, y1));
  EXPECT_NEAR(y0, -7.5, 1e-4);  // the middle of each side moves out by 2.5
  EXPECT_NEAR(x1, 12.5, 1e-4);
  PlacedGraphic e = shape(GK_ELLIPSE, 0, 0, 20, 10);
  e.bulge = -1;
  bool closed = false;
  const auto diamond = outline(e, &closed);
  ASSERT_EQ(diamond.size(), 192u);
  EXPECT_TRUE(closed);
  EXPECT_NEAR(diamond[24].x + diamond[24].y * 2, 10, 1e-3);  // on the edge |u|/10 + |v|/5 = 1
  e.bulge = 5;
  PlacedGraphic squircle = e;
  squircle.bulge = 1;
  EXPECT_EQ(outline(e)[10].x, outline(squircle)[10].x);
  EXPECT_FLOAT_EQ(superellipse_exponent(1), 4);
}

TEST(GraphicShapes, Arcs) {
  PlacedGraphic a = shape(GK_ARC, 0, 0, 10, 0);
  bool closed = true;
  EXPECT_EQ(outline(a, &closed).size(), 145u);  // sweep 0 is three quarters: 144 steps
  EXPECT_FALSE(closed);
  a.sweep = 0.01f;
  EXPECT_EQ(outline(a).size(), 9u);
  a.sweep = 1e30f;  // a damaged value stays bounded
  EXPECT_LE(outline(a).size(), 100001u);

  PlacedGraphic b = shape(GK_ARC, 0, 0, 10, 0);
  b.rot = 0.5f;
  b.to_arc_box();
  EXPECT_TRUE(b.arcbox);
  EXPECT_FLOAT_EQ(b.x, 0);
  EXPECT_FLOAT_EQ(b.y, -5);
  EXPECT_FLOAT_EQ(b.w, 10);
  EXPECT_FLOAT_EQ(b.h, 10);
  EXPECT_FLOAT_EQ(b.arcstart, 0.5f);
  EXPECT_FLOAT_EQ(b.rot, 0);
  EXPECT_TRUE(b.is_transformed());
  // Flattening the box-form circle arc gives back an exact vector-form arc.
  EXPECT_TRUE(b.flatten());
  EXPECT_FALSE(b.arcbox);
  EXPECT_NEAR(std::hypot(b.w, b.h) / 2, 5, 1e-4);
  EXPECT_FLOAT_EQ(b.rot, 0.5f);
}

TEST(GraphicShapes, TiltAndFlatten) {
  PlacedGraphic g = shape(GK_ELLIPSE, 0, 0, 10, 10);
  g.q = {0, 0, 0, 0};  // length 0 behaves as the identity
  EXPECT_FALSE(g.has_tilt());
  g.q = {1, 1e-7f, 0, 0};
  EXPECT_FALSE(g.has_tilt());
  g.rotate_orientation(0, 1.0f, 0);  // tilt about x: the circle looks squeezed in y
  EXPECT_TRUE(g.has_tilt());
  const Mat2 m = g.linear_map();
  const float sxx = 25 * (m.m00 * m.m00 + m.m01 * m.m01);
  const float syy = 25 * (m.m10 * m.m10 + m.m11 * m.m11);
  EXPECT_TRUE(g.flatten());
  EXPECT_FALSE(g.has_tilt());
  // Same second moments: major and minor radii squared are the moment extremes.
  EXPECT_NEAR(std::max(sxx, syy), (g.w / 2) * (g.w / 2), 1e-3);
  EXPECT_NEAR(std::min(sxx, syy), (g.h / 2) * (g.h / 2), 1e-3);
  EXPECT_NEAR(g.centre().x, 5, 1e-5);

  PlacedGraphic sq = shape(GK_ELLIPSE, 0, 0, 10, 10);
  sq.bulge = 1;
  sq.rotate_orientation(0, 1.0f, 0);
  EXPECT_FALSE(sq.flatten());
  EXPECT_EQ(sq.bulge, 0);

  const Mat2 identity = invert_mat2({1, 2, 2, 4});
  EXPECT_EQ(identity.m00, 1);
  EXPECT_EQ(identity.m01, 0);
  const Mat2 inv = invert_mat2({2, 0, 0, 4});
  EXPECT_FLOAT_EQ(inv.m11, 0.25f);
  EXPECT_TRUE(outline(shape(GK_PLUS, 0, 0, 1, 1)).empty());
  EXPECT_FALSE(shape(GK_PLUS, 0, 0, 1, 1).is_transformed());
}
