#include "export/scene_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "export/raster_files.h"
#include "platform/image_decode.h"
#include "support/oracle.h"

namespace quorvane {
namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  std::array<int, 3> at(int x, int y) const {
    const size_t k = (size_t(y) * size_t(w) + size_t(x)) * 3;
    return {px[k], px[k + 1], px[k + 2]};
  }
};

Picture render(const VectorScene& s, float scale, int ss, const std::string& regular = "",
               const std::string& bold = "") {
  std::vector<uint8_t> png;
  Picture p;
  if (!rasterize_scene_png(s, scale, regular, png, ss, bold)) return p;
  EXPECT_TRUE(decode_image_rgb(png, p.w, p.h, p.px));
  return p;
}

VectorScene page(float w, float h) {
  VectorScene s;
  s.width = w, s.height = h;
  return s;
}

// Samples of planes drawn on that differ from the white background.
int drawn(FloatPlanes& p) {
  int n = 0;
  for (int j = 0; j < p.height; ++j)
    for (int i = 0; i < p.width; ++i) n += p.peek(i, j)[0] != 1.0f;
  return n;
}

FloatPlanes blank(int w = 20, int h = 20) {
  FloatPlanes p;
  p.reset(w, h, {1, 1, 1});
  return p;
}

const FloatColour kInk{0.1f, 0.2f, 0.3f};

TEST(SceneRaster, DiscsAndPolygonsSampleThePixelCentre) {
  FloatPlanes p = blank();
  p.blend_disc({5.5f, 5.5f}, 0.4f, kInk, 1);
  EXPECT_EQ(drawn(p), 1);
  EXPECT_FLOAT_EQ(p.peek(5, 5)[0], kInk.r);
  p = blank();
  p.blend_disc({5, 5}, 0.4f, kInk, 1);  // on a corner: no centre within 0.4
  EXPECT_EQ(drawn(p), 0);
  p.blend_disc({-1e12f, 5}, 3, kInk, 1);  // far outside: clipped, nothing written
  p.blend_disc({5, 5}, 1e9f, kInk, 1);    // covers everything, still inside the planes
  EXPECT_EQ(drawn(p), 400);

  // A square whose top edge lies on the row of sample centres y = 2.5.
  p = blank();
  p.blend_polygon({{2, 2.5f}, {6, 2.5f}, {6, 6}, {2, 6}}, kInk, 1);
  EXPECT_EQ(drawn(p), 4 * 4);
  EXPECT_NE(p.peek(2, 2)[0], 1.0f);
  EXPECT_EQ(p.peek(2, 1)[0], 1.0f);

  // Even-odd: a five-pointed star keeps its centre.
  p = blank(40, 40);
  std::vector<VecPt> star;
  for (int i = 0; i < 5; ++i) {
    const double a = -M_PI / 2 + i * 4 * M_PI / 5;
    star.push_back({float(20 + 18 * std::cos(a)), float(20 + 18 * std::sin(a))});
  }
  p.blend_polygon(star, kInk, 1);
  EXPECT_EQ(p.peek(20, 20)[0], 1.0f);
  EXPECT_NE(p.peek(20, 6)[0], 1.0f);

  // A comb of 6 teeth crosses row 5 twelve times: every tooth is filled.
  std::vector<VecPt> comb = {{0, 10}};
  for (int t = 0; t < 6; ++t) comb.insert(comb.end(), {{t * 3.0f + 0.5f, 0}, {t * 3.0f + 1.5f, 0}, {t * 3.0f + 2.0f, 10}});
  p = blank();
  p.blend_polygon(comb, kInk, 1);
  for (int x : {1, 4, 7, 10, 13, 16}) EXPECT_NE(p.peek(x, 5)[0], 1.0f) << x;
}

// Lines and circle outlines of a scene: round ends reaching half the width past
// the end points, rings open in the middle.
TEST(SceneRaster, LinesHaveRoundEndsAndRingsAHole) {
  VectorScene s = page(20, 20);
  s.add_line(3, 10, 13, 10, "#000000", 4);
  RgbImage out;
  ASSERT_TRUE(rasterize_scene_pixels(s, 1, 1, "", "", out));
  auto red = [&](int x, int y) { return out.pixels[(size_t(y) * size_t(out.width) + size_t(x)) * 3]; };
  EXPECT_EQ(red(1, 10), 0);     // within 2 of the end point
  EXPECT_EQ(red(0, 10), 255);   // beyond it
  EXPECT_EQ(red(1, 8), 255);    // a square end would cover this corner
  EXPECT_EQ(red(14, 10), 0);
  s = page(20, 20);
  s.add_circle(10, 10, 6, "");
  s.items.back().stroke = "#000000";
  s.items.back().stroke_width = 2;
  ASSERT_TRUE(rasterize_scene_pixels(s, 1, 1, "", "", out));
  EXPECT_EQ(red(10, 10), 255);
  EXPECT_EQ(red(15, 10), 0);
  EXPECT_EQ(red(10, 4), 0);
}

TEST(SceneRaster, SizesFactorsAndRefusals) {
  const VectorScene s = page(10, 5);
  Picture p = render(s, 2, 0);  // factor 1
  EXPECT_EQ(p.w, 20);
  EXPECT_EQ(p.h, 10);
  p = render(s, 2, 9);  // factor 4
  EXPECT_EQ(p.w, 20);
  std::vector<uint8_t> png = {1};
  EXPECT_TRUE(rasterize_scene_png(page(10, 10), 0.05f, "", png, 1, ""));  // 1 sample, 1 pixel
  EXPECT_FALSE(rasterize_scene_png(page(10, 10), 0.05f, "", png, 4, ""));  // 2 samples, 0 pixels
  EXPECT_TRUE(png.empty());
  EXPECT_FALSE(rasterize_scene_png(page(0, 10), 1, "", png, 1, ""));
  EXPECT_FALSE(rasterize_scene_png(page(10, 10), 0, "", png, 1, ""));
  EXPECT_FALSE(rasterize_scene_png(page(30000, 10), 1, "", png, 1, ""));    // wider than allowed
  EXPECT_FALSE(rasterize_scene_png(page(30000, 30000), 1, "", png, 1, ""));  // too many samples
}

TEST(SceneRaster, TranslucentFillsStrokesAndSquareRectangles) {
  VectorScene s = page(40, 40);
  s.add_polygon({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, "#ff7f7f");
  s.items.back().fill_translucent = "#ff0000";
  s.items.back().fill_opacity = 0.5f;
  s.add_polygon({{22, 2}, {38, 2}, {38, 18}, {22, 18}}, "#00ff00");
  s.items.back().stroke = "#0000ff";
  s.items.back().stroke_width = 2;
  s.add_line(2, 30, 38, 30, "#000000", 2);
  s.items.back().dash = 3, s.items.back().gap = 3;  // drawn solid
  s.add_rounded_rect(22, 22, 38, 38, "#000000", 8);
  const Picture p = render(s, 1, 2);
  EXPECT_EQ(p.at(10, 10), (std::array<int, 3>{255, 128, 128}));
  EXPECT_EQ(p.at(30, 10), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(p.at(22, 10), (std::array<int, 3>{0, 0, 255}));
  for (int x = 3; x < 21; ++x) EXPECT_EQ(p.at(x, 30)[0], 0) << x;
  EXPECT_EQ(p.at(22, 22), (std::array<int, 3>{0, 0, 0}));  // corner radius ignored
}

TEST(SceneRaster, ImagesStretchBilinearly) {
  VectorScene s = page(4, 4);
  SceneItem im;
  im.kind = kSceneImage;
  im.points = {{0, 0}, {4, 4}};
  im.image_width = 2, im.image_height = 2;
  im.image_pixels = {0, 0, 0, 200, 200, 200, 0, 0, 0, 200, 200, 200};  // dark left, light right
  s.items.push_back(im);
  const Picture p = render(s, 1, 1);
  EXPECT_EQ(p.at(0, 0)[0], 0);    // sx = -0.25: weight 0, plain left column
  EXPECT_EQ(p.at(3, 3)[0], 200);  // plain right column
  EXPECT_EQ(p.at(1, 0)[0], 50);   // sx = 0.25
  EXPECT_EQ(p.at(2, 0)[0], 150);
}

TEST(SceneRaster, BoldRunsUseTheBoldFont) {
  const std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  QV_NEED_ORACLE(std::filesystem::exists(bold), "fonts-dejavu-core");
  auto scene_with = [](int weight) {
    VectorScene s = page(60, 30);
    SceneItem t;
    t.kind = kSceneText;
    t.points = {{5, 5}};
    t.fill = "#000000";
    t.bold = true;
    t.runs = {{"Hg", 20, 0, 0, weight, -1, "", ""}};
    s.items.push_back(t);
    return s;
  };
  auto ink = [](const Picture& p) {
    int n = 0;
    for (size_t i = 0; i < p.px.size(); ++i) n += p.px[i] < 128;
    return n;
  };
  EXPECT_GT(ink(render(scene_with(-1), 1, 2, "", bold)), 20);  // inherits the item's bold
  EXPECT_EQ(ink(render(scene_with(0), 1, 2, "", bold)), 0);    // regular, and no regular font
}

// Text costs what is seen: glyphs past the right edge, above or below the planes,
// or smaller than a pixel are never rendered, and the ones seen come out as the
// text cut to what fits would draw them.
TEST(SceneRaster, OnlyGlyphsThatCanBeSeenAreRendered) {
  const std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  QV_NEED_ORACLE(std::filesystem::exists(regular), "fonts-dejavu-core");
  const SceneFont font = load_scene_font(regular);
  ASSERT_TRUE(font.ok);
  auto draw = [&](FloatPlanes& p, std::string_view text, float x, float top, float size, int per_pixel) {
    p.reset(200, 40, {1, 1, 1});
    p.samples_per_pixel = per_pixel;
    p.draw_text(font, text, x, top, size, {0, 0, 0});
    return p.glyphs_rendered;
  };
  const std::string text(1000000, 'W');  // a W is about an em wide: some ten fit across
  FloatPlanes seen, cut;
  EXPECT_LE(draw(seen, text, 5, 5, 20, 1), 16u);
  EXPECT_GE(draw(cut, std::string_view(text).substr(0, 16), 5, 5, 20, 1), 10u);
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 200; ++i)
      for (int k = 0; k < 3; ++k) ASSERT_EQ(seen.peek(i, j)[k], cut.peek(i, j)[k]) << i << "," << j;
  FloatPlanes p;
  EXPECT_LE(draw(p, text, -100000, 5, 20, 1), 16u);  // coming in from far left
  EXPECT_GT(p.glyphs_rendered, 0u);
  EXPECT_EQ(draw(p, text, 5, -100, 20, 1), 0u);  // above
  EXPECT_EQ(draw(p, text, 5, 100, 20, 1), 0u);   // below
  EXPECT_EQ(draw(p, text, 5, 5, 1.5f, 2), 0u);   // an em of 1.5 samples, a pixel of 2
  EXPECT_EQ(draw(p, "W", 5, 5, 1.5f, 1), 1u);
}

// Glyph coverage is blended; a space draws nothing, a letter beyond ASCII is
// read from its UTF-8 bytes, and without a font nothing is drawn.
TEST(SceneRaster, TextBlendsGlyphs) {
  const std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  QV_NEED_ORACLE(std::filesystem::exists(regular), "fonts-dejavu-core");
  const SceneFont font = load_scene_font(regular);
  ASSERT_TRUE(font.ok);
  FloatPlanes p = blank(60, 30);
  p.draw_text(font, " ", 5, 5, 20, kInk);
  EXPECT_EQ(drawn(p), 0);
  p.draw_text(font, "\xC3\xA9", 5, 5, 20, kInk);
  EXPECT_GT(drawn(p), 10);
  bool partial = false;  // an edge sample between paper and ink
  for (int j = 0; j < 30; ++j)
    for (int i = 0; i < 60; ++i) partial |= p.peek(i, j)[0] < 1.0f && p.peek(i, j)[0] > kInk.r + 0.01f;
  EXPECT_TRUE(partial);
  FloatPlanes none = blank();
  none.draw_text(SceneFont{}, "H", 5, 5, 10, kInk);
  EXPECT_EQ(drawn(none), 0);
}

}  // namespace
}  // namespace quorvane
