/*
 * Turns drawing requests into ImGui draw list calls, along two paths. The DrawListPainter methods
 * take points already in screen coordinates and ARGB colours, while draw_scene_items maps a list
 * of scene items by a scale and an origin and reads colours from text. Both meet in
 * fill_simple_polygon, which splits outlines that may be concave into triangles. Nothing is kept
 * between calls, and what is added later covers what came before.
 */
#include "gui/objects/draw_list_painter.h"

#include <algorithm>
#include <cmath>

namespace quorvane::guirender {

namespace {

ImVec2 im(VecPt p) { return ImVec2(p.x, p.y); }

std::vector<ImVec2> im_points(const std::vector<VecPt>& points) {
  std::vector<ImVec2> out;
  out.reserve(points.size());
  for (VecPt p : points) out.push_back(im(p));
  return out;
}

float cross(ImVec2 a, ImVec2 b, ImVec2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The point is inside when the three cross products do not differ in sign, so either winding
// works. A zero fits both, which makes points on an edge count as inside.
bool inside_triangle(ImVec2 p, ImVec2 a, ImVec2 b, ImVec2 c) {
  const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Samples both ends, so n segments give n + 1 points. The radii are applied before the rotation,
// so the angles are measured in the ellipse's own axes.
std::vector<VecPt> ellipse_points(VecPt c, float rx, float ry, float rot, float t0, float t1,
                                  int segments) {
  std::vector<VecPt> pts;
  pts.reserve(size_t(segments) + 1);
  const float cr = std::cos(rot), sr = std::sin(rot);
  for (int i = 0; i <= segments; ++i) {
    const float t = t0 + (t1 - t0) * float(i) / float(segments);
    const float px = rx * std::cos(t), py = ry * std::sin(t);
    pts.push_back({c.x + px * cr - py * sr, c.y + px * sr + py * cr});
  }
  return pts;
}

// Grows with the larger radius: 20 pixels give 30 segments. The limits keep small ellipses round
// and large ones affordable.
int segments_for(float rx, float ry) {
  return std::clamp(int(std::max(std::fabs(rx), std::fabs(ry)) * 1.5f), 16, 128);
}

ImU32 colour_text_to_im(const std::string& text, float opacity = 1.0f) {
  float r, g, b;
  // Text that does not parse gives 0, which most callers below take as nothing to paint.
  if (!parse_color(text, r, g, b)) return 0;
  return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, std::clamp(opacity, 0.0f, 1.0f)));
}

}  // namespace

// Swaps red and blue and keeps alpha and green: 0xFF112233 becomes 0xFF332211. Applying it twice
// gives the first value back.
ImU32 argb_to_im(uint32_t argb) {
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

// Cuts off one corner triangle at a time until three points are left, because ImGui's convex fill
// is wrong for concave outlines. The outline must not cross itself; fewer than three points draw
// nothing.
void fill_simple_polygon(ImDrawList* dl, const std::vector<ImVec2>& pts, ImU32 colour) {
  const size_t n = pts.size();
  if (n < 3) return;
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    const ImVec2 a = pts[i], b = pts[(i + 1) % n];
    area += double(a.x) * b.y - double(b.x) * a.y;
  }
  // The sign of the summed area gives the winding. Multiplying by it makes a convex corner
  // positive below, whichever way the outline runs.
  const float orient = area >= 0 ? 1.0f : -1.0f;
  std::vector<size_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = i;
  std::vector<ImVec2> tris;
  tris.reserve(3 * n);
  size_t guard = 0;
  // Counts the corners tried, as a bound on the work for outlines that can hardly be split.
  while (idx.size() > 3 && guard < 4 * n * n) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i, ++guard) {
      const size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i],
                   in = idx[(i + 1) % idx.size()];
      const ImVec2 a = pts[ip], b = pts[ic], c = pts[in];
      // An inward or straight corner cannot be cut off.
      if (orient * cross(a, b, c) <= 0) continue;
      bool blocked = false;
      for (size_t j : idx)
        if (j != ip && j != ic && j != in && inside_triangle(pts[j], a, b, c)) {
          blocked = true;
          break;
        }
      if (blocked) continue;
      tris.insert(tris.end(), {a, b, c});
      // The positions have shifted after the removal, so the search starts again from the front.
      idx.erase(idx.begin() + ptrdiff_t(i));
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
  // No corner could be cut: the triangles gathered so far are dropped and the whole outline is
  // filled as if convex, so that something still shows.
  if (idx.size() > 3) {
    dl->AddConvexPolyFilled(pts.data(), int(n), colour);
    return;
  }
  tris.insert(tris.end(), {pts[idx[0]], pts[idx[1]], pts[idx[2]]});
  for (size_t i = 0; i + 2 < tris.size(); i += 3)
    dl->AddTriangleFilled(tris[i], tris[i + 1], tris[i + 2], colour);
}

void DrawListPainter::polyline(const std::vector<VecPt>& points, float width, uint32_t colour) {
  if (points.size() < 2) return;
  const std::vector<ImVec2> p = im_points(points);
  dl_->AddPolyline(p.data(), int(p.size()), argb_to_im(colour), ImDrawFlags_None, width);
}

void DrawListPainter::line(VecPt a, VecPt b, float width, uint32_t colour) {
  dl_->AddLine(im(a), im(b), argb_to_im(colour), width);
}

void DrawListPainter::fill_triangle(VecPt a, VecPt b, VecPt c, uint32_t colour) {
  dl_->AddTriangleFilled(im(a), im(b), im(c), argb_to_im(colour));
}

void DrawListPainter::fill_circle(VecPt centre, float radius, uint32_t colour) {
  dl_->AddCircleFilled(im(centre), radius, argb_to_im(colour));
}

void DrawListPainter::fill_convex(const std::vector<VecPt>& points, uint32_t colour) {
  if (points.size() < 3) return;
  const std::vector<ImVec2> p = im_points(points);
  dl_->AddConvexPolyFilled(p.data(), int(p.size()), argb_to_im(colour));
}

void DrawListPainter::circle(VecPt centre, float radius, float width, uint32_t colour) {
  // Zero segments lets ImGui choose the number from the radius.
  dl_->AddCircle(im(centre), radius, argb_to_im(colour), 0, width);
}

void DrawListPainter::ellipse(VecPt centre, float rx, float ry, float rotation, float width,
                              uint32_t colour, bool filled) {
  const int n = segments_for(rx, ry);
  std::vector<VecPt> pts = ellipse_points(centre, rx, ry, rotation, 0, 6.2831853f, n);
  // The last sample falls on the first again; it is dropped because both calls below close the
  // shape themselves.
  pts.pop_back();
  const std::vector<ImVec2> p = im_points(pts);
  if (filled)
    dl_->AddConvexPolyFilled(p.data(), int(p.size()), argb_to_im(colour));
  else
    dl_->AddPolyline(p.data(), int(p.size()), argb_to_im(colour), ImDrawFlags_Closed, width);
}

void DrawListPainter::arc(VecPt centre, float rx, float ry, float rotation, float start, float end,
                          float width, uint32_t colour) {
  const float turn = std::fabs(end - start) / 6.2831853f;
  // An arc gets its share of a full ellipse's segments: a quarter turn at radius 20 gets 7 of 30.
  // At least two keep a short arc from becoming a single chord.
  const int n = std::max(2, int(float(segments_for(rx, ry)) * std::max(turn, 0.05f)));
  polyline(ellipse_points(centre, rx, ry, rotation, start, end, n), width, colour);
}

void DrawListPainter::fill_polygon(const std::vector<VecPt>& points, uint32_t colour) {
  fill_simple_polygon(dl_, im_points(points), argb_to_im(colour));
}

// A point p lands at o + k * p, and k also scales radii, stroke widths and text sizes. Without a
// font, ImGui's current one is used.
void draw_scene_items(ImDrawList* dl, const std::vector<SceneItem>& items, float k, ImVec2 o,
                      ImFont* font) {
  auto map = [&](VecPt p) { return ImVec2(o.x + k * p.x, o.y + k * p.y); };
  if (!font) font = ImGui::GetFont();
  for (const SceneItem& it : items) {
    std::vector<ImVec2> pts;
    pts.reserve(it.points.size());
    for (VecPt p : it.points) pts.push_back(map(p));
    const float w = std::max(k * it.stroke_width, 0.7f);
    switch (it.kind) {
      case kScenePolygon: {
        // A translucent fill, when given, takes the place of the plain one and is the only case
        // that uses the opacity.
        const ImU32 c = it.fill_translucent.empty()
                            ? colour_text_to_im(it.fill)
                            : colour_text_to_im(it.fill_translucent, it.fill_opacity);
        if (c) fill_simple_polygon(dl, pts, c);
        break;
      }
      case kSceneLine:
        if (pts.size() >= 2) dl->AddLine(pts[0], pts[1], colour_text_to_im(it.stroke), w);
        break;
      case kSceneCircle:
        if (!pts.empty()) {
          if (ImU32 c = colour_text_to_im(it.fill)) dl->AddCircleFilled(pts[0], k * it.radius, c);
          if (ImU32 c = colour_text_to_im(it.stroke)) dl->AddCircle(pts[0], k * it.radius, c, 0, w);
        }
        break;
      case kSceneOpenPolyline:
        dl->AddPolyline(pts.data(), int(pts.size()), colour_text_to_im(it.stroke), ImDrawFlags_None, w);
        break;
      case kSceneRoundedRect:
        // The two points are opposite corners of the rectangle.
        if (pts.size() >= 2) {
          if (ImU32 c = colour_text_to_im(it.fill)) dl->AddRectFilled(pts[0], pts[1], c, k * it.radius);
          if (ImU32 c = colour_text_to_im(it.stroke)) dl->AddRect(pts[0], pts[1], c, k * it.radius, 0, w);
        }
        break;
      case kSceneText:
        if (!pts.empty())
          for (const SceneTextRun& run : it.runs) {
            const float px = k * run.size;
            // Text under 3 pixels is left out: size 2 at a scale of 1.4 gives 2.8.
            if (px < 3) continue;
            const ImU32 c = colour_text_to_im(run.color.empty() ? it.fill : run.color);
            // A run whose colour cannot be read is drawn in black, where a shape would be left
            // unpainted.
            dl->AddText(font, px, ImVec2(pts[0].x + k * run.dx, pts[0].y + k * run.dy), c ? c : IM_COL32_BLACK,
                        run.text.c_str());
          }
        break;
      default:  // images are not drawn here
        break;
    }
    // The outline comes after the switch so that it lies over the polygon's fill.
    if (it.kind == kScenePolygon && !it.stroke.empty() && it.stroke_width > 0)
      if (ImU32 c = colour_text_to_im(it.stroke))
        dl->AddPolyline(pts.data(), int(pts.size()), c, ImDrawFlags_Closed, w);
  }
}

}  // namespace quorvane::guirender
