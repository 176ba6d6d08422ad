/*
 * Checks the setters behind the shape style controls, which write into a PlacedGraphic's flags and
 * values, and the size calculation of the highlight preview. The setters share the bits of gflags,
 * so the tests look at the bits that must survive as well as those that change.
 */
#include "gui/objects/strip_popups.h"

#include <gtest/gtest.h>

#include "gui/objects/tool_panels.h"

using namespace quorvane;

TEST(ShapeStyle, DashesDotsConvexityCornersAndFills) {
  PlacedGraphic g;
  g.kind = 1;
  set_shape_dotted(g, true);
  EXPECT_TRUE(g.dotted);
  EXPECT_EQ(g.gflags & 0x01, 0x01);
  set_shape_dashed(g, true);  // dotted, then dashed: a dashed line
  EXPECT_FALSE(g.dotted);
  // The dash bit is set for dotted lines as well; the separate dotted field tells the two apart.
  EXPECT_EQ(g.gflags & 0x01, 0x01);
  // Magnitudes below 0.02 are stored as 0; from 0.02 on the typed value is kept with its sign.
  for (auto [typed, stored] : {std::pair{0.015f, 0.0f}, {-0.019f, 0.0f}, {0.02f, 0.02f}, {-0.7f, -0.7f}}) {
    set_shape_convexity(g, typed);
    EXPECT_FLOAT_EQ(g.bulge, stored) << typed;
  }
  PlacedGraphic line;
  line.kind = 0;
  set_shape_rounded(g, true, g.kind);
  set_shape_rounded(line, true, line.kind);
  EXPECT_EQ(g.gflags & 0x20, 0x20);
  EXPECT_EQ(line.gflags & 0x20, 0);
  // Fill modes replace each other and keep the other bits; lines take none.
  g.gflags = 0x01 | 0x40 | 0x08;
  apply_fill_mode(3, g);
  EXPECT_EQ(g.gflags, 0x01 | 0x40 | 0x80);
  apply_fill_mode(2, g);
  EXPECT_EQ(g.gflags, 0x01 | 0x40 | 0x10);
  apply_fill_mode(0, g);
  EXPECT_EQ(g.gflags, 0x01 | 0x40);
  apply_fill_mode(2, line);
  EXPECT_EQ(line.gflags & 0x98, 0);
}

TEST(HighlightPreview, StrokeAndMarksFollowTheBondWidth) {
  const HighlightPreview low = highlight_preview(1.8f, 1.0f, 1.0f, 1);  // 100 %
  EXPECT_FLOAT_EQ(low.stroke, 1.8f);
  EXPECT_FLOAT_EQ(low.mark_radius, 2);
  EXPECT_FLOAT_EQ(low.mark, 1);
  EXPECT_FLOAT_EQ(low.height, 2 + 6);  // two marks of radius 1 outgrow the stroke
  const HighlightPreview high = highlight_preview(1.8f, 16.0f, 1.0f, 1);  // 1600 %: capped at 26 s
  EXPECT_FLOAT_EQ(high.stroke, 26);
  // 1.8 * 16 = 28.8 passes here because the cap grows with the last argument, to 52 at 2.
  EXPECT_FLOAT_EQ(highlight_preview(1.8f, 16.0f, 1.0f, 2).stroke, 28.8f);
  EXPECT_FLOAT_EQ(highlight_preview(0.5f, 2.0f, 4.0f, 1).height, 2 * 4 + 6);  // b at least 1
}
