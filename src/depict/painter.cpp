/*
 * Turns each drawing call into items of the shared scene, so the order of calls is the order in
 * which items are appended. Curves are flattened to points here: ellipses and circle outlines
 * become closed polylines or polygons, and arcs go through polyline. Colours are blended over
 * white on the way in. Filled shapes then pass through mark_translucent, which edits the newest
 * scene item and so has to run straight after the call that added it.
 */
#include "depict/painter.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>

namespace quorvane {

namespace {
// The mask drops the alpha bits, which keeps the text at '#' plus six digits; with the terminating
// null that fills the 8-byte buffer exactly.
std::string hex_rgb(uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", unsigned(rgb & 0xFFFFFF));
  return buf;
}

// Points of the whole rotated ellipse; the first point is not repeated.
std::vector<VecPt> ellipse_points(VecPt c, float rx, float ry, float rot, float width) {
  // The angle step shrinks as the stroke's outer radius grows, which keeps the chords of a circle
  // about 0.02 units from the true curve. With rx = ry = 10 and width 2 the step is sqrt(0.16 /
  // 11.001) = 0.1206, so n = 52.1 and 53 points are made.
  const float big = std::max(std::fabs(rx), std::fabs(ry));
  // The floor keeps the aspect ratio finite for a flat ellipse.
  const float small = std::max(std::min(std::fabs(rx), std::fabs(ry)), 0.01f);
  const double step = std::sqrt(0.16 / (double(big) + 0.5 * double(width) + 0.001));
  double n = (double(big) / double(small)) * (2 * M_PI / step);
  // Clamped before the conversion to int: tiny shapes still get 24 points, and very long thin ones
  // stop at 4096.
  n = std::clamp(n, 24.0, 4096.0);
  const int count = std::max(2, int(std::ceil(n)));
  std::vector<VecPt> pts;
  pts.reserve(size_t(count));
  const double cr = std::cos(rot), sr = std::sin(rot);
  for (int i = 0; i < count; ++i) {
    const double t = 2 * M_PI * i / count;
    const double px = rx * std::cos(t), py = ry * std::sin(t);
    pts.push_back({float(c.x + px * cr - py * sr), float(c.y + px * sr + py * cr)});
  }
  return pts;
}
}  // namespace

// Each channel becomes c * a + 255 * (1 - a). For 0x80FF0000, a is 128/255, red stays 255 and
// green and blue become 127, giving "#ff7f7f".
std::string blended_colour_text(uint32_t argb) {
  const double a = double((argb >> 24) & 0xFF) / 255.0;
  auto ch = [&](int shift) {
    const double c = double((argb >> shift) & 0xFF);
    return uint32_t(std::lround(c * a + (1 - a) * 255));
  };
  return hex_rgb((ch(16) << 16) | (ch(8) << 8) | ch(0));
}

std::string blended_colour_text_upper(uint32_t argb) {
  std::string out = blended_colour_text(argb);
  // The cast matters because toupper is undefined for negative char values; '#' passes through
  // unchanged.
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Opaque colours leave the item alone. For 0x80FF0000 the item keeps its blended fill and also
// gets "#ff0000" with opacity 128/255.
void ScenePainter::mark_translucent(uint32_t colour) {
  const uint32_t alpha = colour >> 24;
  if (alpha == 255 || scene_.items.empty()) return;
  SceneItem& it = scene_.items.back();
  it.fill_translucent = hex_rgb(colour);
  it.fill_opacity = float(alpha) / 255.0f;
}

void ScenePainter::polyline(const std::vector<VecPt>& points, float width, uint32_t colour) {
  if (points.size() < 2) return;
  // Two points have no joint, so they go out as a plain line without the miter setting.
  if (points.size() == 2) {
    scene_.add_line(points[0].x, points[0].y, points[1].x, points[1].y, blended_colour_text(colour), width);
    return;
  }
  scene_.add_open_polyline(points, blended_colour_text(colour), width);
  scene_.items.back().miter_join = true;
}

void ScenePainter::line(VecPt a, VecPt b, float width, uint32_t colour) {
  scene_.add_line(a.x, a.y, b.x, b.y, blended_colour_text(colour), width);
}

void ScenePainter::fill_triangle(VecPt a, VecPt b, VecPt c, uint32_t colour) {
  scene_.add_polygon({a, b, c}, blended_colour_text(colour));
  mark_translucent(colour);
}

void ScenePainter::fill_circle(VecPt centre, float radius, uint32_t colour) {
  scene_.add_circle(centre.x, centre.y, radius, blended_colour_text(colour));
  mark_translucent(colour);
}

void ScenePainter::fill_convex(const std::vector<VecPt>& points, uint32_t colour) {
  scene_.add_polygon(points, blended_colour_text(colour));
  mark_translucent(colour);
}

void ScenePainter::circle(VecPt centre, float radius, float width, uint32_t colour) {
  ellipse(centre, radius, radius, 0, width, colour, false);
}

void ScenePainter::ellipse(VecPt centre, float rx, float ry, float rotation, float width, uint32_t colour,
                           bool filled) {
  // The width also enters the point count, so it affects a filled ellipse's smoothness though
  // nothing is stroked.
  std::vector<VecPt> pts = ellipse_points(centre, rx, ry, rotation, width);
  if (filled) {
    scene_.add_polygon(std::move(pts), blended_colour_text(colour));
    mark_translucent(colour);
  } else {
    scene_.add_polyline(std::move(pts), blended_colour_text(colour), width);
  }
}

void ScenePainter::arc(VecPt centre, float rx, float ry, float rotation, float start, float end, float width,
                       uint32_t colour) {
  const float sweep = end - start;
  // The limit lies 0.0001 below 2 pi, so a full turn that lost a little in float arithmetic still
  // counts as full.
  const bool full = std::fabs(sweep) >= 6.2830853f;
  const float rmax = std::max(std::fabs(rx), std::fabs(ry));
  const float rmin = std::max(std::min(std::fabs(rx), std::fabs(ry)), 0.01f);
  double nturn = (double(rmax) / double(rmin)) * 2 * M_PI /
                 std::sqrt(0.16 / (double(width) / 2 + double(rmax) + 0.001));
  nturn = std::max(std::min(nturn, 4096.0), 24.0);
  // The arc gets its share of a whole turn's points. With both radii 10 and width 2 a turn needs
  // 52.1, so a quarter turn takes ceil(13.02) = 14 segments and 15 points. The sign of the sweep
  // is dropped here but kept in t, so arcs run either way.
  const int n = std::max(int(std::ceil(std::fabs(double(sweep)) * nturn / (2 * M_PI))), 2);
  const double cr = std::cos(rotation), sr = std::sin(rotation);
  std::vector<VecPt> pts;
  // A full turn stops one step early because point n would fall on point 0; the first two points
  // are appended again below.
  const int last = full ? n - 1 : n;
  pts.reserve(size_t(last) + 3);
  for (int i = 0; i <= last; ++i) {
    const double t = double(start) + double(i) * double(sweep) / n;
    const double px = rx * std::cos(t), py = ry * std::sin(t);
    pts.push_back({float(centre.x + px * cr - py * sr), float(centre.y + px * sr + py * cr)});
  }
  if (full && pts.size() >= 2) {
    // Overlapping ends: no notch where the stroke starts.
    pts.push_back(pts[0]);
    pts.push_back(pts[1]);
  }
  polyline(pts, width, colour);
}

void ScenePainter::fill_polygon(const std::vector<VecPt>& points, uint32_t colour) {
  if (points.size() < 3) return;
  fill_convex(points, colour);
}

void ScenePainter::fill_rect(VecPt a, VecPt b, float rounding, uint32_t colour) {
  // A fully transparent colour would blend to solid white and cover what lies beneath, so nothing
  // is added.
  if ((colour >> 24) == 0) return;
  scene_.add_rounded_rect(a.x, a.y, b.x, b.y, blended_colour_text_upper(colour), rounding);
}

void ScenePainter::stroke_rect(VecPt a, VecPt b, float, float width, uint32_t colour) {
  scene_.add_polyline({{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}, blended_colour_text_upper(colour), width);
}

void ScenePainter::text(VecPt at, float size, uint32_t colour, const std::string& text) {
  if (text.empty()) return;
  SceneItem item;
  item.kind = kSceneText;
  item.points = {at};
  item.fill = blended_colour_text_upper(colour);
  item.font_family = text_family;
  SceneTextRun run;
  run.text = text;
  run.size = size;
  item.runs.push_back(std::move(run));
  scene_.items.push_back(std::move(item));
}

float ScenePainter::text_width(const std::string& text, float size) {
  // An empty measurer falls back to the estimate; only the x extent of the measured size is used.
  return (measure_ ? measure_ : TextMeasure(approx_text_size))(text, size).x;
}

}  // namespace quorvane
