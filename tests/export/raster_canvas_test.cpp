/*
 * Checks how RasterCanvas turns shapes, colour strings and glyphs into whole pixels. The drawing
 * cases start from a white canvas, draw in a second colour, then count the pixels that are no
 * longer white or read single ones with at(). Shapes test pixel (x, y) at its centre (x + 0.5, y +
 * 0.5), and the expected counts follow from that. Paint accumulates between calls, so a case takes
 * a new blank() where it needs a clean start.
 */
#include "export/raster_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "support/oracle.h"

namespace quorvane {
namespace {

const Rgb8 kWhite{255, 255, 255}, kInk{10, 20, 30};

int painted(const RasterCanvas& c) {
  int n = 0;
  for (const Rgb8& p : c.pixels) n += !(p == kWhite);
  return n;
}

RasterCanvas blank(int w = 20, int h = 20) {
  RasterCanvas c;
  c.reset(w, h, kWhite);
  return c;
}

TEST(RasterCanvas, DiscsAndRingsSampleThePixelCentre) {
  RasterCanvas c = blank();
  c.fill_disc(5.5f, 5.5f, 0.4f, kInk);
  EXPECT_EQ(painted(c), 1);
  EXPECT_EQ(c.at(5, 5), kInk);
  c = blank();
  c.fill_disc(5, 5, 0.4f, kInk);  // on a corner: no centre within 0.4
  EXPECT_EQ(painted(c), 0);

  RasterCanvas ring = blank(), disc = blank();
  ring.stroke_ring(10, 10, 2, 5, kInk);  // wider than twice the radius: a full disc
  disc.fill_disc(10, 10, 4.5f, kInk);
  EXPECT_EQ(painted(ring), painted(disc));
  EXPECT_EQ(ring.at(10, 10), kInk);
  ring = blank();
  // The band runs from radius 5 to 7. The centre of pixel (15, 10) is about 5.52 from (10, 10), so
  // it is inked while the middle stays open.
  ring.stroke_ring(10, 10, 6, 2, kInk);
  EXPECT_EQ(ring.at(10, 10), kWhite);
  EXPECT_EQ(ring.at(15, 10), kInk);

  c = blank();
  c.fill_disc(-1e12f, 5, 3, kInk);  // far outside: clipped, nothing written
  c.fill_disc(5, 5, 1e9f, kInk);    // covers everything, still inside the canvas
  EXPECT_EQ(painted(c), 400);
}

TEST(RasterCanvas, PolygonsUseEvenOddAndAtMostEightCrossings) {
  RasterCanvas c = blank();
  // A square whose top edge lies on the row of pixel centres y = 2.5.
  c.fill_polygon({{2, 2.5f}, {6, 2.5f}, {6, 6}, {2, 6}}, kInk);
  // Centres 2.5 to 5.5 count on both axes. The row lying exactly on the top edge is inside, which
  // makes four rows instead of three.
  EXPECT_EQ(painted(c), 4 * 4);
  EXPECT_EQ(c.at(2, 2), kInk);
  EXPECT_EQ(c.at(2, 1), kWhite);

  c = blank(40, 40);
  std::vector<VecPt> star;
  for (int i = 0; i < 5; ++i) {
    const double a = -M_PI / 2 + i * 4 * M_PI / 5;
    star.push_back({float(20 + 18 * std::cos(a)), float(20 + 18 * std::sin(a))});
  }
  c.fill_polygon(star, kInk);
  // The outline winds twice around the middle, an even number, so it stays white; the tip holding
  // (20, 6) is enclosed once.
  EXPECT_EQ(c.at(20, 20), kWhite);
  EXPECT_EQ(c.at(20, 6), kInk);

  // A comb of 6 teeth crosses row 5 twelve times: only the first 8 crossings count.
  std::vector<VecPt> comb = {{0, 10}};
  for (int t = 0; t < 6; ++t) comb.insert(comb.end(), {{t * 3.0f + 0.5f, 0}, {t * 3.0f + 1.5f, 0}, {t * 3.0f + 2.0f, 10}});
  c = blank();
  c.fill_polygon(comb, kInk);
  // Four teeth use up the eight crossings. The fifth spans about x = 11.7 to 13.8 on this row, so
  // centre 12.5 would be inked if crossings nine and ten counted.
  EXPECT_EQ(c.at(12, 5), kWhite);  // a later tooth
  EXPECT_EQ(c.at(1, 5), kInk);
}

TEST(RasterCanvas, ThickLinesHaveSquareEnds) {
  RasterCanvas c = blank();
  // 3.0000001f rounds to 3.0f, so both ends are equal and the line has no direction to widen
  // across.
  fill_thick_line(c, {3, 10}, {3.0000001f, 10}, 4, kInk);
  EXPECT_EQ(painted(c), 0);
  fill_thick_line(c, {3, 10}, {13, 10}, 4, kInk);
  EXPECT_EQ(painted(c), 10 * 4);
  EXPECT_EQ(c.at(2, 10), kWhite);
  EXPECT_EQ(c.at(13, 10), kWhite);
}

TEST(RasterCanvas, HexColours) {
  const Rgb8 fb{1, 2, 3};
  EXPECT_EQ(parse_hex_color("#1a2B3c", fb), (Rgb8{26, 43, 60}));
  EXPECT_EQ(parse_hex_color("#1a2B3", fb), fb);
  // A digit that is not hex reads as zero and gives black; it does not select the fallback as a
  // wrong length does.
  EXPECT_EQ(parse_hex_color("#zz0000", fb), (Rgb8{0, 0, 0}));
  EXPECT_EQ(parse_hex_color("white", fb), fb);
  EXPECT_EQ(parse_hex_color("#fff", fb), fb);
}

TEST(RasterCanvas, GlyphsBlendAndAdvance) {
  const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  QV_NEED_ORACLE(std::filesystem::exists(path), "fonts-dejavu-core");
  const LabelFont& f = cached_label_font(path);
  ASSERT_TRUE(f.ok);
  RasterCanvas c = blank(60, 30);
  EXPECT_FLOAT_EQ(c.draw_glyphs(f, " ", 5, 20, 20, kInk), 5 + ttf_advance_width(f, " ", 20));
  EXPECT_EQ(painted(c), 0);
  c.draw_glyphs(f, "\xE9", 5, 20, 20, kInk);  // a byte above 127 is the Latin-1 letter
  EXPECT_GT(painted(c), 10);
  c = blank(60, 30);
  c.draw_centered_text(f, "H", 30, 15, 20, kInk);
  int x0 = 60, x1 = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      if (!(c.at(x, y) == kWhite)) x0 = std::min(x0, x), x1 = std::max(x1, x);
  EXPECT_NEAR((x0 + x1) / 2.0, 30, 1.5);
  RasterCanvas none = blank();
  none.draw_centered_label(cached_label_font(""), "H", 10, 10, 10, kInk);
  EXPECT_EQ(painted(none), 0);
}

}  // namespace
}  // namespace quorvane
