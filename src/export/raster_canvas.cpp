/*
 * Paints shapes and text into a row-major RGB grid. The shape methods work row by row: they find
 * where the line through the pixel centres (j + 0.5) enters and leaves the shape, clamp that span
 * to the canvas and paint the centres inside it. Since paint does no bounds check, the clamping is
 * what keeps writes within the pixels. Labels are split into runs that pass through draw_label_run
 * to draw_glyphs, which blends glyph coverage over what is already there, so drawing order
 * matters. A canvas needs a successful reset before anything shows.
 */
#include "export/raster_canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace quorvane {

namespace {

// Values that are NaN or beyond int become INT_MIN, as converting them would be undefined. As a
// lower bound that is clamped to 0; from upper() it makes the loop empty.
int lower(double v) {
  const double f = std::floor(v);
  return f >= double(INT_MIN) && f <= double(INT_MAX) ? int(f) : INT_MIN;
}
int upper(double v) {
  const double c = std::ceil(v);
  return c >= double(INT_MIN) && c <= double(INT_MAX) ? int(c) : INT_MIN;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

bool RasterCanvas::reset(int w, int h, Rgb8 colour) {
  width = height = 0;
  pixels.clear();
  if (w <= 0 || h <= 0) return false;
  try {
    pixels.assign(size_t(w) * size_t(h), colour);
  } catch (const std::bad_alloc&) {
    pixels = {};
    return false;
  }
  // The size is set only once the pixels exist, so after a failure it stays 0 x 0 and the drawing
  // loops have no rows to visit.
  width = w, height = h;
  return true;
}

void RasterCanvas::fill_disc(float x, float y, float r, Rgb8 c) {
  const int j0 = std::max(lower(y - r), 0), j1 = std::min(upper(y + r), height - 1);
  for (int j = j0; j <= j1; ++j) {
    const double dy = j + 0.5 - y;
    // Half the chord at this row; the clamp covers scanned rows whose centre misses the disc. With
    // r = 2 and x = y = 10.5, row 11 has dy = 1 and half = 1.73, which paints pixels 9 to 11.
    const double half = std::sqrt(std::max(double(r) * r - dy * dy, 0.0));
    const int i0 = std::max(lower(x - half), 0), i1 = std::min(upper(x + half), width - 1);
    for (int i = i0; i <= i1; ++i)
      if (x - half <= i + 0.5 && i + 0.5 < x + half) paint(i, j, c);
  }
}

void RasterCanvas::stroke_ring(float x, float y, float r, float t, Rgb8 c) {
  // Outer and inner radius lie half the thickness either side of r. A stroke thicker than the
  // diameter has inner radius 0 and fills the disc.
  const double R = double(r) + t / 2.0, rho = std::max(double(r) - t / 2.0, 0.0);
  const int j0 = std::max(lower(y - R), 0), j1 = std::min(upper(y + R), height - 1);
  for (int j = j0; j <= j1; ++j) {
    const double dy = j + 0.5 - y;
    const double wo = std::sqrt(std::max(R * R - dy * dy, 0.0));
    const double wi = std::sqrt(std::max(rho * rho - dy * dy, 0.0));
    const int i0 = std::max(lower(x - wo), 0), i1 = std::min(upper(x + wo), width - 1);
    for (int i = i0; i <= i1; ++i) {
      const double e = std::fabs(i + 0.5 - x);
      // wi is 0 where the row misses the hole, and the whole outer chord is painted. With r = 5
      // and t = 2, dy = 0 paints distances from 4 up to 6, while dy = 5 paints all below 3.3.
      if (e < wo && (wi <= 0 || e >= wi)) paint(i, j, c);
    }
  }
}

void RasterCanvas::fill_polygon(const std::vector<VecPt>& pts, Rgb8 c) {
  if (pts.size() < 3) return;
  float ymin = pts[0].y, ymax = pts[0].y;
  for (const VecPt& p : pts) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  const int j0 = std::max(lower(ymin), 0), j1 = std::min(upper(ymax), height - 1);
  const size_t n = pts.size();
  for (int j = j0; j <= j1; ++j) {
    const double yc = j + 0.5;
    double xs[8];
    int count = 0;
    for (size_t k = 0; k < n && count < 8; ++k) {
      const VecPt& a = pts[k];
      const VecPt& b = pts[(k + 1) % n];
      // Counting an end as below when yc >= y makes a vertex exactly on the row count once where
      // the outline passes through it, so crossings pair up. Horizontal edges never qualify, so
      // the division is never by zero. An edge from (0, 0) to (8, 4) crosses yc = 2.5 at x = 5.
      if ((yc >= a.y) != (yc >= b.y)) xs[count++] = a.x + (yc - a.y) / (double(b.y) - a.y) * (double(b.x) - a.x);
    }
    std::sort(xs, xs + count);
    for (int p = 0; p + 1 < count; p += 2) {
      const int i0 = std::max(lower(xs[p]), 0), i1 = std::min(upper(xs[p + 1]), width - 1);
      for (int i = i0; i <= i1; ++i)
        if (xs[p] <= i + 0.5 && i + 0.5 < xs[p + 1]) paint(i, j, c);
    }
  }
}

void fill_thick_line(RasterCanvas& canvas, VecPt a, VecPt b, float width, Rgb8 c) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len < 1e-6f) return;
  // Unit normal scaled to half the width, hence the length check above. From (0, 0) to (10, 0) at
  // width 2 it is (0, 1), giving corners at y = 1 and y = -1.
  const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  canvas.fill_polygon({{a.x + nx, a.y + ny}, {a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}}, c);
}

float RasterCanvas::draw_glyphs(const LabelFont& font, std::string_view bytes, float pen, float baseline, float size,
                                Rgb8 c) {
  if (!font.ok) return pen;
  const float sc = size / float(font.ascent - font.descent);
  std::vector<unsigned char> buf;
  for (size_t k = 0; k < bytes.size(); ++k) {
    // Each byte is taken as one code point; UTF-8 sequences are not decoded here.
    const int cp = static_cast<unsigned char>(bytes[k]);
    const int glyph = stbtt_FindGlyphIndex(&font.info, cp);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&font.info, glyph, &adv, &lsb);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&font.info, glyph, sc, sc, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    // Blank or oversized glyphs are not drawn but still advance the pen below.
    if (!stbtt_IsGlyphEmpty(&font.info, glyph) && gw >= 1 && gh >= 1 && gw <= 4096 && gh <= 4096) {
      buf.assign(size_t(gw) * size_t(gh), 0);
      stbtt_MakeGlyphBitmap(&font.info, buf.data(), gw, gh, gw, sc, sc, glyph);
      // Only the bitmap position is rounded; the pen stays fractional, so rounding errors do not
      // add up along the text.
      const long left = std::lround(pen + float(lsb) * sc), top = std::lround(baseline + float(y0));
      for (int row = 0; row < gh; ++row) {
        const long j = top + row;
        if (j < 0 || j >= height) continue;
        for (int col = 0; col < gw; ++col) {
          const long i = left + col;
          const unsigned a = buf[size_t(row) * size_t(gw) + size_t(col)];
          if (i < 0 || i >= width || a == 0) continue;
          Rgb8& p = pixels[size_t(j) * size_t(width) + size_t(i)];
          // Coverage 0 to 255 weighs new against old: black at 128 over white leaves 127.
          p.r = uint8_t((p.r * (255 - a) + c.r * a) / 255);
          p.g = uint8_t((p.g * (255 - a) + c.g * a) / 255);
          p.b = uint8_t((p.b * (255 - a) + c.b * a) / 255);
        }
      }
    }
    if (k + 1 < bytes.size())
      pen += sc * float(stbtt_GetCodepointKernAdvance(&font.info, cp, static_cast<unsigned char>(bytes[k + 1])));
    pen += sc * float(adv);
  }
  return pen;
}

void RasterCanvas::draw_label_run(const LabelFont& font, const ChemRun& run, float pen_x, float top, float size,
                                  Rgb8 c) {
  if (!font.ok || run.text.empty()) return;
  const float sc = size / float(font.ascent - font.descent);
  draw_glyphs(font, run.text, pen_x, top + float(font.ascent) * sc, size, c);
}

void RasterCanvas::draw_centered_text(const LabelFont& font, std::string_view text, float x, float y, float size,
                                      Rgb8 c) {
  if (!font.ok || text.empty()) return;
  const float sc = size / float(font.ascent - font.descent);
  // Puts the middle of the ascent-to-descent box at y. With ascent 1900, descent -500 and size 24
  // the scale is 0.01 and the baseline falls 7 below y, so the box runs from y - 12 to y + 12.
  draw_glyphs(font, text, x - ttf_advance_width(font, text, size) / 2,
              y + sc * float(font.ascent + font.descent) / 2, size, c);
}

void RasterCanvas::draw_centered_label(const LabelFont& font, std::string_view label, float x, float y, float size,
                                       Rgb8 c) {
  if (!font.ok || label.empty()) return;
  float pen = x - font.text_width(label, size) / 2;
  const float top = y - size / 2;
  for (const ChemRun& run : chem_label_runs(label)) {
    const float rs = script_font_size(size, run.script) * run.size;
    Rgb8 rc = c;
    // Bit 24 marks a run with its own colour, which keeps explicit black (0x1000000) distinct from
    // no colour (0).
    if (run.colour & 0x1000000)
      rc = {uint8_t(run.colour >> 16), uint8_t(run.colour >> 8), uint8_t(run.colour)};
    draw_label_run(font, run, pen, top + script_baseline_offset(size, run.script), rs, rc);
    pen += ttf_advance_width(font, run.text, rs);
  }
}

// Characters after the seventh are ignored. "#1a2B3c" gives 26, 43, 60.
Rgb8 parse_hex_color(std::string_view t, Rgb8 fallback) {
  if (t.size() < 7 || t[0] != '#') return fallback;
  return {uint8_t(hex_digit(t[1]) * 16 + hex_digit(t[2])), uint8_t(hex_digit(t[3]) * 16 + hex_digit(t[4])),
          uint8_t(hex_digit(t[5]) * 16 + hex_digit(t[6]))};
}

}  // namespace quorvane
