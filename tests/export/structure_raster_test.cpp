/*
 * Renders fixture molecules to RGB pixels with render_raster_image and judges the result by
 * picture size, single pixels and counts of dark or green pixels. Exact pictures are compared only
 * between two renders made in the same test. The graph is an in-out argument, since a structure
 * without coordinates gets its layout written back into it. Tests that need label glyphs depend on
 * a font file at a fixed path.
 */
#include "export/structure_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "support/oracle.h"
#include "support/structure_fixtures.h"

namespace quorvane {
namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Rows follow each other without padding, three bytes per pixel: in a picture 10 wide, pixel (2,
// 1) starts at byte (10 + 2) * 3 = 36. The caller must keep x and y inside the picture.
std::array<int, 3> pixel(const RasterImage& im, int x, int y) {
  const size_t k = (size_t(y) * size_t(im.width) + size_t(x)) * 3;
  return {im.pixels[k], im.pixels[k + 1], im.pixels[k + 2]};
}

// Looks at red and green only, so a bond in #1A1A1A (26, 26, 26) counts and a white background
// does not. An empty picture gives 0.
int dark_pixels(const RasterImage& im) {
  int n = 0;
  for (size_t i = 0; i + 2 < im.pixels.size(); i += 3) n += im.pixels[i] < 100 && im.pixels[i + 1] < 100;
  return n;
}

TEST(StructureRaster, BenzeneHasInkOnItsBondsAndBackgroundInside) {
  MoleculeGraph g = testing::benzene_fixture(true);
  Style style;
  RasterOptions o;
  o.scale = 1;
  RasterImage im;
  ASSERT_TRUE(render_raster_image(g, style, im, o));
  EXPECT_EQ(im.pixels.size(), size_t(im.width) * size_t(im.height) * 3);
  // The middle of the picture is the middle of the ring, where no bond passes.
  EXPECT_EQ(pixel(im, im.width / 2, im.height / 2), (std::array<int, 3>{255, 255, 255}));
  EXPECT_GT(dark_pixels(im), 100);
  // The canvas spans the atoms at bond_length pixels per bond plus the padding.
  float x0 = 1e9f, x1 = -1e9f;
  for (int32_t a : g.atom_slots()) x0 = std::min(x0, g.atoms[size_t(a)].x), x1 = std::max(x1, g.atoms[size_t(a)].x);
  EXPECT_NEAR(im.width, (x1 - x0) * style.bond_length + 2 * style.padding, 1.5);

  RasterImage zero;
  o.scale = 0;  // counts as 1
  ASSERT_TRUE(render_raster_image(g, style, zero, o));
  EXPECT_EQ(zero.pixels, im.pixels);
}

TEST(StructureRaster, ColoursFallBackToTheirDefaults) {
  MoleculeGraph g = testing::benzene_fixture(false);
  RasterOptions o;
  o.scale = 1;
  Style a, b;
  // Each style holds one unreadable colour, the background here and the bond colour in b. The
  // pictures match only if both fall back as expected.
  a.background = "white";  // a name is not read: the white fall-back
  b.background = "#ffffff";
  b.bond_color = "#fff";  // three digits: the #1A1A1A fall-back
  RasterImage ia, ib;
  ASSERT_TRUE(render_raster_image(g, a, ia, o));
  ASSERT_TRUE(render_raster_image(g, b, ib, o));
  EXPECT_EQ(ia.pixels, ib.pixels);
  // Only "#RRGGBB" is read, hex digits of either case, anything else in it as 0.
  const struct {
    const char* background;
    std::array<int, 3> corner;
  } cases[] = {
      {"#ff0000", {255, 0, 0}}, {"#1a2B3c", {26, 43, 60}}, {"#zz0000", {0, 0, 0}},
      {"#1a2B3", {255, 255, 255}}, {"#fff", {255, 255, 255}},
  };
  for (const auto& c : cases) {
    Style st;
    st.background = c.background;
    RasterImage im;
    ASSERT_TRUE(render_raster_image(g, st, im, o));
    // The corner lies in the padding, so it shows the plain background: #1a2B3c is 26, 43, 60. A
    // wrong length gives white, while a wrong digit in a string of the right length counts as 0,
    // so #zz0000 is black.
    EXPECT_EQ(pixel(im, 0, 0), c.corner) << c.background;
  }
}

TEST(StructureRaster, LaysOutStructuresWithoutCoordinates) {
  MoleculeGraph g = testing::benzene_fixture(false);
  // NaN marks an atom as not placed. It differs even from itself, so the check after the render
  // has to use isnan.
  for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].x = g.atoms[size_t(a)].y = std::nanf("");
  RasterImage im;
  ASSERT_TRUE(render_raster_image(g, Style{}, im, RasterOptions{}));
  EXPECT_FALSE(std::isnan(g.atoms[0].x));  // the layout stays in the graph
  EXPECT_GT(dark_pixels(im), 100);
}

TEST(StructureRaster, RefusesEmptyAndOversizedPictures) {
  RasterImage im;
  // A marker value: a refused render must leave the caller's picture untouched, so the width is
  // still 7 after both failures.
  im.width = 7;
  MoleculeGraph empty;
  EXPECT_FALSE(render_raster_image(empty, Style{}, im, RasterOptions{}));
  MoleculeGraph wide = testing::ring_chain_fixture(120);
  RasterOptions big;
  big.scale = 8;  // far above 5000 result pixels
  EXPECT_FALSE(render_raster_image(wide, Style{}, im, big));
  EXPECT_EQ(im.width, 7);
  EXPECT_TRUE(im.pixels.empty());
}

TEST(StructureRaster, LabelsNeedAFontButKeepThePictureSize) {
  QV_NEED_ORACLE(std::filesystem::exists(kFont), "fonts-dejavu-core");
  MoleculeGraph g = testing::caffeine_fixture();
  RasterOptions with_font, without;
  with_font.scale = without.scale = 1;
  with_font.font_file = kFont;
  // A font that can't be opened is no error. The render succeeds and only leaves out the label
  // glyphs.
  without.font_file = "/no/such/font.ttf";
  RasterImage a, b;
  // Each render gets its own copy, because rendering may write to the graph.
  MoleculeGraph g2 = g;
  ASSERT_TRUE(render_raster_image(g, Style{}, a, with_font));
  ASSERT_TRUE(render_raster_image(g2, Style{}, b, without));
  EXPECT_GT(dark_pixels(a), dark_pixels(b));  // label glyphs only with the font
  // The sizes may differ by a fifth plus 2 pixels, which is 42 for a picture 200 wide.
  EXPECT_NEAR(a.width, b.width, a.width / 5 + 2);
}

TEST(StructureRaster, DecoratedBondsHighlightsAndChargesDraw) {
  QV_NEED_ORACLE(std::filesystem::exists(kFont), "fonts-dejavu-core");
  RasterOptions o;
  o.scale = 1;
  o.font_file = kFont;
  // A broad check over very different structures: each must render and leave some ink, whatever
  // its exact look.
  for (auto make : {testing::steroid_fixture, testing::salt_fixture, testing::radical_fixture,
                    testing::sandwich_fixture, testing::polymer_fixture}) {
    MoleculeGraph g = make();
    RasterImage im;
    ASSERT_TRUE(render_raster_image(g, Style{}, im, o));
    EXPECT_GT(dark_pixels(im), 50);
  }
  MoleculeGraph g = testing::benzene_fixture(true);
  Highlight h;
  h.atoms = {0, 1, 2};
  h.color_rgb = 0x00C000;
  g.highlights.push_back(h);
  RasterImage im;
  ASSERT_TRUE(render_raster_image(g, Style{}, im, o));
  int green = 0;
  // The highlight's green is 192 with no red. White fails the limit on red and the dark bonds fail
  // the one on green, so neither is counted.
  for (size_t i = 0; i + 2 < im.pixels.size(); i += 3) green += im.pixels[i] < 30 && im.pixels[i + 1] > 150;
  EXPECT_GT(green, 20);
}

}  // namespace
}  // namespace quorvane
