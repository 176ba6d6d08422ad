/*
 * Turns one placed graphic into strokes, fills and arcs on an ObjectPainter. draw_graphic_object
 * builds a short-lived GraphicPainter, whose constructor maps the box to picture units and derives
 * the colours, stroke width, symbol radius and head size that the drawing methods share. draw
 * paints the shadow first, then either the transformed outline or the drawing of the kind. The
 * line-like kinds stroke through helpers that choose solid, dashed or dotted output, and fills
 * come before outlines so that the outline stays on top. The free functions at the end keep no
 * state.
 */
#include "depict/graphics.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

constexpr float kPi = 3.14159265358979f;

VecPt lerp(VecPt a, VecPt b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
VecPt rotate_vec(VecPt v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }

// Shared derived values and line-style strokes of one graphic.
class GraphicPainter {
 public:
  GraphicPainter(ObjectPainter& p, const PlacedGraphic& g, const ViewTransform& t) : p_(p), g_(g), t_(t) {
    // The size is signed, so P1 may lie left of or above P0. Code that needs an extent takes fabs
    // of dX and dY, while lines and brackets read the sign as a direction.
    P0 = t.map(g.x, g.y);
    P1 = t.map(g.x + g.w, g.y + g.h);
    C = (P0 + P1) * 0.5f;
    dX = P1.x - P0.x;
    dY = P1.y - P0.y;
    sc = t.scale > 0 ? t.scale : 1;
    // Colour 0 means unset and gives the default dark grey, so a stored pure black is drawn as
    // 1A1A1A too. An unset fill follows the line colour.
    line = g.color == 0 ? 0xFF1A1A1Au : (0xFF000000u | (g.color & 0xFFFFFF));
    fill_base = g.fill == 0 ? line : (0xFF000000u | (g.fill & 0xFFFFFF));
    // Only solid and sphere fills use falpha; a tint has the fixed alpha 0.235, which with_alpha
    // rounds to 60 of 255.
    fill_colour = (g.gflags & (GFLAG_SOLID | GFLAG_SPHERE)) ? with_alpha(fill_base, g.falpha)
                                                             : with_alpha(fill_base, 0.23529412f);
    filled = (g.kind == GRAPHIC_RECT || g.kind == GRAPHIC_ELLIPSE) &&
             (g.gflags & (GFLAG_TINT | GFLAG_SOLID | GFLAG_SPHERE));
    // Stroke 1 at scale 10 gives 2.12 picture units, or 4.23 when bold. The floor of 0.5 keeps
    // hairlines visible when zoomed far out.
    w = std::max(std::max(g.stroke, 0.05f) * 0.21166667f * ((g.gflags & GFLAG_BOLD) ? 2.0f : 1.0f) * sc, 0.5f);
    dashed = (g.gflags & GFLAG_DASHED) != 0;
    // The dotted field counts only together with the dashed flag, so code that tests dotted first
    // still falls through correctly to dashed and solid.
    dotted = dashed && g.dotted;
    const float half = std::max(std::fabs(g.w), std::fabs(g.h)) / 2;
    // Half the longer side, so a 4 by 2 box at scale 10 gives 20. A box with a half side of 0.3 or
    // less, such as a symbol placed without a size, gets radius 1.6 on the sheet. R is therefore
    // above zero for finite sizes, and cycle_arc can divide by it.
    R = sc * (half > 0.3f ? half : 1.6f);
    H = 5.5f * w + 4.5f;
    cr = std::cos(g.rot);
    sr = std::sin(g.rot);
  }

  void draw() {
    // Must come first, since later painting covers earlier painting.
    if (g_.gflags & GFLAG_DROP_SHADOW) shadow();
    // A transformed graphic is drawn from its sheet outline whatever its kind, so the switch below
    // handles only untransformed ones.
    if (g_.is_transformed()) {
      transformed();
      return;
    }
    switch (g_.kind) {
      case GRAPHIC_LINE: line_kind(); break;
      case GRAPHIC_RECT: rect_kind(); break;
      case GRAPHIC_ELLIPSE: ellipse_kind(); break;
      case GRAPHIC_ARC: arc_kind(); break;
      case GRAPHIC_BRACKET_SQUARE:
      case GRAPHIC_BRACKET_CURLY:
      case GRAPHIC_BRACKET_ROUND: bracket_kind(); break;
      case GRAPHIC_PLUS:
      case GRAPHIC_SYM_CIRCLE_MINUS:
        p_.circle(C, R, w, line);
        stroke_segment({C.x - 0.55f * R, C.y}, {C.x + 0.55f * R, C.y});
        if (g_.kind == GRAPHIC_PLUS) stroke_segment({C.x, C.y - 0.55f * R}, {C.x, C.y + 0.55f * R});
        break;
      case GRAPHIC_SYM_PLUS:
        stroke_segment({C.x - R, C.y}, {C.x + R, C.y});
        stroke_segment({C.x, C.y - R}, {C.x, C.y + R});
        break;
      case GRAPHIC_SYM_MINUS: stroke_segment({C.x - R, C.y}, {C.x + R, C.y}); break;
      case GRAPHIC_SYM_ELECTRON: p_.fill_circle(C, std::max(0.28f * R, 1.5f), line); break;
      case GRAPHIC_SYM_LONE_PAIR: {
        const VecPt d = P1 - P0;
        const float l = length(d);
        // The two dots lie along the box diagonal; a box of no length has no direction and falls
        // back to horizontal instead of dividing by zero.
        const VecPt e = l < 0.001f ? VecPt{1, 0} : (d * (1 / l));
        const float a = std::max(0.55f * R, 2.5f), r = std::max(0.26f * R, 1.5f);
        p_.fill_circle(C - e * a, r, line);
        p_.fill_circle(C + e * a, r, line);
        break;
      }
      case GRAPHIC_SYM_DAGGER:
      case GRAPHIC_SYM_DOUBLE_DAGGER:
        stroke_segment({C.x, C.y - R}, {C.x, C.y + R});
        stroke_segment({C.x - 0.6f * R, C.y - 0.45f * R}, {C.x + 0.6f * R, C.y - 0.45f * R});
        if (g_.kind == GRAPHIC_SYM_DOUBLE_DAGGER)
          stroke_segment({C.x - 0.6f * R, C.y + 0.35f * R}, {C.x + 0.6f * R, C.y + 0.35f * R});
        break;
      case GRAPHIC_ORBITAL_S:
      case GRAPHIC_ORBITAL_P:
      case GRAPHIC_ORBITAL_D: orbital_kind(); break;
      case GRAPHIC_SYM_CHECK:
      case GRAPHIC_SYM_CROSS: badge_kind(); break;
      // One arc of 300 degrees; the three-arrow form below uses arcs of 88 degrees starting 120
      // apart, which leaves gaps of 32 degrees for the heads.
      case GRAPHIC_SYM_CYCLE: cycle_arc(-1.0207963f, 4.2151914f); break;
      case GRAPHIC_SYM_CYCLE3:
        for (float start : {-74.0f, 46.0f, 166.0f}) cycle_arc(start * kPi / 180, (start + 88) * kPi / 180);
        break;
      default: break;  // legacy clip-art kinds become images when read
    }
  }

 private:
  VecPt rot_about_centre(VecPt q) const { return C + rotate_vec(q - C, cr, sr); }

  // Dashes start at a and are cut off at b. With w = 1 the dash and the gap are both 4, so a
  // length of 10 gets dashes 0 to 4 and 8 to 10. Each call restarts the pattern.
  void stroke_segment(VecPt a, VecPt b) {
    if (!dashed) {
      p_.line(a, b, w, line);
      return;
    }
    if (dotted) {
      stroke_dots({a, b}, false);
      return;
    }
    const float L = length(b - a);
    if (L < 0.001f) return;
    const VecPt u = (b - a) * (1 / L);
    const float D = std::max(4 * w, 3.0f);
    for (int k = 0;; ++k) {
      const float t = 2 * D * float(k);
      if (!(t < L)) break;
      p_.line(a + u * t, a + u * std::min(t + D, L), w, line);
    }
  }

  void stroke_polyline(std::vector<VecPt> pts, bool closed) {
    if (pts.size() < 2) return;
    if (dotted) {
      stroke_dots(pts, closed);
    } else if (dashed) {
      for (size_t i = 1; i < pts.size(); ++i) stroke_segment(pts[i - 1], pts[i]);
      if (closed && pts.size() > 2) stroke_segment(pts.back(), pts.front());
    } else {
      // Repeating the first two points carries the path through the starting corner, so it is
      // joined like the others instead of showing two line ends. The line colour is opaque, so the
      // doubled first edge does not show.
      if (closed) {
        pts.push_back(pts[0]);
        pts.push_back(pts[1]);
      }
      p_.polyline(pts, w, line);
    }
  }

  // Running length at each vertex: entry 0 is 0 and the last entry is the total, which point_at
  // needs to turn a distance into a position.
  static std::vector<float> cumulative(const std::vector<VecPt>& pts) {
    std::vector<float> c(pts.size(), 0);
    for (size_t i = 1; i < pts.size(); ++i) c[i] = c[i - 1] + length(pts[i] - pts[i - 1]);
    return c;
  }

  // Needs at least two points. seg is a cursor that only moves forward, so calls that share it
  // must pass s in rising order; this makes a whole walk linear in the number of points.
  static VecPt point_at(const std::vector<VecPt>& pts, const std::vector<float>& cum, float s, size_t& seg) {
    while (seg + 1 < pts.size() - 1 && cum[seg + 1] < s) ++seg;
    const float l = cum[seg + 1] - cum[seg];
    const float f = l > 0 ? (s - cum[seg]) / l : 0;
    return lerp(pts[seg], pts[seg + 1], std::clamp(f, 0.0f, 1.0f));
  }

  void stroke_dots(std::vector<VecPt> pts, bool closed) {
    if (pts.size() < 2) return;
    if (closed) pts.push_back(pts[0]);
    const std::vector<float> cum = cumulative(pts);
    const float T = cum.back();
    // A path of no length still shows one dot, whereas the dash helpers draw nothing.
    if (T < 0.001f) {
      p_.fill_circle(pts[0], w / 2, line);
      return;
    }
    const float spacing = std::max(2.5f * w, 2.0f);
    // The spacing is stretched or squeezed to fit whole steps. With w = 1 and T = 11, 11 / 2.5
    // rounds to 4 steps of 2.75, which is 5 dots on an open path.
    const int n = std::max(int(std::lround(T / spacing)), 1);
    const float step = T / float(n);
    size_t seg = 0;
    // On a closed path the dot at T would fall on the one at 0, so it is left out.
    const int last = closed ? n - 1 : n;
    for (int k = 0; k <= last; ++k) p_.fill_circle(point_at(pts, cum, std::min(float(k) * step, T), seg), w / 2, line);
  }

  // Dashes run around corners with the pattern fitted to the whole path, unlike stroke_segment,
  // which restarts for each segment.
  void stroke_fitted_dashes(std::vector<VecPt> pts, bool closed) {
    if (pts.size() < 2) return;
    if (closed) pts.push_back(pts[0]);
    const std::vector<float> cum = cumulative(pts);
    const float T = cum.back();
    if (T < 0.001f) return;
    const float D = std::max(4 * w, 3.0f);
    int n;
    float d;
    // A loop holds n dashes and n gaps, so the pattern meets itself evenly. An open path holds n
    // dashes and n - 1 gaps, so both ends carry a dash: with w = 1 and T = 30, n is 4 and d is 30
    // / 7.
    if (closed) {
      n = std::max(int(std::lround(T / (2 * D))), 2);
      d = T / float(2 * n);
    } else {
      n = std::max(int(std::lround((T + D) / (2 * D))), 1);
      d = T / float(2 * n - 1);
    }
    for (int k = 0; k < n; ++k) {
      const float s0 = std::min(2 * float(k) * d, T), s1 = std::min(2 * float(k) * d + d, T);
      if (s1 <= s0) continue;
      std::vector<VecPt> dash;
      size_t seg = 0;
      dash.push_back(point_at(pts, cum, s0, seg));
      // Vertices inside the dash are kept so that it bends with the path instead of cutting the
      // corner.
      for (size_t i = 1; i + 1 < pts.size(); ++i)
        if (cum[i] > s0 && cum[i] < s1) dash.push_back(pts[i]);
      size_t seg2 = 0;
      dash.push_back(point_at(pts, cum, s1, seg2));
      p_.polyline(dash, w, line);
    }
  }

  void stroke_ellipse_arc(VecPt c, float rx, float ry, float rotation, float a0, float a1, bool closed) {
    if (!dashed) {
      p_.arc(c, rx, ry, rotation, a0, a1, w, line);
      return;
    }
    const float co = std::cos(rotation), si = std::sin(rotation);
    auto at = [&](float th) { return c + rotate_vec({rx * std::cos(th), ry * std::sin(th)}, co, si); };
    if (dotted) {
      std::vector<VecPt> pts;
      // The closed form leaves out sample 360, because stroke_dots adds the first point again
      // itself.
      const int count = closed ? 360 : 361;
      for (int i = 0; i < count; ++i) pts.push_back(at(a0 + (a1 - a0) * float(i) / 360));
      stroke_dots(pts, closed);
      return;
    }
    // Equal angles do not cover equal lengths on an ellipse, so a table of 721 running lengths is
    // built to place dashes by distance. The local vector hides the length function, hence the
    // qualified call below.
    std::vector<float> angle(721), length(721, 0);
    VecPt prev{};
    for (int i = 0; i <= 720; ++i) {
      angle[size_t(i)] = a0 + (a1 - a0) * float(i) / 720;
      const VecPt q = at(angle[size_t(i)]);
      if (i > 0) length[size_t(i)] = length[size_t(i) - 1] + quorvane::length(q - prev);
      prev = q;
    }
    const float T = length.back();
    if (T < 0.001f) return;
    // Inverts the table: finds the first entry not below s and interpolates the angle within that
    // step. The binary search works because running lengths never fall, even when a1 is less than
    // a0.
    auto angle_at = [&](float s) {
      const auto it = std::lower_bound(length.begin(), length.end(), s);
      if (it == length.begin()) return angle[0];
      if (it == length.end()) return angle.back();
      const size_t i = size_t(it - length.begin());
      const float l0 = length[i - 1], l1 = length[i];
      const float f = l1 > l0 ? (s - l0) / (l1 - l0) : 0;
      return angle[i - 1] + (angle[i] - angle[i - 1]) * f;
    };
    const float D = std::max(4 * w, 3.0f);
    if (closed) {
      const int n = std::max(int(std::lround(T / (2 * D))), 4);
      const float step = T / float(n);
      for (int k = 0; k < n; ++k)
        p_.arc(c, rx, ry, rotation, angle_at(float(k) * step), angle_at(float(k) * step + step / 2), w, line);
    } else {
      const int n = std::max(int(std::lround((T + D) / (2 * D))), 1);
      const float d = T / float(2 * n - 1);
      for (int k = 0; k < n; ++k)
        p_.arc(c, rx, ry, rotation, angle_at(2 * float(k) * d), angle_at(float(2 * k + 1) * d), w, line);
    }
  }

  // The back corners lie H from the tip at 0.4 radians to each side, so the head is about 0.92 H
  // deep. Strokes shortened by 0.6 H therefore end inside it.
  void draw_line_head(VecPt tip, VecPt from) {
    const float a = std::atan2(tip.y - from.y, tip.x - from.x);
    p_.fill_triangle(tip, tip - VecPt{std::cos(a - 0.4f), std::sin(a - 0.4f)} * H,
                     tip - VecPt{std::cos(a + 0.4f), std::sin(a + 0.4f)} * H, line);
  }

  // Shortens an outline by 0.6 H at its end (or start) so a head covers the stroke end.
  void trim_for_head(std::vector<VecPt>& pts, bool at_end) const {
    if (pts.size() <= 2) return;
    if (!at_end) std::reverse(pts.begin(), pts.end());
    float remain = 0.6f * H;
    while (remain > 0 && pts.size() >= 2) {
      const VecPt seg = pts.back() - pts[pts.size() - 2];
      const float l = length(seg);
      // Whole segments are dropped while they fit in the remaining cut, but two points are always
      // left. With 6 to cut and final segments of 4 and 5, the 4 goes and the 5 becomes 3.
      if (l <= remain && pts.size() > 2) {
        pts.pop_back();
        remain -= l;
      } else {
        if (l > 0) pts.back() = pts.back() - seg * (std::min(remain, l) / l);
        break;
      }
    }
    if (!at_end) std::reverse(pts.begin(), pts.end());
  }

  void sphere_layers(const std::vector<VecPt>& shape, VecPt Q, bool convex) {
    const uint32_t dark = lerp_colour(fill_base, 0xFF000000u, 0.3f);
    const uint32_t light = lerp_colour(fill_base, 0xFFFFFFFFu, 0.85f);
    const float alpha = std::clamp(g_.falpha, 0.0f, 1.0f);
    for (int i = 0; i < 28; ++i) {
      const float f = 1 - float(i) / 28, t = float(i) / 27;
      const uint32_t colour = with_alpha(lerp_colour(dark, light, std::pow(t, 1.5f)), alpha);
      std::vector<VecPt> layer;
      layer.reserve(shape.size());
      // This equals Q + (q - Q) * f, a shrink toward the highlight point Q. f runs from 1 down to
      // 1/28 while the colour goes from dark to light, so the full outline is painted first and
      // the small bright layers last.
      for (const VecPt& q : shape) layer.push_back((q - C) * f + C + (Q - C) * (1 - f));
      if (convex) p_.fill_convex(layer, colour);
      else p_.fill_polygon(layer, colour);
    }
  }

  // The default is a quarter of the shorter side. A larger explicit corner is not limited here;
  // rounded_rect_polygon caps it at half the shorter side.
  float rect_radius() const {
    if (!(g_.gflags & GFLAG_ROUNDED)) return 0;
    return g_.corner > 0 ? g_.corner * sc : std::min(std::fabs(dY), std::fabs(dX)) * 0.25f;
  }

  std::vector<VecPt> sheet_outline(bool& closed) const {
    std::vector<VecPt> pts;
    g_.outline_on_sheet(pts, closed);
    for (VecPt& q : pts) q = t_.map(q.x, q.y);
    return pts;
  }

  void shadow() {
    const uint32_t shadow_rgb = g_.shcolor ? g_.shcolor : (g_.color ? g_.color : 0x1A1A1Au);
    const float offset = g_.shadow > 0 ? g_.shadow : 0.9f;
    std::vector<VecPt> E;
    bool placed = false;
    if (g_.is_transformed()) {
      bool closed = false;
      std::vector<VecPt> o = sheet_outline(closed);
      if (closed) {
        E = std::move(o);
        placed = true;
      }
    }
    if (!placed) {
      // Only rectangles and ellipses have a closed outline built here. With E left empty, other
      // kinds take the offset copy at the end.
      if (g_.kind == GRAPHIC_RECT) {
        E = rounded_rect_polygon(P0, P1, rect_radius(), 0);
      } else if (g_.kind == GRAPHIC_ELLIPSE) {
        for (int i = 0; i < 96; ++i) {
          const float a = 2 * kPi * float(i) / 96;
          E.push_back({C.x + std::fabs(dX) / 2 * std::cos(a), C.y + std::fabs(dY) / 2 * std::sin(a)});
        }
      }
      for (VecPt& q : E) q = rot_about_centre(q);
    }
    if (!E.empty()) {
      const float d = offset * sc;
      // Twice the signed area; its sign gives the winding, which mirroring can reverse, and sigma
      // corrects the edge test for it.
      double area = 0;
      for (size_t i = 0; i < E.size(); ++i) {
        const VecPt a = E[i], b = E[(i + 1) % E.size()];
        area += double(a.x) * b.y - double(b.x) * a.y;
      }
      const float sigma = area >= 0 ? 1.0f : -1.0f;
      const uint32_t colour = 0xFF000000u | (shadow_rgb & 0xFFFFFF);
      for (size_t i = 0; i < E.size(); ++i) {
        const VecPt a = E[i], b = E[(i + 1) % E.size()];
        // Tests whether the edge's outward normal points along the shift (d, d). For an upright
        // square with positive d, the right and bottom edges pass, and each is swept into a
        // parallelogram. The inside is not painted, so no shadow colour shows through a
        // translucent or absent fill.
        if (sigma * d * ((b.y - a.y) - (b.x - a.x)) > 0)
          p_.fill_convex({a, b, b + VecPt{d, d}, a + VecPt{d, d}}, colour);
      }
      return;
    }
    PlacedGraphic copy = g_;
    // The mask must leave out GFLAG_DROP_SHADOW, because draw_graphic_object below would otherwise
    // cast a shadow of the shadow without end.
    copy.gflags = uint8_t(g_.gflags & 0x73);
    copy.color = shadow_rgb;
    copy.x += offset;
    copy.y += offset;
    draw_graphic_object(p_, copy, t_);
  }

  void transformed() {
    bool closed = false;
    const std::vector<VecPt> outline = sheet_outline(closed);
    if (outline.size() < 2) return;
    if (closed) {
      if (g_.gflags & GFLAG_SPHERE) {
        float x0 = outline[0].x, x1 = x0, y0 = outline[0].y, y1 = y0;
        for (const VecPt& q : outline) {
          x0 = std::min(x0, q.x);
          x1 = std::max(x1, q.x);
          y0 = std::min(y0, q.y);
          y1 = std::max(y1, q.y);
        }
        // 0.175 of the full extent is 0.35 of the half extent, the same highlight position as in
        // draw_sphere_ellipse. The outline may be concave after a transform, hence the general
        // polygon fill.
        sphere_layers(outline, C - VecPt{0.175f * (x1 - x0), 0.175f * (y1 - y0)}, false);
      } else if (filled) {
        p_.fill_polygon(outline, fill_colour);
      }
      if (dotted) {
        stroke_dots(outline, true);
      } else if (dashed) {
        stroke_fitted_dashes(outline, true);
      } else {
        std::vector<VecPt> loop = outline;
        loop.push_back(outline[0]);
        loop.push_back(outline[1]);
        p_.polyline(loop, w, line);
      }
      return;
    }
    // Only the stroked copy is trimmed; the heads below take their tips and directions from the
    // full outline.
    std::vector<VecPt> body = outline;
    const bool end_head = g_.gflags & GFLAG_END_HEAD;
    if (end_head) trim_for_head(body, true);
    if (g_.head0) trim_for_head(body, false);
    if (dotted) stroke_dots(body, false);
    else if (dashed) stroke_fitted_dashes(body, false);
    else p_.polyline(body, w, line);
    if (end_head) {
      VecPt from = outline.front();
      // Walks back from the tip to the first vertex at least H / 2 away, so that a tiny last chord
      // of a curve does not set the direction of the head. If none is that far, the opposite end
      // is used.
      for (size_t i = outline.size() - 1; i-- > 0;)
        if (length(outline[i] - outline.back()) >= H / 2) {
          from = outline[i];
          break;
        }
      draw_line_head(outline.back(), from);
    }
    if (g_.head0) {
      VecPt from = outline.back();
      for (size_t i = 1; i < outline.size(); ++i)
        if (length(outline[i] - outline.front()) >= H / 2) {
          from = outline[i];
          break;
        }
      draw_line_head(outline.front(), from);
    }
  }

  void line_kind() {
    const VecPt A = rot_about_centre(P0), B = rot_about_centre(P1);
    const float L = length(B - A);
    VecPt s = A, e = B;
    if (L > 0.001f) {
      const VecPt u = (B - A) * (1 / L);
      // The cap at 0.45 L keeps two heads from pulling the stroke ends past each other: with L =
      // 10 and H = 15.5 each end gives up 4.5 rather than 9.3, and 1 is left.
      const float t = std::min(0.6f * H, 0.45f * L);
      if (g_.head0) s = A + u * t;
      if (g_.gflags & GFLAG_END_HEAD) e = B - u * t;
    }
    stroke_segment(s, e);
    if (L > 0.001f) {
      if (g_.gflags & GFLAG_END_HEAD) draw_line_head(B, A);
      if (g_.head0) draw_line_head(A, B);
    }
  }

  void rect_kind() {
    std::vector<VecPt> poly = rounded_rect_polygon(P0, P1, rect_radius(), 0);
    for (VecPt& q : poly) q = rot_about_centre(q);
    if (g_.gflags & GFLAG_SPHERE)
      sphere_layers(poly, C + rotate_vec({-0.175f * std::fabs(dX), -0.175f * std::fabs(dY)}, cr, sr), true);
    else if (filled)
      p_.fill_convex(poly, fill_colour);
    stroke_polyline(poly, true);
  }

  void ellipse_kind() {
    const float rx = std::fabs(dX) / 2, ry = std::fabs(dY) / 2;
    if (g_.gflags & GFLAG_SPHERE)
      draw_sphere_ellipse(p_, C, rx, ry, g_.rot, fill_base, g_.falpha);
    else if (filled)
      p_.ellipse(C, rx, ry, g_.rot, 0, fill_colour, true);
    if (dashed)
      stroke_ellipse_arc(C, rx, ry, g_.rot, 0, 2 * kPi, true);
    else
      p_.ellipse(C, rx, ry, g_.rot, w, line, false);
  }

  void arc_kind() {
    const float rho = length(P1 - P0) / 2;
    // A sweep of 0 means unset and gives 270 degrees. A negative sweep runs the other way, and the
    // heads follow, since their direction comes from points 3 percent of the sweep inside the
    // ends.
    const float sw = g_.sweep != 0 ? g_.sweep : 4.712389f;
    const float r0 = g_.rot;
    stroke_ellipse_arc(C, rho, rho, 0, r0, r0 + sw, false);
    auto on = [&](float a) { return C + VecPt{std::cos(a), std::sin(a)} * rho; };
    if (g_.gflags & GFLAG_END_HEAD) draw_line_head(on(r0 + sw), on(r0 + 0.97f * sw));
    if (g_.head0) draw_line_head(on(r0), on(r0 + 0.03f * sw));
  }

  void bracket_kind() {
    const float L = length(P1 - P0);
    if (L < 0.001f) return;
    // n is u turned a quarter, so the order of the end points decides which way the bracket opens.
    // A box running straight toward larger y has n = (-1, 0) and its arms point to smaller x;
    // swapping the ends flips them.
    const VecPt u{dX / L, dY / L}, n{-dY / L, dX / L};
    if (g_.kind == GRAPHIC_BRACKET_SQUARE) {
      const VecPt A0 = P0 + n * (1.2f * sc), A1 = P1 + n * (1.2f * sc);
      if (dashed) {
        stroke_segment(P0, P1);
        stroke_segment(P0, A0);
        stroke_segment(P1, A1);
      } else {
        p_.polyline({A0, P0, P1, A1}, w, line);
      }
      return;
    }
    // The depth is worked out in sheet units before scaling, so its limits hold at any zoom. A
    // length of 100 gives 7 for round and 4 for curly, which is capped from 4.5; a curly length of
    // 20 gives 0.9, raised to 1.2.
    const float Ls = std::hypot(g_.w, g_.h);
    float D = g_.kind == GRAPHIC_BRACKET_CURLY ? std::min(0.045f * Ls, 4.0f) : 0.07f * Ls;
    D = std::max(D, 1.2f) * sc;
    std::vector<VecPt> pts;
    if (g_.kind == GRAPHIC_BRACKET_CURLY) {
      // k is at most 0.42 h, so the two bends of a half cannot meet and a straight piece remains
      // between them.
      const float h = L / 2, k = std::min(0.42f * h, 1.6f * D);
      std::vector<VecPt> half;  // (a across, b along)
      append_cubic_bezier(half, {D, 0}, {0.3f * D, 0}, {0, 0.45f * k}, {0, k});
      append_cubic_bezier(half, {0, k}, {0, k}, {0, h - k}, {0, h - k});
      append_cubic_bezier(half, {0, h - k}, {0, h - 0.55f * k}, {-0.3f * D, h}, {-D, h});
      std::vector<VecPt> local = half;
      // Mirrors the half about the middle. The loop starts one before the last point, because the
      // central tip is already in the list.
      for (size_t i = half.size() - 1; i-- > 0;) local.push_back({half[i].x, L - half[i].y});
      for (const VecPt& q : local) pts.push_back(P0 + u * q.y + n * q.x);
    } else {
      for (int i = 0; i <= 48; ++i) {
        const float t = float(i) / 48;
        // A parabola that is D deep at both ends and 0 halfway, so the middle of the bracket
        // touches the line from P0 to P1.
        pts.push_back(lerp(P0, P1, t) + n * (D * (2 * t - 1) * (2 * t - 1)));
      }
    }
    if (dashed) stroke_polyline(pts, false);
    else p_.polyline(pts, w, line);
  }

  void orbital_kind() {
    const float Ro = std::max(length(P1 - P0) / 2, R);
    const bool solid = g_.gflags & GFLAG_SOLID;
    auto shape = [&](VecPt c, float rx, float ry, float rotation) {
      if (solid) p_.ellipse(c, rx, ry, rotation, 0, line, true);
      else p_.ellipse(c, rx, ry, rotation, w, line, false);
    };
    if (g_.kind == GRAPHIC_ORBITAL_S) {
      shape(C, Ro, Ro, g_.rot);
      return;
    }
    std::vector<float> angles;
    if (g_.kind == GRAPHIC_ORBITAL_P) {
      angles = {g_.rot, g_.rot + kPi};
    } else {
      for (int i = 0; i < 4; ++i) angles.push_back(g_.rot + kPi / 4 + float(i) * kPi / 2);
    }
    // A lobe centred at 0.55 Ro with a half length of 0.6 Ro reaches 1.15 Ro outward and 0.05 Ro
    // past the centre, so the lobes overlap there and leave no gap.
    for (float th : angles) shape(C + VecPt{std::cos(th), std::sin(th)} * (0.55f * Ro), 0.6f * Ro, 0.38f * Ro, th);
  }

  void badge_kind() {
    const bool check = g_.kind == GRAPHIC_SYM_CHECK;
    // The badge takes its disc from the fill colour, with green or red as default, and ignores the
    // line colour and dash style.
    const uint32_t disc = g_.fill ? (0xFF000000u | (g_.fill & 0xFFFFFF)) : (check ? 0xFF22A55Au : 0xFFE0413Au);
    p_.fill_circle(C, R, disc);
    const float mw = std::max(0.24f * R, 1.0f);
    if (check) {
      p_.polyline({{C.x - 0.46f * R, C.y + 0.02f * R}, {C.x - 0.12f * R, C.y + 0.36f * R}, {C.x + 0.48f * R, C.y - 0.32f * R}},
                  mw, 0xFFFFFFFFu);
    } else {
      const float c = 0.36f * R;
      p_.line({C.x - c, C.y - c}, {C.x + c, C.y + c}, mw, 0xFFFFFFFFu);
      p_.line({C.x - c, C.y + c}, {C.x + c, C.y - c}, mw, 0xFFFFFFFFu);
    }
  }

  void cycle_arc(float a0, float a1) {
    const float cw = std::max(0.13f * R, 1.2f);
    const float hc = std::max(0.34f * R, 3.0f), r = 0.82f * R;
    const float sigma = a1 > a0 ? 1.0f : -1.0f;
    // Divides a distance by the radius to get an angle, ending the stroke 0.36 hc before a1. The
    // notch N of the head lies 0.4 hc before it, so the stroke just enters the head and does not
    // show beside the tip.
    const float end = a1 - sigma * 0.36f * hc / r;
    std::vector<VecPt> pts;
    for (int i = 0; i <= 48; ++i) {
      const float a = a0 + (end - a0) * float(i) / 48;
      pts.push_back(C + VecPt{std::cos(a), std::sin(a)} * r);
    }
    p_.polyline(pts, cw, line);
    const VecPt E = C + VecPt{std::cos(a1), std::sin(a1)} * r;
    const VecPt t = VecPt{-std::sin(a1), std::cos(a1)} * sigma;
    const VecPt tip = E + t * (0.45f * hc), B = E - t * (0.55f * hc), N = B + t * (0.15f * hc);
    const VecPt m{-t.y, t.x};
    p_.fill_polygon({tip, B + m * (1.35f * cw), N, B - m * (1.35f * cw)}, line);
  }

  ObjectPainter& p_;
  // Held by reference, so the graphic and the view must outlive the painter; draw_graphic_object
  // uses it within a single expression.
  const PlacedGraphic& g_;
  const ViewTransform& t_;
  VecPt P0, P1, C;
  float dX = 0, dY = 0, sc = 1, w = 1, R = 1, H = 1, cr = 1, sr = 0;
  uint32_t line = 0, fill_base = 0, fill_colour = 0;
  bool filled = false, dashed = false, dotted = false;
};

}  // namespace

uint32_t lerp_colour(uint32_t a, uint32_t b, float t) {
  auto ch = [&](int shift) {
    const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
    // Clamped after rounding, so a t outside 0 to 1 saturates a channel instead of spilling into
    // its neighbour.
    return uint32_t(std::clamp(std::lround(ca + (cb - ca) * t), 0L, 255L));
  };
  return 0xFF000000u | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Replaces the old alpha rather than multiplying it; 0.5 becomes 128.
uint32_t with_alpha(uint32_t colour, float alpha) {
  return (colour & 0xFFFFFF) | (uint32_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255)) << 24);
}

void append_cubic_bezier(std::vector<VecPt>& out, VecPt p0, VecPt p1, VecPt p2, VecPt p3) {
  // Skipping t = 0 avoids a doubled point at a joint, which requires p0 to equal the last point
  // already in the list.
  for (int i = out.empty() ? 0 : 1; i <= 24; ++i) {
    const float t = float(i) / 24, s = 1 - t;
    const float a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
}

std::vector<VecPt> rounded_rect_polygon(VecPt a, VecPt b, float radius, int steps) {
  const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  const float r = std::min(radius, std::min(x1 - x0, y1 - y0) / 2);
  if (!(r > 0)) return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (steps < 1) {
    // g is the half angle whose chord strays 0.01 from the arc, so each step may span 2 g. Radius
    // 10 gives g = 0.0447 and 18 steps per corner; smaller radii stop at 16.
    const float g = r > 0.01f ? std::acos(1 - 0.01f / r) : 0.5f;
    steps = std::clamp(int(std::ceil((kPi / 2) / std::max(2 * g, 0.001f))), 16, 256);
  }
  const VecPt centres[4] = {{x0 + r, y0 + r}, {x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}};
  // Each arc begins where the straight edge from the previous corner ends, so joining the points
  // in order also draws the sides.
  const float starts[4] = {kPi, 3 * kPi / 2, 0, kPi / 2};
  std::vector<VecPt> out;
  out.reserve(size_t(4 * (steps + 1)));
  for (int c = 0; c < 4; ++c)
    for (int j = 0; j <= steps; ++j) {
      const float t = starts[c] + (kPi / 2) * float(j) / float(steps);
      out.push_back({centres[c].x + r * std::cos(t), centres[c].y + r * std::sin(t)});
    }
  return out;
}

void draw_sphere_ellipse(ObjectPainter& p, VecPt c, float rx, float ry, float rotation, uint32_t colour, float alpha) {
  const uint32_t dark = lerp_colour(colour, 0xFF000000u, 0.3f), light = lerp_colour(colour, 0xFFFFFFFFu, 0.85f);
  const VecPt q = c + rotate_vec({-0.35f * rx, -0.35f * ry}, std::cos(rotation), std::sin(rotation));
  for (int i = 0; i < 28; ++i) {
    const float f = 1 - float(i) / 28, t = float(i) / 27;
    const uint32_t layer = with_alpha(lerp_colour(dark, light, std::pow(t, 1.5f)), std::clamp(alpha, 0.0f, 1.0f));
    p.ellipse(c + (q - c) * (1 - f), rx * f, ry * f, rotation, 0, layer, true);
  }
}

void draw_graphic_object(ObjectPainter& p, const PlacedGraphic& g, const ViewTransform& t) {
  GraphicPainter(p, g, t).draw();
}

}  // namespace quorvane
