/*
 * Renders a vector scene in software to an RGB image or a PNG. The work runs in three steps: reset
 * a FloatPlanes to f times the output size, let paint_scene_items draw the items into it in order,
 * and average each f x f block into one pixel with downsample. The planes are split into tiles
 * allocated when first written, so downsample can fill untouched areas from one precomputed pixel.
 * Running out of memory for a tile throws from inside the drawing and is caught by the function
 * that owns the planes, which then returns false.
 */
#include "export/scene_raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <new>

#include "export/label_font.h"
#include "export/raster_files.h"
#include "platform/files.h"

namespace quorvane {

namespace {

constexpr double kMaxSamples = 400000000.0;

// Turns a coordinate into an index in 0..hi. NaN and far values are sorted out before the
// conversion, since int(v) is undefined for numbers an int cannot hold.
int clamp_index(double v, int hi) {
  if (!(v > -1e9)) return 0;
  if (v > 1e9) return hi;
  return std::clamp(int(v), 0, hi);
}

bool colour_of(const std::string& text, FloatColour& c) { return parse_color(text, c.r, c.g, c.b); }

}  // namespace

SceneFont load_scene_font(const std::string& path) {
  SceneFont f;
  if (path.empty() || !read_file_bytes(path, f.bytes) || f.bytes.empty() || f.bytes.size() > (size_t(64) << 20))
    return SceneFont();
  // stb_truetype keeps a pointer into bytes rather than a copy, so the buffer has to stay in place
  // as long as info is used.
  f.ok = stbtt_InitFont(&f.info, f.bytes.data(), 0) != 0;
  return f;
}

bool FloatPlanes::reset(int w, int h, FloatColour c) {
  // The size stays 0 until the tile table exists, and the drawing methods return at once on width
  // 0, so a failed reset leaves an object that draws nothing.
  width = height = 0;
  glyphs_rendered = 0;
  background_ = c;
  background_px_[0] = c.r, background_px_[1] = c.g, background_px_[2] = c.b;
  tiles_x_ = (w + kTile - 1) / kTile;
  tiles_y_ = (h + kTile - 1) / kTile;
  try {
    tiles_.clear();
    tiles_.resize(size_t(tiles_x_) * size_t(tiles_y_));
  } catch (const std::bad_alloc&) {
    tiles_.clear();
    tiles_.shrink_to_fit();
    return false;
  }
  width = w, height = h;
  return true;
}

// Gives the three floats of sample (i, j) for writing. The first touch of a tile allocates it and
// fills it with the background, so that its samples not yet drawn read correctly. There is no
// range check, so callers clip i and j first; a failed allocation throws std::bad_alloc and leaves
// the tile null.
float* FloatPlanes::at(int i, int j) {
  std::unique_ptr<float[]>& t = tiles_[size_t(j / kTile) * size_t(tiles_x_) + size_t(i / kTile)];
  if (!t) {
    t.reset(new float[size_t(kTile) * kTile * 3]);
    for (size_t k = 0; k < size_t(kTile) * kTile; ++k)
      t[3 * k] = background_.r, t[3 * k + 1] = background_.g, t[3 * k + 2] = background_.b;
  }
  return t.get() + (size_t(j % kTile) * kTile + size_t(i % kTile)) * 3;
}

// Reading does not allocate: an empty tile answers with the shared background sample, so the
// pointer is good for this one sample and not for walking along a row.
const float* FloatPlanes::peek(int i, int j) const {
  const std::unique_ptr<float[]>& t = tiles_[size_t(j / kTile) * size_t(tiles_x_) + size_t(i / kTile)];
  return t ? t.get() + (size_t(j % kTile) * kTile + size_t(i % kTile)) * 3 : background_px_;
}

// A sample counts when its centre lies within r. A disc beside the canvas may be clamped onto the
// edge column, where the distance test rejects it.
void FloatPlanes::blend_disc(VecPt p, float r, FloatColour c, float alpha) {
  if (!(alpha > 0) || width == 0) return;
  const int j0 = clamp_index(std::floor(p.y - r - 1), height - 1), j1 = clamp_index(std::floor(p.y + r + 1), height - 1);
  const int i0 = clamp_index(std::floor(p.x - r - 1), width - 1), i1 = clamp_index(std::floor(p.x + r + 1), width - 1);
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      const double dx = i + 0.5 - p.x, dy = j + 0.5 - p.y;
      if (dx * dx + dy * dy <= double(r) * r) blend_at(i, j, c, alpha);
    }
}

// Scan conversion by the even-odd rule: on every sample row the crossings of the outline are
// sorted and the spans between pairs filled. Where an outline crosses itself, a doubly covered
// part is therefore left empty.
void FloatPlanes::blend_polygon(const std::vector<VecPt>& pts, FloatColour c, float alpha) {
  if (pts.size() < 3 || !(alpha > 0) || width == 0) return;
  float ymin = pts[0].y, ymax = pts[0].y;
  for (const VecPt& p : pts) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  const int j0 = clamp_index(std::floor(ymin), height - 1), j1 = clamp_index(std::ceil(ymax), height - 1);
  std::vector<double> xs;
  const size_t n = pts.size();
  for (int j = j0; j <= j1; ++j) {
    const double yc = j + 0.5;
    xs.clear();
    for (size_t k = 0; k < n; ++k) {
      const VecPt& a = pts[(k + n - 1) % n];
      const VecPt& b = pts[k];
      // Treats edges as half-open, so that a vertex exactly on the row still leaves an even number
      // of crossings. A horizontal edge fails the test, which also keeps the division from being
      // by zero.
      if ((yc >= b.y) != (yc >= a.y)) xs.push_back(a.x + (yc - a.y) / (double(b.y) - a.y) * (double(b.x) - a.x));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t p = 0; p + 1 < xs.size(); p += 2) {
      // First and last column whose centre lies in the span: crossings at 2.3 and 5.7 give columns
      // 2 to 5, with centres 2.5 to 5.5.
      const double from = std::ceil(xs[p] - 0.5), to = std::floor(xs[p + 1] - 0.5);
      // Has to come before the clamp, which would pull a span beside the canvas onto its edge
      // column.
      if (to < 0 || from > width - 1 || from > to) continue;
      const int i0 = clamp_index(from, width - 1), i1 = clamp_index(to, width - 1);
      for (int i = i0; i <= i1; ++i) blend_at(i, j, c, alpha);
    }
  }
}

// Paints the samples within half the width of the segment from a to b, which gives round ends;
// equal points give a disc. The half width is at least 0.5 sample, so hairlines do not vanish.
void FloatPlanes::draw_capsule(VecPt a, VecPt b, float w, FloatColour c) {
  if (width == 0) return;
  const double h = std::max(w / 2.0, 0.5);
  const int i0 = clamp_index(std::floor(std::min(a.x, b.x) - h), width - 1);
  const int i1 = clamp_index(std::ceil(std::max(a.x, b.x) + h), width - 1);
  const int j0 = clamp_index(std::floor(std::min(a.y, b.y) - h), height - 1);
  const int j1 = clamp_index(std::ceil(std::max(a.y, b.y) + h), height - 1);
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len2 = dx * dx + dy * dy;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      const double px = i + 0.5 - a.x, py = j + 0.5 - a.y;
      // t is the nearest point's place on the segment, held to 0..1: with a = (0, 0), b = (10, 0)
      // and w = 4, the sample centre (11.5, 0.5) gets t = 1 and a squared distance of 2.5, within
      // 4, so it belongs to the end cap.
      const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
      const double ex = px - t * dx, ey = py - t * dy;
      if (ex * ex + ey * ey <= h * h) blend_at(i, j, c, 1.0f);
    }
}

void FloatPlanes::draw_text(const SceneFont& font, std::string_view text, float x, float top, float size,
                            FloatColour c) {
  // Text below one output pixel in size is skipped; size is in samples, hence the comparison with
  // samples_per_pixel. The negated form also catches NaN.
  if (!font.ok || !(size >= float(samples_per_pixel)) || width == 0) return;
  const float sc = stbtt_ScaleForMappingEmToPixels(&font.info, size);
  // The baseline sits on a whole sample row, which is why the glyph calls below get a vertical
  // shift of 0: top 10 and size 20 give row 26. Horizontally the fraction of the pen position is
  // kept.
  const long baseline = std::lround(top + 0.8f * size);
  // What any glyph may cover around its pen position: the font's box, widened by
  // an em for faces whose box understates their glyphs.
  int fx0, fy0, fx1, fy1;
  stbtt_GetFontBoundingBox(&font.info, &fx0, &fy0, &fx1, &fy1);
  const double reach_left = std::min(0.0, double(fx0) * sc) - size, reach_right = double(fx1) * sc + size;
  // Font y points up and canvas rows go down, so the box is subtracted from the baseline. Text
  // wholly above or below the canvas ends here.
  if (double(baseline) - double(fy1) * sc - size >= height || double(baseline) - double(fy0) * sc + size < 0) return;
  int ascii_advance[128];
  std::fill(std::begin(ascii_advance), std::end(ascii_advance), -1);
  auto advance_of = [&](int cp) {
    if (cp >= 0 && cp < 128 && ascii_advance[cp] >= 0) return ascii_advance[cp];
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font.info, cp, &adv, &lsb);
    if (cp >= 0 && cp < 128) ascii_advance[cp] = adv;
    return adv;
  };
  std::vector<unsigned char> buf;
  for (size_t i = 0; i < text.size();) {
    // Advances are never negative: once the pen is past the right edge, so is the rest.
    if (double(x) + reach_left >= width) break;
    const unsigned char lead = static_cast<unsigned char>(text[i++]);
    int cp = lead;
    // The lead byte sets how many bytes follow and which of its bits count: E2 82 AC becomes 2,
    // then 0x82, then 0x20AC. Continuation bytes are not validated, and a sequence cut off by the
    // end of the text stops there.
    int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    if (more) cp = lead & (more == 1 ? 0x1F : more == 2 ? 0x0F : 0x07);
    for (; more > 0 && i < text.size(); --more) cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    if (double(x) + reach_right > 0) {
      const float shift = x - std::floor(x);
      int x0, y0, x1, y1;
      stbtt_GetCodepointBitmapBoxSubpixel(&font.info, cp, sc, sc, shift, 0, &x0, &y0, &x1, &y1);
      const int gw = x1 - x0, gh = y1 - y0;
      if (gw > 0 && gh > 0 && gw <= 8192 && gh <= 8192) {
        buf.assign(size_t(gw) * size_t(gh), 0);
        stbtt_MakeCodepointBitmapSubpixel(&font.info, buf.data(), gw, gh, gw, sc, sc, shift, 0, cp);
        ++glyphs_rendered;
        // The bitmap box is relative to the whole part of the pen position, as the fraction went
        // into shift: x = 12.3 gives shift 0.3 and left = 12 + x0.
        const long left = long(std::floor(x)) + x0, row0 = baseline + y0;
        for (int r = 0; r < gh; ++r) {
          const long j = row0 + r;
          if (j < 0 || j >= height) continue;
          for (int col = 0; col < gw; ++col) {
            const long ii = left + col;
            const unsigned a = buf[size_t(r) * size_t(gw) + size_t(col)];
            if (ii < 0 || ii >= width || a == 0) continue;
            blend_at(int(ii), int(j), c, float(a) / 255.0f);
          }
        }
      }
    }
    x += sc * float(advance_of(cp));
  }
}

// Stretches the item's decoded pixels over its rectangle with bilinear filtering and overwrites
// what lies beneath. points[0] must be the top left corner and points[1] the bottom right,
// otherwise nothing is drawn; encoded image_bytes are not looked at here.
void FloatPlanes::draw_image(const SceneItem& it, float mx, float my) {
  const int iw = it.image_width, ih = it.image_height;
  if (it.points.size() < 2 || iw < 1 || ih < 1 || width == 0 ||
      it.image_pixels.size() < size_t(iw) * size_t(ih) * 3)
    return;
  const double x0 = mx * it.points[0].x, y0 = my * it.points[0].y, x1 = mx * it.points[1].x, y1 = my * it.points[1].y;
  if (!(x1 > x0) || !(y1 > y0)) return;
  const uint8_t* px = it.image_pixels.data();
  auto sample = [&](int r, int c, int ch) { return px[(size_t(r) * size_t(iw) + size_t(c)) * 3 + size_t(ch)] / 255.0; };
  const int j0 = clamp_index(std::floor(y0), height - 1), j1 = clamp_index(std::ceil(y1), height - 1);
  const int i0 = clamp_index(std::floor(x0), width - 1), i1 = clamp_index(std::ceil(x1), width - 1);
  for (int j = j0; j <= j1; ++j) {
    // Source position counted from pixel centres: 2 rows stretched over 4 samples from y0 = 0 put
    // j = 1 at 0.25, a quarter of the way from row 0 to row 1. j = 0 gives -0.25, which the clamps
    // turn into plain row 0.
    const double sy = ih * (j + 0.5 - y0) / (y1 - y0) - 0.5;
    if (sy < -0.5 || sy > ih - 0.5) continue;
    const int r0 = std::clamp(int(std::floor(sy)), 0, ih - 1), r1 = std::min(r0 + 1, ih - 1);
    const double fy = std::clamp(sy - r0, 0.0, 1.0);
    for (int i = i0; i <= i1; ++i) {
      const double sx = iw * (i + 0.5 - x0) / (x1 - x0) - 0.5;
      if (sx < -0.5 || sx > iw - 0.5) continue;
      const int c0 = std::clamp(int(std::floor(sx)), 0, iw - 1), c1 = std::min(c0 + 1, iw - 1);
      const double fx = std::clamp(sx - c0, 0.0, 1.0);
      float out[3];
      for (int ch = 0; ch < 3; ++ch) {
        const double top = sample(r0, c0, ch) + fx * (sample(r0, c1, ch) - sample(r0, c0, ch));
        const double bottom = sample(r1, c0, ch) + fx * (sample(r1, c1, ch) - sample(r1, c0, ch));
        out[ch] = float(top + fy * (bottom - top));
      }
      float* k = at(i, j);
      k[0] = out[0], k[1] = out[1], k[2] = out[2];
    }
  }
}

namespace {

// The font of each text run: the file of its face when a query names one, else
// the regular or the bold font.
class RunFonts {
 public:
  RunFonts(const std::string& regular, const std::string& bold, const SceneFaceQuery& files = {})
      : regular_(load_scene_font(regular)), bold_(load_scene_font(bold)), files_(face_files_once(files)) {}
  // Falls back from the run's own file to the bold or regular font. A file that failed stays in
  // the map with ok false, so it is not read again. The reference holds while this object lives,
  // as map elements do not move.
  const SceneFont& of(const SceneItem& item, const SceneTextRun& run) {
    const RunFace face = scene_run_face(item, run);
    if (files_) {
      const std::string path = files_(face.family, face.bold, face.italic);
      if (!path.empty()) {
        auto it = by_path_.find(path);
        if (it == by_path_.end()) it = by_path_.emplace(path, load_scene_font(path)).first;
        if (it->second.ok) return it->second;
      }
    }
    return face.bold && bold_.ok ? bold_ : regular_;
  }

 private:
  SceneFont regular_, bold_;
  SceneFaceQuery files_;
  std::map<std::string, SceneFont> by_path_;
};

// Draws every item into planes already set to the background: points scale
// by (mx, my), lengths by their geometric mean.
void paint_scene_items(FloatPlanes& planes, const VectorScene& scene, float mx, float my, RunFonts& fonts) {
  // Strokes, radii and text sizes use one factor even when the axes differ: mx = 4 and my = 1 give
  // mf = 2, so a circle stays a circle.
  const float mf = std::sqrt(mx * my);
  auto scaled = [&](const std::vector<VecPt>& pts) {
    std::vector<VecPt> out(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) out[i] = {pts[i].x * mx, pts[i].y * my};
    return out;
  };
  for (const SceneItem& it : scene.items) {
    FloatColour fill, stroke;
    float alpha = 1;
    bool has_fill;
    if (!it.fill_translucent.empty() && it.fill_opacity < 0.999f) {
      has_fill = colour_of(it.fill_translucent, fill);
      alpha = it.fill_opacity;
    } else {
      has_fill = colour_of(it.fill, fill);
    }
    const bool has_stroke = colour_of(it.stroke, stroke);
    const float sw = mf * it.stroke_width;
    auto outline = [&](const std::vector<VecPt>& pts, bool closed) {
      const size_t n = pts.size();
      if (n == 1 && closed) planes.draw_capsule(pts[0], pts[0], sw, stroke);
      for (size_t k = 0; k + 1 < n; ++k) planes.draw_capsule(pts[k], pts[k + 1], sw, stroke);
      if (closed && n >= 2) planes.draw_capsule(pts[n - 1], pts[0], sw, stroke);
    };
    switch (it.kind) {
      case kScenePolygon: {
        const std::vector<VecPt> pts = scaled(it.points);
        if (has_fill) planes.blend_polygon(pts, fill, alpha);
        if (has_stroke && !pts.empty()) outline(pts, true);
        break;
      }
      case kSceneLine:
        if (has_stroke && it.points.size() >= 2)
          planes.draw_capsule({it.points[0].x * mx, it.points[0].y * my}, {it.points[1].x * mx, it.points[1].y * my},
                              sw, stroke);
        break;
      case kSceneCircle: {
        if (it.points.empty()) break;
        const VecPt c{it.points[0].x * mx, it.points[0].y * my};
        const float r = mf * it.radius;
        if (has_fill) planes.blend_disc(c, r, fill, alpha);
        if (has_stroke) {
          // The ring is drawn as n chords, about 0.8 per sample of radius and within 16 to 65536:
          // r = 100 gives 80, r = 10 gives 16.
          int n = int(std::floor(0.8 * r));
          if (n <= 16) n = 16;
          n = std::min(n, 1 << 16);
          for (int j = 0; j < n; ++j) {
            const double a0 = 2 * M_PI * j / n, a1 = 2 * M_PI * (j + 1) / n;
            planes.draw_capsule({float(c.x + r * std::cos(a0)), float(c.y + r * std::sin(a0))},
                                {float(c.x + r * std::cos(a1)), float(c.y + r * std::sin(a1))}, sw, stroke);
          }
        }
        break;
      }
      case kSceneText: {
        if (it.points.empty()) break;
        for (const SceneTextRun& run : it.runs) {
          FloatColour rc;
          if (!colour_of(run.color.empty() ? it.fill : run.color, rc)) continue;
          planes.draw_text(fonts.of(it, run), run.text, mx * (it.points[0].x + run.dx), my * (it.points[0].y + run.dy),
                           mf * run.size, rc);
        }
        break;
      }
      case kSceneRoundedRect: {
        if (it.points.size() < 2) break;
        const VecPt a{it.points[0].x * mx, it.points[0].y * my}, b{it.points[1].x * mx, it.points[1].y * my};
        const std::vector<VecPt> box = {a, {b.x, a.y}, b, {a.x, b.y}};
        if (has_fill) planes.blend_polygon(box, fill, alpha);
        if (has_stroke) outline(box, true);
        break;
      }
      case kSceneImage:
        planes.draw_image(it, mx, my);
        break;
      case kSceneOpenPolyline:
        if (has_stroke && it.points.size() >= 2) outline(scaled(it.points), false);
        break;
      default:
        break;
    }
  }
}

// A channel mean as a byte: clamped to 0..1, times 255, rounded half up (as
// lround does for these non-negative values; NaN gives 0 as it does there).
inline uint8_t channel_byte(float mean) {
  const float v = std::clamp(mean, 0.0f, 1.0f) * 255.0f;
  return v >= 0.0f ? uint8_t(int(double(v) + 0.5)) : 0;
}

// The mean of each f x f block, rounded to bytes. A block in tiles nothing was
// drawn on is the background's mean, summed once in the same order.
bool downsample(const FloatPlanes& planes, int f, RgbImage& out) {
  out.width = planes.width / f;
  out.height = planes.height / f;
  if (out.width < 1 || out.height < 1) return false;
  try {
    out.pixels.resize(size_t(out.width) * size_t(out.height) * 3);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const float inv = 1.0f / float(f * f);
  const FloatColour bg = planes.background();
  uint8_t blank_px[3];
  {
    float sum[3] = {0, 0, 0};
    // Adding f * f times instead of multiplying repeats the float rounding of block(), so blank
    // and drawn areas of the same colour come out as the same byte.
    for (int k = 0; k < f * f; ++k) sum[0] += bg.r, sum[1] += bg.g, sum[2] += bg.b;
    for (int c = 0; c < 3; ++c) blank_px[c] = channel_byte(sum[c] * inv);
  }
  constexpr int T = FloatPlanes::kTile;
  auto block = [&](int x, int y, uint8_t* dst) {
    float sum[3] = {0, 0, 0};
    for (int j = y * f; j < y * f + f; ++j)
      for (int i = x * f; i < x * f + f; ++i) {
        const float* p = planes.peek(i, j);
        sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
      }
    for (int c = 0; c < 3; ++c) dst[c] = channel_byte(sum[c] * inv);
  };
  for (int y = 0; y < out.height; ++y) {
    uint8_t* row = out.pixels.data() + size_t(y) * size_t(out.width) * 3;
    const int ty0 = y * f / T, ty1 = (y * f + f - 1) / T;
    // Output pixels by the tile columns their samples fall in.
    for (int x0 = 0; x0 < out.width;) {
      const int tx = x0 * f / T;
      // Rounded up to the first pixel whose samples start in a later tile. If T were 64 and f 3,
      // x1 would be 66 / 3 = 22; pixel 21 covers samples 63 to 65 and straddles two tiles, so
      // tx_last is 1 and both columns must be blank for the shortcut.
      int x1 = std::min(out.width, ((tx + 1) * T + f - 1) / f);  // first pixel starting past this tile
      if (x1 <= x0) x1 = x0 + 1;
      const int tx_last = ((x1 - 1) * f + f - 1) / T;
      bool blank = true;
      for (int ty = ty0; ty <= ty1; ++ty)
        for (int t = tx; t <= tx_last; ++t) blank = blank && planes.blank_tile(t, ty);
      for (int x = x0; x < x1; ++x) {
        uint8_t* dst = row + size_t(x) * 3;
        if (blank) dst[0] = blank_px[0], dst[1] = blank_px[1], dst[2] = blank_px[2];
        else block(x, y, dst);
      }
      x0 = x1;
    }
  }
  return true;
}

}  // namespace

bool rasterize_scene_pixels(const VectorScene& scene, float scale, int supersampling, const std::string& regular_font,
                            const std::string& bold_font, RgbImage& out) {
  if (!(scene.width > 0) || !(scene.height > 0) || !(scale > 0)) return false;
  const int f = std::clamp(supersampling, 1, 4);
  const double m = double(scale) * f;
  // Kept in double so that the limits are tested before any conversion to int. Rounding up here
  // and down in downsample means a width of 10.3 at scale 1 and f = 2 takes 21 samples and yields
  // 10 pixels.
  const double W = std::ceil(m * scene.width), H = std::ceil(m * scene.height);
  // A picture less than a pixel high or wide is refused before anything is drawn.
  if (!(W * H <= kMaxSamples) || W / f > kMaxRasterSide || H / f > kMaxRasterSide || W < f || H < f) return false;
  FloatColour bg{1, 1, 1};
  colour_of(scene.background, bg);
  FloatPlanes planes;
  if (!planes.reset(int(W), int(H), bg)) return false;
  planes.samples_per_pixel = f;
  try {
    RunFonts fonts(regular_font, bold_font);
    paint_scene_items(planes, scene, float(m), float(m), fonts);
    return downsample(planes, f, out);
  } catch (const std::bad_alloc&) {
    return false;  // a tile that could not be had
  }
}

bool rasterize_scene_png(const VectorScene& scene, float scale, const std::string& regular_font,
                         std::vector<uint8_t>& png, int supersampling, const std::string& bold_font) {
  // Cleared first, so that a failed rasterization leaves no old bytes behind.
  png.clear();
  RgbImage out;
  if (!rasterize_scene_pixels(scene, scale, supersampling, regular_font, bold_font, out)) return false;
  return out.encode_png(png);
}

// Fills an exact pixel size, with the scene stretched separately on each axis: a 100 x 50 scene
// into 300 x 300 gives mx = 6 and my = 12. Supersampling is fixed at 2, and without
// paint_background the ground is white.
bool rasterize_scene_rgb(const VectorScene& scene, int width, int height, bool paint_background,
                         const std::string& regular_font, const std::string& bold_font, RgbImage& out,
                         const SceneFaceQuery& font_files) {
  if (!(scene.width > 0) || !(scene.height > 0) || width < 1 || height < 1 || width > kMaxRasterSide ||
      height > kMaxRasterSide)
    return false;
  constexpr int f = 2;
  FloatColour bg{1, 1, 1};
  if (paint_background) colour_of(scene.background, bg);
  FloatPlanes planes;
  if (!planes.reset(width * f, height * f, bg)) return false;
  planes.samples_per_pixel = f;
  try {
    RunFonts fonts(regular_font, bold_font, font_files);
    paint_scene_items(planes, scene, float(width * f) / scene.width, float(height * f) / scene.height, fonts);
    return downsample(planes, f, out);
  } catch (const std::bad_alloc&) {
    return false;
  }
}
}  // namespace quorvane
