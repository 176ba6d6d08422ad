/*
 * Exercises arrow shapes: the bend of a straight shaft, circular arcs, splines through nodes, and
 * the feet and bar that join several tails. Points are stored as flat x, y float lists, and a
 * spline is one start point followed by three points per cubic piece. Each test builds an arrow,
 * calls one of its shaping methods and reads the resulting coordinates back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/document_records.h"

using quorvane::PlacedArrow;
using quorvane::VecPt;

namespace {

PlacedArrow straight(float x1, float y1, float x2, float y2) {
  PlacedArrow a;
  a.x1 = x1, a.y1 = y1, a.x2 = x2, a.y2 = y2;
  a.cx = 0.5f * (x1 + x2), a.cy = 0.5f * (y1 + y2);
  return a;
}

// The cubic piece i of a spline at parameter t.
VecPt bezier_at(const std::vector<float>& s, int i, float t) {
  // Neighbouring pieces share an end point, so the step is six floats while eight are read; p[6]
  // and p[7] are the start of piece i + 1, or the end of the whole spline.
  const float* p = s.data() + 6 * i;
  const float u = 1 - t;
  const float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
  return {b0 * p[0] + b1 * p[2] + b2 * p[4] + b3 * p[6], b0 * p[1] + b1 * p[3] + b2 * p[5] + b3 * p[7]};
}

}  // namespace

TEST(ArrowGeometry, AControlPointWithinATenthOfTheMidpointIsStraight) {
  PlacedArrow a = straight(0, 0, 10, 0);
  a.cy = 0.05f;
  EXPECT_TRUE(a.is_straight());
  a.cy = 0.2f;
  EXPECT_FALSE(a.is_straight());
  // The bend puts the control point on the left normal, scaled by the shaft.
  a.set_bend(0.25f);
  // The bend is measured from the midpoint, so the 0.2 set above is gone: 0.25 times the length 10
  // gives 2.5 off the shaft.
  EXPECT_FLOAT_EQ(a.cx, 5);
  EXPECT_FLOAT_EQ(a.cy, -2.5f);
  // A shaft of no length keeps the control point on it.
  PlacedArrow dot = straight(3, 3, 3, 3);
  dot.set_bend(1);
  EXPECT_FLOAT_EQ(dot.cx, 3);
  EXPECT_FLOAT_EQ(dot.cy, 3);
}

TEST(ArrowGeometry, ArcsAreQuarterTurnPiecesOnTheCircle) {
  const float pi = 3.14159265f;
  struct Case {
    float sweep;
    int pieces;
  };
  // The piece count is the sweep's size in quarter turns, rounded up: 1.5 pi gives 3 whatever its
  // sign. The float pi lies slightly above the real one, and a full turn must still give 4 pieces,
  // not 5.
  for (const Case& c : {Case{pi / 2, 1}, Case{pi, 2}, Case{2 * pi, 4}, Case{0.1f, 1}, Case{-1.5f * pi, 3}}) {
    SCOPED_TRACE(c.sweep);
    PlacedArrow a;
    a.set_arc(2, 3, 5, 0.3f, c.sweep);
    ASSERT_EQ(a.spline.size(), size_t(2 + 6 * c.pieces));
    EXPECT_NEAR(a.x1, 2 + 5 * std::cos(0.3f), 1e-4);
    EXPECT_NEAR(a.y2, 3 + 5 * std::sin(0.3f + c.sweep), 1e-4);
    for (int i = 0; i < c.pieces; ++i)
      for (float t : {0.25f, 0.5f, 0.75f}) {
        const VecPt p = bezier_at(a.spline, i, t);
        // A cubic only approximates a circle. At radius 5 a quarter turn strays by about 0.0014,
        // well inside 0.01; a half turn in one piece would not pass.
        EXPECT_NEAR(std::hypot(p.x - 2, p.y - 3), 5, 0.01) << "piece " << i << " at " << t;
      }
  }
}

TEST(ArrowGeometry, TranslateAndTransformMoveEveryPoint) {
  PlacedArrow a = straight(0, 0, 10, 0);
  a.nodes = {5, 2};
  a.tails = {0, 5, 0, -5};
  a.rebuild_spline();
  a.translate(1, 2);
  EXPECT_FLOAT_EQ(a.x1, 1);
  EXPECT_FLOAT_EQ(a.nodes[1], 4);
  EXPECT_FLOAT_EQ(a.tails[1], 7);
  EXPECT_FLOAT_EQ(a.spline[0], 1);
  // A quarter turn about the start, doubled.
  a.transform(1, 2, 0, 1, 2);
  // The end, at (11, 2) after the translation, lies (10, 0) from the pivot; turned and doubled
  // that is (0, 20), hence (1, 22).
  EXPECT_NEAR(a.x2, 1, 1e-5);
  EXPECT_NEAR(a.y2, 22, 1e-5);
  EXPECT_NEAR(a.tails[0], -9, 1e-5);
  EXPECT_NEAR(a.tails[1], 2, 1e-5);
}

TEST(ArrowGeometry, TheSplineRunsThroughTheEndsAndEveryNode) {
  PlacedArrow a = straight(0, 0, 12, 0);
  a.rebuild_spline();  // no nodes: the spline stays as it was
  EXPECT_TRUE(a.spline.empty());
  a.nodes = {4, 3, 8, -3};
  a.rebuild_spline();
  ASSERT_EQ(a.spline.size(), size_t(2 * (3 * 3 + 1)));
  const float through[][2] = {{0, 0}, {4, 3}, {8, -3}, {12, 0}};
  for (int i = 0; i < 4; ++i) {
    // Points on the curve sit at every sixth float, here 0, 6, 12 and 18; those between are
    // control points.
    EXPECT_FLOAT_EQ(a.spline[size_t(6 * i)], through[i][0]);
    EXPECT_FLOAT_EQ(a.spline[size_t(6 * i + 1)], through[i][1]);
  }
  EXPECT_TRUE(quorvane::catmull_rom_beziers({{1, 1}}).empty());
}

TEST(ArrowGeometry, TailFeetAndTheTailBar) {
  std::vector<std::pair<VecPt, VecPt>> feet;
  float x0, y0, x1, y1;
  PlacedArrow a = straight(0, 0, 10, 0);
  a.tails = {0, 5, 0, -5};
  ASSERT_TRUE(a.tail_feet(feet, x0, y0, x1, y1));
  ASSERT_EQ(feet.size(), 2u);
  EXPECT_NEAR(feet[0].second.y, 5, 1e-5);
  EXPECT_NEAR(std::min(y0, y1), -5, 1e-5);
  EXPECT_NEAR(std::max(y0, y1), 5, 1e-5);
  // Both tails on one side: the bar reaches back to the shaft.
  a.tails = {0, 2, 0, 5};
  ASSERT_TRUE(a.tail_feet(feet, x0, y0, x1, y1));
  EXPECT_NEAR(std::min(y0, y1), 0, 1e-5);
  EXPECT_NEAR(std::max(y0, y1), 5, 1e-5);
  a.tails = {0, 5};
  // A single tail needs no bar, which the false result reports.
  EXPECT_FALSE(a.tail_feet(feet, x0, y0, x1, y1));
}
