/*
 * Draws single graphics onto a painter that records its calls, then checks the operations, points,
 * widths and colours that were asked for. graphic() makes an object with a stroke of 1, the tests
 * change its flags and fields, and paint() draws it at zero offset. At the default scale the
 * recorded coordinates can therefore be compared directly with the box. Order matters where one
 * shape must lie under another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "depict/graphics.h"
#include "recording_painter.h"

namespace quorvane {
namespace {

using testing::RecordingPainter;

// Fields not set here keep the defaults of PlacedGraphic; flags, fill and heads are added by the
// tests.
PlacedGraphic graphic(uint8_t kind, float x, float y, float w, float h) {
  PlacedGraphic g;
  g.kind = kind;
  g.x = x;
  g.y = y;
  g.w = w;
  g.h = h;
  g.stroke = 1;
  return g;
}

// Starts from an empty recorder each time, so counts never add up over several paintings.
RecordingPainter paint(const PlacedGraphic& g, float scale = 1) {
  RecordingPainter p;
  draw_graphic_object(p, g, ViewTransform{scale, 0, 0});
  return p;
}

TEST(GraphicDrawing, ColoursAndWidth) {
  // The colour channels meet halfway, 127.5 rounded up to 0x80, but alpha is not blended: 00 and
  // FF give FF.
  EXPECT_EQ(lerp_colour(0x00000000, 0xFFFFFFFF, 0.5f), 0xFF808080u);
  EXPECT_EQ(with_alpha(0xFF123456, 0.5f), 0x80123456u);
  const PlacedGraphic line = graphic(GRAPHIC_LINE, 0, 0, 10, 0);
  const auto calls = paint(line).of("line");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FLOAT_EQ(calls[0].width, 0.5f);  // 1 pt is 0.21 mm, lifted to the minimum
  EXPECT_EQ(calls[0].colour, 0xFF1A1A1Au);
  // At scale 0 or below widths and sizes are those of scale 1, the box maps through the scale.
  PlacedGraphic thick = line;
  // A stroke of 10 gives 2.12, clear of the 0.5 minimum, so the width shows which scale was used.
  thick.stroke = 10;
  const auto zero = paint(thick, 0).of("line");
  EXPECT_FLOAT_EQ(zero[0].width, 10 * 0.21166667f);
  EXPECT_FLOAT_EQ(zero[0].points[1].x, 0);
}

TEST(GraphicDrawing, RectanglesAndFills) {
  PlacedGraphic r = graphic(GRAPHIC_RECT, 0, 0, 20, 10);
  r.gflags = GFLAG_TINT;
  r.fill = 0xFF0000;
  RecordingPainter p = paint(r);
  ASSERT_EQ(p.count("fill_convex"), 1u);
  EXPECT_EQ(p.of("fill_convex")[0].points.size(), 4u);
  // The fill holds only red, green and blue; the alpha of 0x3C, 60 of 255, comes from the tint.
  EXPECT_EQ(p.of("fill_convex")[0].colour, 0x3CFF0000u);  // the 24 % tint
  EXPECT_EQ(p.of("polyline")[0].points.size(), 6u);        // closed: first two repeated
  r.gflags = GFLAG_ROUNDED | GFLAG_SOLID;
  r.falpha = 1;
  p = paint(r);
  const auto rounded = p.of("fill_convex")[0].points;
  EXPECT_GT(rounded.size(), 4u);
  // The leftmost point on the top edge is where the corner arc ends, so its x equals the corner
  // radius: 10 / 4 = 2.5.
  float min_x = 1e9f;
  for (const VecPt& q : rounded)
    if (std::fabs(q.y) < 1e-4f) min_x = std::min(min_x, q.x);
  EXPECT_NEAR(min_x, 2.5f, 1e-3);  // a quarter of the shorter side
  r.gflags = GFLAG_SPHERE;
  EXPECT_EQ(paint(r).count("fill_convex"), 28u);
  // Radius 0 leaves the four plain corners; five steps a corner give six points each, 24 in all.
  EXPECT_EQ(rounded_rect_polygon({0, 0}, {10, 10}, 0, 0).size(), 4u);
  EXPECT_EQ(rounded_rect_polygon({0, 0}, {10, 10}, 2, 5).size(), 24u);
}

TEST(GraphicDrawing, DashesAndDots) {
  PlacedGraphic line = graphic(GRAPHIC_LINE, 0, 0, 0.0005f, 0);
  line.gflags = GFLAG_DASHED;
  // The line is shorter than the 0.001 limit, so dashing draws nothing at all, while dots still
  // leave a mark.
  EXPECT_TRUE(paint(line).calls.empty());
  line.dotted = true;
  EXPECT_EQ(paint(line).count("fill_circle"), 1u);  // shorter than 0.001: one dot
  PlacedGraphic e = graphic(GRAPHIC_ELLIPSE, 0, 0, 2, 2);
  e.gflags = GFLAG_DASHED;
  EXPECT_GE(paint(e).count("arc"), 4u);
  PlacedGraphic tilted = graphic(GRAPHIC_RECT, 0, 0, 2, 2);
  tilted.gflags = GFLAG_DASHED;
  // The bulge curves the sides, so the dashes come out as polylines.
  tilted.bulge = 0.1f;
  EXPECT_GE(paint(tilted).count("polyline"), 2u);
  PlacedGraphic dot_rect = tilted;
  dot_rect.dotted = true;
  dot_rect.w = dot_rect.h = 0.0001f;
  EXPECT_EQ(paint(dot_rect).count("fill_circle"), 1u);
}

TEST(GraphicDrawing, LineHeadsShortenTheStroke) {
  PlacedGraphic line = graphic(GRAPHIC_LINE, 0, 0, 10, 0);
  line.gflags = GFLAG_END_HEAD;
  // Cancels the width factor so that the drawn width is exactly 1 and the lengths below are round
  // numbers.
  line.stroke = 1 / 0.21166667f;  // w = 1, H = 10
  RecordingPainter p = paint(line);
  ASSERT_EQ(p.count("fill_triangle"), 1u);
  EXPECT_FLOAT_EQ(p.of("line")[0].points[1].x, 5.5f);  // 0.6 H exceeds 0.45 len: 55 % left
  line.head0 = true;
  p = paint(line);
  EXPECT_EQ(p.count("fill_triangle"), 2u);
  const auto seg = p.of("line")[0].points;
  // Each head takes its limit of 4.5 from the length of 10.
  EXPECT_NEAR(seg[1].x - seg[0].x, 1, 1e-4);  // 10 % left between two heads
  PlacedGraphic tiny = graphic(GRAPHIC_LINE, 0, 0, 0.0005f, 0);
  tiny.gflags = GFLAG_END_HEAD;
  // Below the length limit no head is drawn.
  EXPECT_EQ(paint(tiny).count("fill_triangle"), 0u);
}

TEST(GraphicDrawing, ShadowsAndBadges) {
  PlacedGraphic r = graphic(GRAPHIC_RECT, 0, 0, 10, 10);
  r.gflags = GFLAG_DROP_SHADOW;
  RecordingPainter p = paint(r);
  EXPECT_EQ(p.count("fill_convex"), 2u);  // the right and bottom side walls
  // The walls must be painted before the outline, or they would cover it.
  EXPECT_EQ(p.calls[0].op, "fill_convex");
  PlacedGraphic badge = graphic(GRAPHIC_SYM_CHECK, 0, 0, 10, 10);
  badge.gflags = GFLAG_DROP_SHADOW;
  p = paint(badge);
  const auto discs = p.of("fill_circle");
  ASSERT_EQ(discs.size(), 2u);
  EXPECT_EQ(discs[0].colour, 0xFF22A55Au);  // the copy keeps the badge colour
  // The badge's centre at 5 plus a shadow offset of 0.9; the shifted copy comes first and so lies
  // underneath.
  EXPECT_FLOAT_EQ(discs[0].points[0].x, 5.9f);
  EXPECT_EQ(p.of("polyline")[0].colour, 0xFFFFFFFFu);
  for (uint8_t k = GRAPHIC_SYM_LAMP; k <= GRAPHIC_SYM_LED; ++k) EXPECT_TRUE(paint(graphic(k, 0, 0, 5, 5)).calls.empty());
  // A kind number that is not known draws nothing.
  EXPECT_TRUE(paint(graphic(40, 0, 0, 5, 5)).calls.empty());
}

TEST(GraphicDrawing, SymbolsBracketsAndCycles) {
  const auto small = paint(graphic(GRAPHIC_SYM_ELECTRON, 0, 0, 0.5f, 0.5f), 2).of("fill_circle");
  // 0.28 x 3.2 is 0.9, so the minimum of 1.5 decides here; the symbol's own radius also has a
  // minimum, as half the box would be 0.25.
  EXPECT_FLOAT_EQ(small[0].rx, std::max(0.28f * 3.2f, 1.5f));  // radius 1.6 mm times the scale
  EXPECT_EQ(paint(graphic(GRAPHIC_PLUS, 0, 0, 4, 4)).count("line"), 2u);
  EXPECT_EQ(paint(graphic(GRAPHIC_SYM_DOUBLE_DAGGER, 0, 0, 4, 4)).count("line"), 3u);
  EXPECT_EQ(paint(graphic(GRAPHIC_ORBITAL_D, 0, 0, 4, 4)).count("ellipse"), 4u);
  EXPECT_EQ(paint(graphic(GRAPHIC_SYM_CYCLE3, 0, 0, 10, 10)).count("fill_polygon"), 3u);
  const auto curly = paint(graphic(GRAPHIC_BRACKET_CURLY, 0, 0, 0, 20)).of("polyline");
  ASSERT_EQ(curly.size(), 1u);
  // Two curves of 72 steps; the point where they meet is stored once.
  EXPECT_EQ(curly[0].points.size(), 73u + 72u);
  EXPECT_FLOAT_EQ(curly[0].points.back().y, 20);
  EXPECT_EQ(paint(graphic(GRAPHIC_BRACKET_ROUND, 0, 0, 0, 20)).of("polyline")[0].points.size(), 49u);
  // A bracket without height is left out.
  EXPECT_TRUE(paint(graphic(GRAPHIC_BRACKET_SQUARE, 0, 0, 0, 0)).calls.empty());
  PlacedGraphic arc = graphic(GRAPHIC_ARC, 0, 0, 10, 0);
  arc.gflags = GFLAG_END_HEAD;
  RecordingPainter a = paint(arc);
  ASSERT_EQ(a.count("arc"), 1u);
  // The arc ends at three quarters of a turn, 3π/2.
  EXPECT_NEAR(a.of("arc")[0].end, 4.712389f, 1e-5);
  EXPECT_EQ(a.count("fill_triangle"), 1u);
}

}  // namespace
}  // namespace quorvane
