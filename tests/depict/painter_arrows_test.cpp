/*
 * Checks how drawing calls become scene items and how arrows are sampled and drawn. ScenePainter
 * appends to the VectorScene it was given, so those tests read the newest item or clear the list
 * first. Arrow paths come from arrow_path_points, are cut or shifted by the polyline helpers, and
 * are drawn through a RecordingPainter, whose calls are then counted and measured. Most arrows run
 * along +x at width 1, which lets head and bar sizes be read straight from the coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "depict/arrows.h"
#include "depict/painter.h"
#include "recording_painter.h"

namespace quorvane {
namespace {

using testing::RecordingPainter;

TEST(ScenePainter, PolylinesFillsAndTranslucency) {
  VectorScene s;
  ScenePainter p(s);
  // A single point has no segment and adds nothing. Two points become a plain line item, and three
  // an open polyline with mitred joins.
  p.polyline({{0, 0}}, 1, 0xFF000000);
  EXPECT_TRUE(s.items.empty());
  p.polyline({{0, 0}, {1, 1}}, 1, 0xFF000000);
  p.polyline({{0, 0}, {1, 1}, {2, 0}}, 1, 0xFF000000);
  ASSERT_EQ(s.items.size(), 2u);
  EXPECT_EQ(s.items[0].kind, kSceneLine);
  EXPECT_EQ(s.items[1].kind, kSceneOpenPolyline);
  EXPECT_TRUE(s.items[1].miter_join);
  EXPECT_EQ(s.items[1].stroke, "#000000");

  s.items.clear();
  // Alpha 0x80 is 128 of 255. The fill is the colour already blended on white, 255 − 128 = 127 or
  // 7f in green and blue, while the pure colour and its opacity are kept beside it. An opaque
  // colour leaves the translucent field empty.
  p.fill_circle({1, 1}, 2, 0x80FF0000);
  p.fill_circle({1, 1}, 2, 0xFF00FF00);
  EXPECT_EQ(s.items[0].fill, "#ff7f7f");
  EXPECT_EQ(s.items[0].fill_translucent, "#ff0000");
  EXPECT_FLOAT_EQ(s.items[0].fill_opacity, 128.0f / 255.0f);
  EXPECT_EQ(s.items[1].fill, "#00ff00");
  EXPECT_TRUE(s.items[1].fill_translucent.empty());
  EXPECT_FLOAT_EQ(s.items[1].fill_opacity, 1.0f);
  // Two points enclose no area, so the count stays at the two circles.
  p.fill_polygon({{0, 0}, {1, 0}}, 0xFF000000);
  EXPECT_EQ(s.items.size(), 2u);
}

TEST(ScenePainter, EllipseAndArcSampling) {
  VectorScene s;
  ScenePainter p(s);
  // The point count follows the size: 51 at radius 10, no fewer than 24 for a tiny ellipse, and
  // 4096 for the very thin one, whose sharp ends would ask for many more.
  p.ellipse({0, 0}, 10, 10, 0, 1, 0xFF000000, false);
  EXPECT_EQ(s.items.back().points.size(), 51u);
  EXPECT_EQ(s.items.back().kind, kScenePolygon);
  EXPECT_EQ(s.items.back().stroke, "#000000");
  p.ellipse({0, 0}, 0.1f, 0.1f, 0, 0, 0xFF000000, true);
  EXPECT_EQ(s.items.back().points.size(), 24u);
  EXPECT_FALSE(s.items.back().fill.empty());
  p.ellipse({0, 0}, 10, 0.001f, 0, 1, 0xFF000000, false);
  EXPECT_EQ(s.items.back().points.size(), 4096u);

  // A quarter of the 51 steps is 12.75, rounded up to 13 segments, which need 14 points.
  p.arc({0, 0}, 10, 10, 0, 0, float(M_PI / 2), 1, 0xFF000000);
  ASSERT_EQ(s.items.back().points.size(), 14u);  // 13 segments
  EXPECT_NEAR(s.items.back().points.back().y, 10, 1e-4);
  p.arc({0, 0}, 0.1f, 0.1f, 0, 0, 0.01f, 1, 0xFF000000);
  EXPECT_EQ(s.items.back().points.size(), 3u);  // never fewer than 2 segments
  p.arc({0, 0}, 10, 10, 0, 0, float(2 * M_PI), 1, 0xFF000000);
  // Repeating the first segment gives the open polyline a proper join where the turn closes. The
  // reference is read only before the next arc call, which appends to the scene and may move the
  // item.
  const auto& full = s.items.back().points;
  ASSERT_EQ(full.size(), 51u + 2u);  // n distinct points, then the first two again
  EXPECT_FLOAT_EQ(full[51].x, full[0].x);
  EXPECT_FLOAT_EQ(full[52].y, full[1].y);
  p.arc({0, 0}, 10, 10, 0, 0, -float(M_PI / 2), 1, 0xFF000000);
  EXPECT_LT(s.items.back().points[1].y, 0);  // clockwise on the page
}

TEST(ArrowPath, SamplingRules) {
  PlacedArrow a;
  a.x2 = 10;
  a.cx = 5;
  a.cy = 0.09f;
  // Scale 2 and offset 1 take x = 10 to 21. Flatness is judged before this transform: a control
  // point 0.09 off the chord stays straight although it is drawn 0.18 off, while 0.11 gives a
  // curve of 25 points.
  const ViewTransform t{2, 1, 0};
  auto pts = arrow_path_points(a, t);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_FLOAT_EQ(pts[1].x, 21);
  a.cy = 0.11f;
  EXPECT_EQ(arrow_path_points(a, t).size(), 25u);
  // When present, the spline replaces the control point. Its two segments share point (3, 0), so
  // the result is the start plus ten samples for each, 21 in all.
  a.spline = {0, 0, 1, 1, 2, 1, 3, 0, 4, -1, 5, -1, 6, 0};  // 7 points: two joined segments
  pts = arrow_path_points(a, ViewTransform{});
  ASSERT_EQ(pts.size(), 21u);
  EXPECT_FLOAT_EQ(pts[10].x, 3);
  a.spline.insert(a.spline.end(), {7, 0});  // 8 points: two independent groups
  pts = arrow_path_points(a, ViewTransform{});
  // The count is still 21 because the second group's own start at x = 4 is not emitted; the path
  // goes from 3 straight to the sample at 4 + 3 × 0.1.
  ASSERT_EQ(pts.size(), 21u);
  EXPECT_FLOAT_EQ(pts[10].x, 3);                 // end of the first group
  EXPECT_NEAR(pts[11].x, 4.3f, 1e-5);            // the second group at t = 0.1
}

TEST(ArrowPath, PolylineOperations) {
  const std::vector<VecPt> path{{0, 0}, {10, 0}, {10, 10}};
  VecPt pt, tan;
  // The path is 20 long, so 0.75 lies 15 along it, 5 up the second leg. The tangent is that leg's
  // direction.
  path_point_at(path, 0.75f, pt, tan);
  EXPECT_FLOAT_EQ(pt.x, 10);
  EXPECT_FLOAT_EQ(pt.y, 5);
  EXPECT_FLOAT_EQ(tan.y, 1);
  // A path of one point has no direction, so the tangent falls back to +x.
  path_point_at({{3, 3}}, 0.5f, pt, tan);
  EXPECT_FLOAT_EQ(pt.x, 3);
  EXPECT_FLOAT_EQ(tan.x, 1);
  const VecPt d = path_end_direction(path, 5);
  EXPECT_FLOAT_EQ(d.x, 0);
  EXPECT_FLOAT_EQ(d.y, 1);
  const VecPt chord = path_end_direction(path, 20);  // the chord over 20 units
  EXPECT_NEAR(chord.x, std::sqrt(0.5f), 1e-6);
  // Cutting 12 removes the whole second leg and 2 more from the first, ending at (8, 0). Cutting
  // more than the full 20 leaves just the start point.
  auto trimmed = trim_polyline_end(path, 12);
  ASSERT_EQ(trimmed.size(), 2u);
  EXPECT_FLOAT_EQ(trimmed[1].x, 8);
  EXPECT_EQ(trim_polyline_end(path, 50).size(), 1u);
  auto off = offset_polyline({{0, 0}, {10, 0}}, 2);
  EXPECT_FLOAT_EQ(off[0].y, 2);
  EXPECT_FLOAT_EQ(off[1].y, 2);
}

TEST(ArrowDrawing, SimpleArrowHeadGeometryAtWidthOne) {
  RecordingPainter p;
  draw_arrow_object(p, {{0, 0}, {100, 0}}, ARROW_SIMPLE, 1, 0xFF1A1A1A);
  ASSERT_EQ(p.count("polyline"), 1u);
  // The shaft ends at 94.5, between the notch at 92.4 and the tip, so no gap opens at the notch
  // and the line does not blunt the point.
  EXPECT_FLOAT_EQ(p.of("polyline")[0].points.back().x, 100 - 0.55f * 10);
  const auto tri = p.of("fill_triangle");
  // The head is two triangles mirrored about the shaft, each made of the tip, one base corner and
  // the shared notch.
  ASSERT_EQ(tri.size(), 2u);
  EXPECT_FLOAT_EQ(tri[0].points[0].x, 100);    // tip
  EXPECT_FLOAT_EQ(tri[0].points[1].x, 90);     // base, 10 behind
  EXPECT_FLOAT_EQ(tri[0].points[1].y, 3.6f);   // half width
  EXPECT_FLOAT_EQ(tri[0].points[2].x, 92.4f);  // notch, 7.6 behind the tip
  EXPECT_FLOAT_EQ(tri[1].points[2].y, -3.6f);
}

TEST(ArrowDrawing, TypesDrawTheirParts) {
  struct Case {
    uint8_t type;
    size_t polylines, triangles, lines, polygons;
  };
  // A full head counts as two triangles and a half head as one. The last two rows are type numbers
  // outside the named ones; they draw as the simple arrow.
  const Case cases[] = {
      {ARROW_SIMPLE, 1, 2, 0, 0},        {ARROW_NOGO, 1, 2, 2, 0},   {ARROW_RESONANCE, 1, 4, 0, 0},
      {ARROW_RETROSYNTHETIC, 2, 0, 2, 0}, {ARROW_EQUILIBRIUM, 2, 2, 0, 0}, {ARROW_FISHHOOK, 1, 1, 0, 0},
      {ARROW_MECH2E, 1, 2, 0, 0},        {ARROW_MECH1E, 1, 1, 0, 0}, {ARROW_BLOCK, 0, 0, 0, 1},
      {ARROW_BLOCK_HOLLOW, 1, 0, 0, 0},  {11, 1, 2, 0, 0},           {200, 1, 2, 0, 0},
  };
  for (const Case& c : cases) {
    RecordingPainter p;
    draw_arrow_object(p, {{0, 0}, {100, 0}}, c.type, 1, 0xFF000000);
    // The type is printed as int because a uint8_t would come out as a character.
    EXPECT_EQ(p.count("polyline"), c.polylines) << int(c.type);
    EXPECT_EQ(p.count("fill_triangle"), c.triangles) << int(c.type);
    EXPECT_EQ(p.count("line"), c.lines) << int(c.type);
    EXPECT_EQ(p.count("fill_polygon"), c.polygons) << int(c.type);
  }
  RecordingPainter none;
  draw_arrow_object(none, {{0, 0}}, ARROW_SIMPLE, 1, 0xFF000000);
  EXPECT_TRUE(none.calls.empty());
}

TEST(ArrowDrawing, EquilibriumBarbsOnTheOuterSides) {
  RecordingPainter p;
  draw_arrow_object(p, {{0, 0}, {100, 0}}, ARROW_EQUILIBRIUM, 1, 0xFF000000);
  const auto shafts = p.of("polyline");
  // The gap is 5.6, so the shafts lie 2.8 to either side of the path. Page y grows downwards,
  // which puts the negative side above.
  const float g = 2.6f + 3;
  EXPECT_FLOAT_EQ(shafts[0].points[0].y, -g / 2);  // forward shaft above
  EXPECT_FLOAT_EQ(shafts[1].points[0].y, g / 2);
  EXPECT_LT(shafts[1].points[0].x, shafts[1].points[1].x);  // still in path order
  const auto heads = p.of("fill_triangle");
  EXPECT_FLOAT_EQ(heads[0].points[0].x, 100);
  EXPECT_LT(heads[0].points[1].y, heads[0].points[0].y);  // barb above the upper shaft
  // The lower head points back at the start even though its shaft keeps its points in path order,
  // so the head is placed without reversing the path.
  EXPECT_FLOAT_EQ(heads[1].points[0].x, 0);
  EXPECT_GT(heads[1].points[1].y, heads[1].points[0].y);  // barb below the lower shaft
}

TEST(ArrowDrawing, DashesAndBlockGeometry) {
  RecordingPainter p;
  // The period is 7 + 4.5 = 11.5, so a third dash would start at 23, past the end at 20. Each of
  // the three drawn pieces has a circle at both ends, six in total.
  draw_dashed_polyline(p, {{0, 0}, {5, 0}, {20, 0}}, 1, 0xFF000000);
  const auto lines = p.of("line");
  // Dash 7, gap 4.5: the first dash is split at the vertex, then 11.5..18.5.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_FLOAT_EQ(lines[0].points[1].x, 5);
  EXPECT_FLOAT_EQ(lines[1].points[1].x, 7);
  EXPECT_FLOAT_EQ(lines[2].points[0].x, 11.5f);
  EXPECT_FLOAT_EQ(lines[2].points[1].x, 18.5f);
  EXPECT_EQ(p.count("fill_circle"), 6u);

  RecordingPainter b;
  draw_arrow_object(b, {{0, 0}, {100, 0}}, ARROW_BLOCK, 1, 0xFF000000);
  const std::vector<VecPt> outline = b.of("fill_polygon")[0].points;
  ASSERT_EQ(outline.size(), 7u);
  // Points 0 to 2 go up one side (core start, core end, head corner), 3 is the tip, and the other
  // three mirror them. With hw = 5.5 the head is 2.4 × 5.5 = 13.2 long.
  EXPECT_FLOAT_EQ(outline[0].y, 5.5f);         // half width 2.5 w + 3
  EXPECT_FLOAT_EQ(outline[1].x, 100 - 13.2f);  // core trimmed by 2.4 hw
  EXPECT_FLOAT_EQ(outline[2].y, 11);           // head half width 2 hw
  EXPECT_FLOAT_EQ(outline[3].x, 100);
  RecordingPainter shortb;
  // A length of 5 is shorter than the 13.2 head, so trimming leaves no shaft.
  draw_arrow_object(shortb, {{0, 0}, {5, 0}}, ARROW_BLOCK, 1, 0xFF000000);
  const std::vector<VecPt> tri = shortb.of("fill_polygon")[0].points;
  EXPECT_FLOAT_EQ(tri[1].x, 0);  // core [S, S]: the outline is the head alone
}

TEST(ArrowDrawing, TailBar) {
  PlacedArrow a;
  a.x2 = 10;
  // Tails is a flat list of x, y pairs, here two feet 5 to either side of the arrow's start. The
  // bar spans them from the lower y to the higher.
  a.tails = {0, 5, 0, -5};
  RecordingPainter p;
  draw_arrow_tails(p, a, ViewTransform{}, 1, 0xFF000000);
  ASSERT_EQ(p.count("polyline"), 1u);
  const auto bar = p.of("polyline")[0].points;
  EXPECT_FLOAT_EQ(bar[0].y, -5);
  EXPECT_FLOAT_EQ(bar[1].y, 5);
  EXPECT_EQ(p.count("line"), 2u);
  // With both feet on one side, the bar still extends to y = 0; otherwise it would run from 2 to 5
  // and miss the arrow.
  a.tails = {0, 2, 0, 5};
  std::vector<std::pair<VecPt, VecPt>> feet;
  float x0, y0, x1, y1;
  ASSERT_TRUE(a.tail_feet(feet, x0, y0, x1, y1));
  EXPECT_FLOAT_EQ(y0, 0);  // the bar reaches the start
  EXPECT_FLOAT_EQ(y1, 5);
  // One foot alone is not enough for a bar, so nothing is drawn.
  a.tails = {0, 2};
  RecordingPainter one;
  draw_arrow_tails(one, a, ViewTransform{}, 1, 0xFF000000);
  EXPECT_TRUE(one.calls.empty());
}

}  // namespace
}  // namespace quorvane
