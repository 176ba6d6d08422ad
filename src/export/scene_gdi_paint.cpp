/*
 * Turns a vector scene into GDI drawing calls on a recorder, with coordinates rounded to integer
 * logical units. Both entry points run paint_items, which checks an item's points and colour and
 * hands it to a Painter; the full flag decides on pictures, pen-drawn polylines and a few limits.
 * The drawing methods create a pen, brush or font, select it, draw, select a stock object back and
 * then delete their own, an order that has to be kept. Font files are looked up through a cache
 * that lasts for one paint_items run.
 */
#include "export/scene_gdi_paint.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>

#include "core/picture_check.h"
#include "export/emf_picture.h"
#include "export/label_font.h"
#include "platform/image_decode.h"

namespace quorvane {

namespace {

constexpr uint32_t kPenGeometric = 0x00010000u;
constexpr uint32_t kPenEndFlat = 0x00000200u, kPenEndRound = 0x00000000u;
constexpr uint32_t kPenJoinMiter = 0x00002000u, kPenJoinRound = 0x00000000u;
constexpr uint32_t kTransparent = 1, kOpaque = 2;
constexpr uint32_t kAlignBaseline = 24, kAlignTopLeft = 0;

// Values outside int32_t saturate, since converting them directly is undefined in C++. Halves
// round away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t to_logical(double v) {
  const double r = std::round(v);
  return r > double(INT_MAX) ? INT_MAX : r < double(INT_MIN) ? INT_MIN : int32_t(r);
}

// The faces a recording names, each font file read once: the family the file
// gives itself and its advances.
class RecordedFaces {
 public:
  struct Face {
    std::string family;
    std::shared_ptr<const LabelFont> font;
  };
  explicit RecordedFaces(const SceneFaceQuery& files) : files_(face_files_once(files)) {}
  // Null without a query or a usable file.
  const Face* face(const std::string& family, bool bold, bool italic) {
    if (!files_) return nullptr;
    const std::string path = files_(family, bold, italic);
    if (path.empty()) return nullptr;
    auto it = by_path_.find(path);
    // A file that fails to load is stored as well, with a null font, so it is not tried again. The
    // pointer handed out stays valid as later faces are added, because std::map does not move its
    // elements.
    if (it == by_path_.end()) {
      Face f{{}, load_label_font(path)};
      if (f.font) f.family = ttf_name_string(f.font->info, 1);
      it = by_path_.emplace(path, std::move(f)).first;
    }
    return it->second.font ? &it->second : nullptr;
  }

 private:
  SceneFaceQuery files_;
  std::map<std::string, Face> by_path_;
};

// The advance of each UTF-16 unit of a run in logical units: every character
// where the font's advances (kerning included) put it from the run's start x
// (scene units), each rounded on its own so that errors do not add up. A pair's
// second unit and a combining mark advance 0.
std::vector<int32_t> unit_advances(const LabelFont& font, std::u16string_view text, float size, double x,
                                   double s) {
  std::vector<std::pair<int, size_t>> cps;  // code point, its first unit
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A surrogate pair is joined into one code point, D83D DE00 into 0x1F600; a lone half keeps
    // its own value.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cps.push_back({0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00), i});
      ++i;
    } else {
      cps.push_back({c, i});
    }
  }
  std::vector<int32_t> dx(text.size(), 0);
  int next = -1;  // the next code point that is no combining mark
  std::vector<int> nexts(cps.size());
  // Walking backwards gives each code point the next base character after it, so that kerning sees
  // through marks: in A, combining acute, V the A kerns against the V.
  for (size_t k = cps.size(); k-- > 0;) {
    nexts[k] = next;
    if (!is_combining_mark(cps[k].first)) next = cps[k].first;
  }
  double pen = x;
  int32_t at = to_logical(pen * s);
  for (size_t k = 0; k < cps.size(); ++k) {
    if (is_combining_mark(cps[k].first)) continue;
    pen += ttf_code_point_advance(font, cps[k].first, nexts[k], size);
    // Differences of rounded positions keep the total right: from 0 at s = 1, three advances of
    // 3.4 end at 3.4, 6.8 and 10.2, which round to 3, 7 and 10, so the units get 3, 4 and 3.
    // Rounding the advances themselves would give 9 in all.
    const int32_t to = to_logical(pen * s);
    dx[cps[k].second] = to - at;
    at = to;
  }
  return dx;
}

// Holds the device, the scale and the path flag for a run of items. Methods that index points
// directly rely on paint_items having checked the count. The device is kept by reference and must
// outlive the painter.
class Painter {
 public:
  Painter(EmfRecorder& dc, double s, bool full, const SceneFaceQuery& font_files)
      : dc_(dc), s_(s), full_(full), faces_(font_files) {}

  EmfPoint pt(VecPt p) const { return {to_logical(p.x * s_), to_logical(p.y * s_)}; }

  void fill_polygon(const std::vector<VecPt>& pts, uint32_t colour) {
    if (pts.size() < 3) return;
    std::vector<EmfPoint> ip;
    ip.reserve(pts.size());
    for (const VecPt& p : pts) ip.push_back(pt(p));
    with_brush(colour, [&] { dc_.polygon(ip); });
  }

  void outline(const std::vector<VecPt>& pts, float width, uint32_t colour, bool closed, bool miter) {
    if (pts.size() < 2) return;
    std::vector<EmfPoint> ip;
    for (const VecPt& p : pts) ip.push_back(pt(p));
    const uint32_t style = kPenGeometric | (miter ? kPenEndFlat | kPenJoinMiter : kPenEndRound | kPenJoinRound);
    // The full path holds a pen to at least 0.1 scene unit, and both paths to one logical unit: at
    // s = 20 a width of 0.01 becomes 2 on the full path and 1 on the plain one.
    const double w = full_ ? std::max(double(width), 0.1) * s_ : double(width) * s_;
    const uint32_t pen = dc_.create_pen(style, uint32_t(std::max<long>(std::lround(w), 1)), colour);
    dc_.select_object(pen);
    dc_.select_object(kStockNullBrush);
    if (closed) dc_.polygon(ip);
    else dc_.polyline(ip);
    dc_.select_object(kStockBlackPen);
    dc_.select_object(kStockWhiteBrush);
    dc_.delete_object(pen);
  }

  void circle(VecPt c, float r, uint32_t colour) {
    if (!(r > 0)) return;
    with_brush(colour, [&] {
      dc_.ellipse(to_logical((c.x - r) * s_), to_logical((c.y - r) * s_), to_logical((c.x + r) * s_),
                  to_logical((c.y + r) * s_));
    });
  }

  // A line as a filled rectangle with flat ends, its corners half the width to either side: (0, 0)
  // to (10, 0) at width 2 gives corners at y = 1 and y = -1. A line of almost no length has no
  // direction and is left out.
  void quad(VecPt a, VecPt b, float w, uint32_t colour) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 0.000001f) return;
    const float nx = -dy * (w / 2) / len, ny = dx * (w / 2) / len;
    fill_polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, colour);
  }

  void line_item(const SceneItem& it, uint32_t colour) {
    const VecPt a = it.points[0], b = it.points[1];
    if (!(it.dash > 0)) {
      quad(a, b, it.stroke_width, colour);
      return;
    }
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 0.000001f) return;
    const VecPt u{dx / len, dy / len};
    const DashPlan plan = plan_dashes(len, it.dash, it.gap, it.stroke_width);
    for (float d : plan.dot_at) circle({a.x + u.x * d, a.y + u.y * d}, plan.radius, colour);
    for (const auto& [from, to] : plan.dashes)
      quad({a.x + u.x * from, a.y + u.y * from}, {a.x + u.x * to, a.y + u.y * to}, it.stroke_width, colour);
  }

  void rounded_rect(const SceneItem& it, uint32_t colour) {
    const VecPt a = it.points[0], b = it.points[1];
    const int32_t l = to_logical(a.x * s_), t = to_logical(a.y * s_);
    // GDI leaves the right and bottom edges out of a rectangle, hence the + 1: x from 1 to 3 at s
    // = 10 gives l = 10 and r = 31.
    const int32_t r = to_logical(b.x * s_) + 1, btm = to_logical(b.y * s_) + 1;
    with_brush(colour, [&] {
      if (it.radius > 0) {
        // GDI wants the corner ellipse's full width and height, so the radius is doubled; the full
        // path also holds it to the shorter side.
        float d = 2 * it.radius;
        if (full_) d = std::min({b.x - a.x, b.y - a.y, d});
        const int32_t c = to_logical(d * s_);
        dc_.round_rect(l, t, r, btm, c, c);
      } else {
        dc_.rectangle(l, t, r, btm);
      }
    });
  }

  void text(const SceneItem& it, uint32_t item_colour) {
    dc_.set_text_align(kAlignBaseline);
    dc_.set_bk_mode(kTransparent);
    dc_.set_text_color(item_colour);
    const std::string default_family = it.font_family.empty() ? "Arial" : it.font_family;
    for (const SceneTextRun& run : it.runs) {
      if (run.text.empty()) continue;
      const std::string& family = run.family.empty() ? default_family : run.family;
      const bool bold = run.weight < 0 ? it.bold : run.weight == 1;
      const bool italic = run.slant < 0 ? it.italic : run.slant == 1;
      uint32_t colour = item_colour;
      if (!run.color.empty() && !colorref_of_color(run.color, colour)) colour = item_colour;
      const RecordedFaces::Face* face = faces_.face(family, bold, italic);
      // The family name read from the file goes into the record, so that it names the font the
      // advances are measured with.
      const std::string& named = face && !face->family.empty() ? face->family : family;
      // A negative height asks GDI for the em size rather than the cell height.
      const uint32_t font = dc_.create_font(-to_logical(run.size * s_), bold ? 700 : 400, italic, utf8_to_utf16(named));
      dc_.select_object(font);
      dc_.set_text_color(colour);
      const std::u16string text = utf8_to_utf16(run.text);
      const double x = double(it.points[0].x) + double(run.dx);
      dc_.text_out(to_logical(x * s_), to_logical((it.points[0].y + run.dy + 0.8f * run.size) * s_), text,
                   face ? unit_advances(*face->font, text, run.size, x, s_) : std::vector<int32_t>{});
      dc_.select_object(kStockSystemFont);
      dc_.delete_object(font);
    }
    dc_.set_text_align(kAlignTopLeft);
    dc_.set_bk_mode(kOpaque);
    dc_.set_text_color(0);
  }

  void picture(const SceneItem& it) {
    if (it.points.size() < 2) return;
    const float x = std::min(it.points[0].x, it.points[1].x), y = std::min(it.points[0].y, it.points[1].y);
    const float w = std::fabs(it.points[1].x - it.points[0].x), h = std::fabs(it.points[1].y - it.points[0].y);
    if (!(w > 0) || !(h > 0)) return;
    const int32_t lx = to_logical(x * s_), ly = to_logical(y * s_);
    const int32_t lw = std::max(to_logical(w * s_), 1), lh = std::max(to_logical(h * s_), 1);
    // Ready pixels win over encoded bytes. The size_t arithmetic keeps width * height * 3 from
    // overflowing int.
    if (it.image_width >= 1 && it.image_height >= 1 &&
        it.image_pixels.size() >= size_t(it.image_width) * size_t(it.image_height) * 3) {
      dc_.stretch_rgb(lx, ly, lw, lh, it.image_pixels.data(), it.image_width, it.image_height);
      return;
    }
    if (it.image_bytes.empty()) return;
    int pw = 0, ph = 0;
    std::vector<unsigned char> rgb;
    // A cut-short picture would decode into black rows.
    if (picture_decode_cost(it.image_bytes.data(), it.image_bytes.size()).fault == PictureFault::none &&
        decode_image_rgb(it.image_bytes, pw, ph, rgb))
      dc_.stretch_rgb(lx, ly, lw, lh, rgb.data(), pw, ph);
  }

 private:
  // Runs draw with a solid brush and no pen, so shapes get no border. The stock brush must be back
  // before the delete, because GDI does not delete a brush that is still selected.
  template <class Draw> void with_brush(uint32_t colour, Draw draw) {
    const uint32_t brush = dc_.create_solid_brush(colour);
    dc_.select_object(kStockNullPen);
    dc_.select_object(brush);
    draw();
    dc_.select_object(kStockWhiteBrush);
    dc_.select_object(kStockBlackPen);
    dc_.delete_object(brush);
  }

  EmfRecorder& dc_;
  double s_;
  bool full_;
  RecordedFaces faces_;
};

void paint_items(EmfRecorder& dc, const VectorScene& scene, const EmfOptions& options, double s, bool full) {
  Painter p(dc, s, full, options.font_file);
  uint32_t c = 0;
  for (const SceneItem& it : scene.items) {
    switch (it.kind) {
      case kScenePolygon:
        // The outline is drawn when there is no usable fill, never on top of one.
        if (!it.fill.empty() && colorref_of_color(it.fill, c)) p.fill_polygon(it.points, c);
        else if (colorref_of_color(it.stroke, c)) p.outline(it.points, it.stroke_width, c, true, true);
        break;
      case kSceneLine:
        if (it.points.size() >= 2 && colorref_of_color(it.stroke, c)) p.line_item(it, c);
        break;
      case kSceneCircle:
        if (!it.points.empty() && colorref_of_color(it.fill, c)) p.circle(it.points[0], it.radius, c);
        break;
      case kSceneText:
        if (!it.points.empty() && colorref_of_color(it.fill, c)) p.text(it, c);
        break;
      case kSceneRoundedRect:
        if (it.points.size() >= 2 && colorref_of_color(it.fill, c)) p.rounded_rect(it, c);
        break;
      case kSceneImage:
        if (full) p.picture(it);
        break;
      case kSceneOpenPolyline:
        if (it.points.size() < 2 || !colorref_of_color(it.stroke, c)) break;
        if (full) {
          p.outline(it.points, it.stroke_width, c, false, it.miter_join);
        } else {
          for (size_t k = 0; k + 1 < it.points.size(); ++k) p.quad(it.points[k], it.points[k + 1], it.stroke_width, c);
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace

bool colorref_of_color(const std::string& text, uint32_t& colorref) {
  float r, g, b;
  if (!parse_color(text, r, g, b)) return false;
  auto ch = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  // Red ends up in the lowest byte: 1, 0.5, 0 gives 255, 128 and 0, which is 0x0080FF. When the
  // text does not parse, colorref keeps its old value.
  colorref = ch(r) | ch(g) << 8 | ch(b) << 16;
  return true;
}

DashPlan plan_dashes(float length, float dash, float gap, float stroke_width) {
  DashPlan plan;
  // The floor of 0.25 keeps the loops below moving even when dash and gap are both 0.
  const float period = std::max(dash + gap, 0.25f);
  if (dash < stroke_width) {
    plan.dots = true;
    plan.radius = std::max(stroke_width / 2, 0.35f);
    const double n = std::floor(double(length) / period);
    const bool many = n >= 2;
    const double count = many ? n + 1 : 2, m = many ? n : 1;
    // The dots are centred on the line, two at least: length 10 and period 3 give n = 3, o = 0.5
    // and dots at 0.5, 3.5, 6.5 and 9.5; length 4 gives two, at 0.5 and 3.5.
    const double o = (length - m * period) / 2;
    const int limit = int(std::min(count, 1e6));  // bounded for absurd lengths
    for (int i = 0; i < limit; ++i) plan.dot_at.push_back(float(o + i * double(period)));
  } else {
    // The last dash is cut at the line's end: length 8, dash 4 and gap 2 give 0 to 4 and 6 to 8.
    for (double t = 0; t < length && plan.dashes.size() < 1000000; t += period)
      plan.dashes.push_back({float(t), float(std::min(t + double(dash), double(length)))});
  }
  return plan;
}

void paint_scene_gdi(EmfRecorder& dc, const VectorScene& scene, const EmfOptions& options, double s) {
  uint32_t c = 0;
  if (options.background && colorref_of_color(scene.background, c)) {
    const uint32_t brush = dc.create_solid_brush(c);
    dc.select_object(kStockNullPen);
    dc.select_object(brush);
    dc.rectangle(0, 0, to_logical(scene.width * s) + 1, to_logical(scene.height * s) + 1);
    dc.select_object(kStockWhiteBrush);
    dc.select_object(kStockBlackPen);
    dc.delete_object(brush);
  }
  paint_items(dc, scene, options, s, false);
}

void paint_scene_gdiplus(EmfRecorder& dc, const VectorScene& scene, const EmfOptions& options, double s) {
  paint_items(dc, scene, options, s, true);
}

}  // namespace quorvane
