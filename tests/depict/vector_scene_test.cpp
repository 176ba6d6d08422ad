/*
 * Checks the scene model that the SVG writer draws from: colour parsing, the estimated text size,
 * content bounds, and the operations that crop, pad or append scenes. Cropping builds on the
 * bounds, and the bounds of text on a measurer or, when none is given, on the estimate. The tests
 * use small round numbers, so that each expected coordinate can be worked out by hand.
 */
#include "depict/vector_scene.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// One input of parse_color with the expected result; r, g and b are what the variables hold after
// the call, which for a refused text is their starting value.
struct ColorCase {
  const char* text;
  bool ok;
  float r, g, b;
};

TEST(ParseColor, FormsAndNames) {
  const float k = 128.0f / 255.0f;
  // Short forms double each digit, so a becomes aa, and a fourth component is accepted but does
  // not affect the result. An unknown name such as purple succeeds with black. The lower-case none
  // is refused, while NONE in capitals counts as an unknown name.
  const ColorCase cases[] = {
      {"#abc", true, 0xaa / 255.0f, 0xbb / 255.0f, 0xcc / 255.0f},
      {"#abcd", true, 0xaa / 255.0f, 0xbb / 255.0f, 0xcc / 255.0f},
      {"#00ff00cc", true, 0, 1, 0},
      {"#1A1a1A", true, 0x1a / 255.0f, 0x1a / 255.0f, 0x1a / 255.0f},
      {"#ab", false, 9, 9, 9},
      {"#12345g", false, 9, 9, 9},
      {"#xbc", false, 9, 9, 9},
      {"", false, 9, 9, 9},
      {"none", false, 9, 9, 9},
      {"Transparent", false, 9, 9, 9},
      {"NONE", true, 0, 0, 0},
      {"purple", true, 0, 0, 0},
      {"GREY", true, k, k, k},
      {"gray", true, k, k, k},
      {"green", true, 0, k, 0},
      {"White", true, 1, 1, 1},
  };
  for (const ColorCase& c : cases) {
    // 9 lies outside the range 0 to 1, so finding it again proves that a refused text leaves the
    // outputs untouched.
    float r = 9, g = 9, b = 9;
    EXPECT_EQ(parse_color(c.text, r, g, b), c.ok) << c.text;
    EXPECT_FLOAT_EQ(r, c.r) << c.text;
    EXPECT_FLOAT_EQ(g, c.g) << c.text;
    EXPECT_FLOAT_EQ(b, c.b) << c.text;
  }
}

TEST(VectorScene, ApproxTextSizeCountsBytes) {
  // The estimate is 0.55 of the size per byte, 2 * 10 * 0.55 = 11, and the height is the size
  // itself.
  const VecPt a = approx_text_size("OH", 10);
  EXPECT_FLOAT_EQ(a.x, 11);
  EXPECT_FLOAT_EQ(a.y, 10);
  EXPECT_FLOAT_EQ(approx_text_size("\xc3\xa9", 10).x, 11);  // one letter, two bytes
}

TEST(VectorScene, BoundsAndCrop) {
  VectorScene s;
  s.background = "#ffeeee";
  s.add_circle(10, 10, 5, "black");
  float x0, y0, x1, y1;
  ASSERT_TRUE(scene_content_bounds(s.items, {}, x0, y0, x1, y1));
  EXPECT_FLOAT_EQ(x0, 5);
  EXPECT_FLOAT_EQ(y0, 5);
  EXPECT_FLOAT_EQ(x1, 15);
  EXPECT_FLOAT_EQ(y1, 15);
  // The padding goes on both sides: 10 + 2 * 4 = 18. The content's corner moves to 4,4, so the
  // centre goes from 10 to 10 - 5 + 4 = 9.
  const VectorScene c = crop_scene_to_content(s, {}, 4);
  EXPECT_FLOAT_EQ(c.width, 18);
  EXPECT_FLOAT_EQ(c.height, 18);
  EXPECT_EQ(c.background, "#ffeeee");
  ASSERT_EQ(c.items.size(), 1u);
  EXPECT_FLOAT_EQ(c.items[0].points[0].x, 9);
  EXPECT_FLOAT_EQ(c.items[0].points[0].y, 9);
}

TEST(VectorScene, BoundsSkipUnpaintedItemsButCountText) {
  VectorScene s;
  s.add_polygon({{0, 0}, {100, 0}, {100, 100}}, "");  // neither fill nor stroke
  float x0, y0, x1, y1;
  EXPECT_FALSE(scene_content_bounds(s.items, {}, x0, y0, x1, y1));
  SceneItem t;
  t.kind = kSceneText;
  t.points = {{1, 2}};
  SceneTextRun r;
  r.text = "OH";
  r.size = 10;
  r.dx = 3;
  t.runs.push_back(r);
  s.items.push_back(t);
  // The unpainted polygon is still in the list; if it counted, the right edge would be 100. The
  // text starts at 1 + 3 = 4 and ends 11 further on, at 15.
  ASSERT_TRUE(scene_content_bounds(s.items, {}, x0, y0, x1, y1));
  EXPECT_FLOAT_EQ(x0, 4);
  EXPECT_FLOAT_EQ(y0, 2);
  EXPECT_FLOAT_EQ(x1, 15);
  EXPECT_FLOAT_EQ(y1, 12);
  // A custom measurer is used instead of the estimate.
  ASSERT_TRUE(scene_content_bounds(s.items, [](const std::string&, float) { return VecPt{2, 3}; },
                                   x0, y0, x1, y1));
  EXPECT_FLOAT_EQ(x1, 6);
  EXPECT_FLOAT_EQ(y1, 5);
  // A stroked line widens by half its width.
  s.items.clear();
  s.add_line(0, 0, 10, 0, "black", 2);
  ASSERT_TRUE(scene_content_bounds(s.items, {}, x0, y0, x1, y1));
  // The half width also extends past the line's ends, so x starts at -1 although the line starts
  // at 0.
  EXPECT_FLOAT_EQ(x0, -1);
  EXPECT_FLOAT_EQ(y1, 1);
}

TEST(VectorScene, CropEmptyGivesWhiteZeroScene) {
  VectorScene s;
  s.width = 50;
  s.background = "black";
  // With nothing to bound, no padding is added and the scene's own background is dropped, unlike
  // in a crop that finds content.
  const VectorScene c = crop_scene_to_content(s, {}, 4);
  EXPECT_EQ(c.width, 0);
  EXPECT_EQ(c.height, 0);
  EXPECT_EQ(c.background, "white");
  EXPECT_TRUE(c.items.empty());
}

TEST(VectorScene, FitToAspect) {
  VectorScene s;
  s.width = 100;
  s.height = 50;
  s.add_circle(10, 10, 1, "black");
  // The aspect is width over height. The side that is too short grows and the content is centred
  // in it: height 50 becomes 100, so y moves by 25 to 35; at aspect 4 the width becomes 200 and x
  // moves by 50 to 60. An aspect of 0 changes nothing.
  VectorScene a = fit_scene_to_aspect(s, 1);
  EXPECT_FLOAT_EQ(a.width, 100);
  EXPECT_FLOAT_EQ(a.height, 100);
  EXPECT_FLOAT_EQ(a.items[0].points[0].y, 35);
  VectorScene b = fit_scene_to_aspect(s, 4);
  EXPECT_FLOAT_EQ(b.width, 200);
  EXPECT_FLOAT_EQ(b.height, 50);
  EXPECT_FLOAT_EQ(b.items[0].points[0].x, 60);
  VectorScene c = fit_scene_to_aspect(s, 0);
  EXPECT_FLOAT_EQ(c.width, 100);
  EXPECT_FLOAT_EQ(c.items[0].points[0].x, 10);
}

TEST(VectorScene, AppendItemsScalesLengths) {
  VectorScene src;
  src.add_circle(1, 1, 3, "red");
  src.add_line(0, 0, 1, 0, "black", 2);
  src.items.back().dash = 4;
  src.items.back().gap = 1;
  src.items.back().fill_opacity = 0.5f;
  SceneItem t;
  t.kind = kSceneText;
  t.points = {{0, 0}};
  t.runs.push_back(SceneTextRun{"x", 10, 1, 2, -1, -1, "", ""});
  src.items.push_back(t);
  VectorScene dst;
  // Points are scaled and then shifted, 1 * 2 + 10 = 12, while radius, stroke, dashes and the
  // offsets within a run are just scaled. Opacity is no length and stays as it is.
  dst.append_items(src.items, 2, 10, 20);
  ASSERT_EQ(dst.items.size(), 3u);
  EXPECT_FLOAT_EQ(dst.items[0].radius, 6);
  EXPECT_FLOAT_EQ(dst.items[0].points[0].x, 12);
  EXPECT_FLOAT_EQ(dst.items[0].points[0].y, 22);
  EXPECT_FLOAT_EQ(dst.items[1].stroke_width, 4);
  EXPECT_FLOAT_EQ(dst.items[1].dash, 8);
  EXPECT_FLOAT_EQ(dst.items[1].gap, 2);
  EXPECT_FLOAT_EQ(dst.items[1].fill_opacity, 0.5f);
  EXPECT_FLOAT_EQ(dst.items[2].runs[0].size, 20);
  EXPECT_FLOAT_EQ(dst.items[2].runs[0].dx, 2);
  EXPECT_FLOAT_EQ(dst.items[2].runs[0].dy, 4);
  // Appending a scene to itself doubles it without reading freed memory.
  dst.append_items(dst.items, 1, 0, 0);
  EXPECT_EQ(dst.items.size(), 6u);
  // Item 3 is the copy of item 0, whose radius was already doubled to 6; the scale of 1 keeps it.
  EXPECT_FLOAT_EQ(dst.items[3].radius, 6);
}

TEST(VectorScene, AppendOperationsSetOnlyWhatTheyName) {
  VectorScene s;
  s.add_polyline({{0, 0}, {1, 0}, {1, 1}}, "blue", 1.5f);
  s.add_open_polyline({{0, 0}, {1, 0}}, "blue", 1);
  s.add_rounded_rect(0, 0, 4, 2, "red", 0.5f);
  // A closed polyline is stored as a polygon with a stroke and no fill, so code that switches on
  // the kind has to expect an empty fill there.
  EXPECT_EQ(s.items[0].kind, kScenePolygon);
  EXPECT_TRUE(s.items[0].fill.empty());
  EXPECT_EQ(s.items[0].stroke, "blue");
  EXPECT_EQ(s.items[1].kind, kSceneOpenPolyline);
  EXPECT_FALSE(s.items[1].miter_join);
  EXPECT_EQ(s.items[2].kind, kSceneRoundedRect);
  EXPECT_FLOAT_EQ(s.items[2].radius, 0.5f);
  EXPECT_FLOAT_EQ(s.items[2].fill_opacity, 1.0f);
}

}  // namespace
}  // namespace quorvane
