#include "depict/arrow_presets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvane {
namespace {

TEST(DefaultArrow, StraightPresetsAndTheFallback) {
  const PlacedArrow a = make_default_arrow(0, 5, 100, 50, 2.5f, 1);
  EXPECT_FLOAT_EQ(a.x1, 92.5f);
  EXPECT_FLOAT_EQ(a.x2, 107.5f);
  EXPECT_FLOAT_EQ(a.y1, 50);
  EXPECT_FLOAT_EQ(a.y2, 50);
  EXPECT_FLOAT_EQ(a.cx, 100);  // the control point stays at the midpoint
  EXPECT_EQ(a.type, 5);
  EXPECT_FLOAT_EQ(a.stroke, 2.5f);
  for (int bad : {12, -1}) {
    const PlacedArrow b = make_default_arrow(bad, 0, 100, 50, 1, 1);
    EXPECT_FLOAT_EQ(b.x1, 92.5f);
    EXPECT_FLOAT_EQ(b.x2, 107.5f);
  }
  const PlacedArrow down = make_default_arrow(2, 0, 0, 0, 1, 2);  // scale 2
  EXPECT_FLOAT_EQ(down.y1, -12);
  EXPECT_FLOAT_EQ(down.y2, 12);
}

TEST(DefaultArrow, TailedArrowsCentreOnTheirWholeBox) {
  // Box from x -8 to 15 and y -6 to 6: the arrow runs from (-3.5, 0) to (11.5, 0).
  const PlacedArrow a = make_default_arrow(10, 0, 0, 0, 1, 1);
  EXPECT_FLOAT_EQ(a.x1, -3.5f);
  EXPECT_FLOAT_EQ(a.x2, 11.5f);
  EXPECT_FLOAT_EQ(a.cx, 4);
  ASSERT_EQ(a.tails.size(), 4u);
  EXPECT_FLOAT_EQ(a.tails[0], -11.5f);
  EXPECT_FLOAT_EQ(a.tails[3], 6);
  EXPECT_EQ(make_default_arrow(11, 0, 0, 0, 1, 1).tails.size(), 6u);
}

TEST(DefaultArrow, ArcsAreQuarterTurnPiecesCentredOnTheirBox) {
  struct Case {
    int preset;
    size_t pieces;
  };
  for (const Case c : {Case{4, 1}, Case{5, 1}, Case{6, 2}, Case{7, 2}, Case{8, 3}, Case{9, 3}}) {
    const PlacedArrow a = make_default_arrow(c.preset, 0, 10, 20, 1, 1);
    ASSERT_EQ(a.spline.size(), 2 * (1 + 3 * c.pieces)) << c.preset;
    EXPECT_FLOAT_EQ(a.x1, a.spline[0]);
    EXPECT_FLOAT_EQ(a.y2, a.spline.back());
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (size_t i = 0; i < a.spline.size(); i += 2) {
      x0 = std::min(x0, a.spline[i]), x1 = std::max(x1, a.spline[i]);
      y0 = std::min(y0, a.spline[i + 1]), y1 = std::max(y1, a.spline[i + 1]);
    }
    EXPECT_NEAR((x0 + x1) / 2, 10, 1e-4) << c.preset;
    EXPECT_NEAR((y0 + y1) / 2, 20, 1e-4) << c.preset;
  }
  // The half circle is centred on its box, not on the circle's centre: its ends
  // (radius 5, from angle pi through pi) sit 5 mm either side of x = 10.
  const PlacedArrow half = make_default_arrow(6, 0, 10, 20, 1, 1);
  EXPECT_NEAR(half.x1, 5, 1e-4);
  EXPECT_NEAR(half.x2, 15, 1e-4);
  EXPECT_GT(std::fabs(half.y1 - 20), 1);
}

TEST(ArrowArc, PiecesFollowTheSweep) {
  for (const auto& [sweep, pieces] : {std::pair{0.1f, 1}, {1.5707964f, 1}, {3.1415927f, 2}, {6.2831855f, 4}}) {
    PlacedArrow a;
    a.set_arc(0, 0, 1, 0, sweep);
    EXPECT_EQ(a.spline.size(), size_t(2 * (1 + 3 * pieces))) << sweep;
    // Every piece ends on the circle.
    for (size_t i = 0; i < a.spline.size(); i += 6) EXPECT_NEAR(std::hypot(a.spline[i], a.spline[i + 1]), 1, 1e-5);
  }
}

}  // namespace
}  // namespace quorvane
