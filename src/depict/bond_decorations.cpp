/*
 * Translates one bond into primitive shapes that a painter can draw without knowing bond codes.
 * The bond type is tested before the stereo code, so a dative or hydrogen bond ignores its stereo.
 * Wedge and hash polygons and the wavy line come from the geometry helpers in bond_strokes; the
 * other shapes are built here from the unit vector along the bond and its normal.
 */
#include "depict/bond_decorations.h"

#include <algorithm>
#include <cmath>

#include "depict/bond_strokes.h"

namespace quorvane {

namespace {

void push(std::vector<DecorationShape>& out, DecorationShape::Kind kind, std::vector<VecPt> points,
          float width = 0, float radius = 0) {
  DecorationShape s;
  s.kind = kind;
  s.points = std::move(points);
  s.width = width;
  s.radius = radius;
  out.push_back(std::move(s));
}

}  // namespace

bool is_decorated_bond(int stereo, int bond_type) {
  return bond_type == 4 || bond_type == 5 || (stereo >= 1 && stereo <= 3) || (stereo >= 8 && stereo <= 11);
}

bool bond_decoration_shapes(VecPt p1, VecPt p2, const DecorationInputs& in,
                            std::vector<DecorationShape>& out) {
  if (!is_decorated_bond(in.stereo, in.bond_type)) return false;
  const VecPt d = p2 - p1;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // The negated comparison also catches NaN. The result stays true because it tells that the bond
  // is a decorated one, not that shapes were added.
  if (!(len >= 0.1f) || !std::isfinite(len)) return true;
  const VecPt u = d * (1 / len);
  const VecPt n{-u.y, u.x};
  const float w = in.bond_width;
  const float k = in.style_scale;

  if (in.bond_type == 4 || in.bond_type == 5) {
    const bool dative = in.bond_type == 4;
    const float head = dative ? std::max(2.6f * w, 4 * k) : 0.0f;
    const float shaft = std::max(len - head, 0.0f);
    const float period = std::max(5 * k, 3.0f);
    if (in.dashed_contacts) {
      // Dashes 0.55 periods long, one per period; bounded by the shaft's length.
      const float dash = 0.55f * period;
      if (shaft > 0) {
        // A shaft of 22 with period 5 gets five dashes starting at 0, 5, 10, 15 and 20, the last
        // one clipped to 2 long. This n is the dash count and hides the normal n.
        const int n = bounded_piece_count(std::ceil(double(shaft) / double(period)), 1, false);
        const float step = std::max(period, shaft / float(n));  // spread out past the piece limit
        for (int i = 0; i < n; ++i) {
          const float s = float(i) * step, e = std::min(s + dash, shaft);
          if (s < shaft) push(out, DecorationShape::kLine, {p1 + u * s, p1 + u * e}, w);
        }
      }
    } else {
      // The lower bound of 1 keeps the division by dots valid. A shaft of 22 with period 5 gives 4
      // intervals, so 5 discs 5.5 apart.
      const int dots = bounded_piece_count(double(shaft) / double(period), 1, false);
      for (int i = 0; i <= dots; ++i)
        push(out, DecorationShape::kDisc, {p1 + u * (float(i) * shaft / float(dots))}, 0, 0.55f * w);
    }
    if (dative) {
      const VecPt base = p2 - u * head;
      push(out, DecorationShape::kFillConvex,
           {p2, base + n * (0.42f * head), base - n * (0.42f * head)});
    }
    return true;
  }

  if (in.stereo == 10) {
    const float h = 0.5f * (in.crossed_gap > 0 ? in.crossed_gap : 2.5f * w);
    push(out, DecorationShape::kLine, {p1 + n * h, p2 - n * h}, w);
    push(out, DecorationShape::kLine, {p1 - n * h, p2 + n * h}, w);
    return true;
  }

  const float hn = std::max(0.5f * w, 0.6f);
  // Kept at least 0.5 above hn, so a hollow wedge still widens when the style's wedge width is
  // tiny.
  const float hw = std::max(0.5f * in.wedge_width, hn + 0.5f);
  switch (in.stereo) {
    case 11:
      push(out, DecorationShape::kOutline,
           {p1 + n * hn, p1 - n * hn, p2 - n * hw, p2 + n * hw},
           std::max(0.8f * w, 1.0f));
      break;
    case 1:
    case 2: {
      // These are the formulas of bond_head_metrics; change both together.
      BondHeadMetrics m;
      m.narrow_half = 0.35f * w;
      m.wide_half = std::max(0.5f * in.wedge_width, w);
      m.hash_spacing = std::max(2 * w, in.hash_spacing > 0 ? in.hash_spacing : 0.83f * in.wedge_width);
      m.hash_stroke = w;
      m.half_stroke = 0.5f * w;
      std::vector<std::vector<VecPt>> polys;
      bond_decoration_geometry(p1, p2, in.stereo, m, in.stereo == 1 ? in.wide_end_direction : nullptr, polys,
                               in.cut_start, in.cut_end, in.stereo == 2 && in.bare_wide_end);
      for (auto& poly : polys) {
        // At most the first eight corners, in reverse order.
        if (poly.size() > 8) poly.resize(8);
        // Reversing gives these polygons the same winding as the bold bar and the dative head, so
        // all filled shapes turn the same way.
        std::reverse(poly.begin(), poly.end());
        push(out, DecorationShape::kFillConvex, std::move(poly));
      }
      break;
    }
    case 9:
      push(out, DecorationShape::kFillConvex,
           {p1 + n * hw, p1 - n * hw, p2 - n * hw, p2 + n * hw});
      break;
    case 3:
      push(out, DecorationShape::kPolyline, wavy_line_points(p1, p2, w, in.wedge_width), w);
      break;
    case 8: {
      // At scale 1 a bond of 40 gives 6 intervals and 7 discs; short bonds get 3 discs: the two
      // ends and the middle.
      int dots = k > 0 ? bounded_piece_count(double(len) / (6.0 * double(k)), 0, false) : 0;
      if (dots < 3) dots = 2;
      for (int i = 0; i <= dots; ++i)
        push(out, DecorationShape::kDisc, {p1 + d * (float(i) / float(dots))}, 0, 0.55f * w);
      break;
    }
    default: break;
  }
  return true;
}

}  // namespace quorvane
