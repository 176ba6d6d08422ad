// RasterCanvas: the RGB pixel grid of the software renderer. Shapes paint a
// pixel with the full colour when its centre is inside, so edges are hard;
// glyph coverage is the one thing blended. The renderer's 4 x 4 averaging
// does the anti-aliasing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/vec_pt.h"
#include "depict/chem_label.h"
#include "export/label_font.h"

namespace quorvane {

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb8&) const = default;
};

struct RasterCanvas {
  int width = 0;
  int height = 0;
  std::vector<Rgb8> pixels;

  // False (canvas emptied) when the pixels cannot be had.
  bool reset(int w, int h, Rgb8 colour);
  Rgb8 at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  void fill_disc(float x, float y, float r, Rgb8 c);
  void stroke_ring(float x, float y, float r, float t, Rgb8 c);
  // Even-odd rule, at most 8 crossings per row.
  void fill_polygon(const std::vector<VecPt>& points, Rgb8 c);
  void draw_label_run(const LabelFont& font, const ChemRun& run, float pen_x, float top, float size, Rgb8 c);
  void draw_centered_text(const LabelFont& font, std::string_view text, float x, float y, float size, Rgb8 c);
  void draw_centered_label(const LabelFont& font, std::string_view label, float x, float y, float size, Rgb8 c);
  // Glyphs of bytes from the pen on a baseline; returns the pen's end.
  float draw_glyphs(const LabelFont& font, std::string_view bytes, float pen, float baseline, float size, Rgb8 c);

 private:
  void paint(int i, int j, Rgb8 c) { pixels[size_t(j) * size_t(width) + size_t(i)] = c; }
};

// The rectangle of the given width around segment ab, square ends.
void fill_thick_line(RasterCanvas& canvas, VecPt a, VecPt b, float width, Rgb8 c);

// "#RRGGBB" (either case, non-hex characters count as 0), else the fall-back.
Rgb8 parse_hex_color(std::string_view text, Rgb8 fallback);

}  // namespace quorvane
