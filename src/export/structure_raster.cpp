/*
 * Draws one structure as pixels: its colours are reduced to "#rrggbb", build_vector_scene lays it
 * out with the label font's metrics, and rasterize_scene_pixels paints it. The same font file
 * serves both steps, so labels are drawn in the face they were measured in.
 */
#include "export/structure_raster.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "depict/structure_scene.h"
#include "export/label_font.h"
#include "export/scene_raster.h"

namespace quorvane {

namespace {

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// "#RRGGBB" (either case, non-hex characters count as 0), else the fall-back.
Rgb8 parse_hex_color(std::string_view t, Rgb8 fallback) {
  // Only the first seven characters are read, so "#336699FF" gives 0x33, 0x66, 0x99.
  if (t.size() < 7 || t[0] != '#') return fallback;
  return {uint8_t(hex_digit(t[1]) * 16 + hex_digit(t[2])), uint8_t(hex_digit(t[3]) * 16 + hex_digit(t[4])),
          uint8_t(hex_digit(t[5]) * 16 + hex_digit(t[6]))};
}

// The picture reads "#RRGGBB" colours only: anything else is white paper and
// #1A1A1A ink.
std::string picture_colour(const std::string& text, Rgb8 fallback) {
  const Rgb8 c = parse_hex_color(text, fallback);
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

constexpr int kSupersampling = 4;

}  // namespace

// `image` is written only after everything has succeeded; a false return leaves it as it was.
bool render_raster_image(MoleculeGraph& graph, const Style& style, RasterImage& image, const RasterOptions& options) {
  if (graph.live_atom_count <= 0) return false;
  Style st = style;
  st.background = picture_colour(style.background, {255, 255, 255});
  st.bond_color = picture_colour(style.bond_color, {26, 26, 26});
  TextMeasure measure;
  labelink::GlyphInkProvider glyph_ink;
  const bool font = ttf_label_metrics(options.font_file, measure, glyph_ink);
  const VectorScene scene = build_vector_scene(graph, st, 0, 0, measure, nullptr, glyph_ink);
  const float scale = float(std::max(options.scale, 1));
  // The limit applies to the supersampled size: 200 units at scale 2 make 200 * 2 * 4 = 1600
  // samples. The comparison below is negated so that a NaN size is refused too.
  const double w = std::ceil(double(scene.width) * scale * kSupersampling);
  const double h = std::ceil(double(scene.height) * scale * kSupersampling);
  // A picture under a pixel is refused by rasterize_scene_pixels, with the same sizes.
  if (!(w <= kMaxRenderCanvasSide && h <= kMaxRenderCanvasSide)) return false;
  RgbImage out;
  // Without usable font metrics an empty path is passed, and no label text is drawn.
  if (!rasterize_scene_pixels(scene, scale, kSupersampling, font ? options.font_file : std::string(), {}, out))
    return false;
  image.width = out.width;
  image.height = out.height;
  image.pixels = std::move(out.pixels);
  return true;
}

}  // namespace quorvane
