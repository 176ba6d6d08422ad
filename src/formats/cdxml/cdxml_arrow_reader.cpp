// CDXML arrows and curves become arrow objects, or line and arc graphics when
// they carry no head.
#include <cmath>

#include "document/qvd_syntax.h"
#include "formats/cdxml/cdxml_reader_context.h"

namespace quorvane::cdxml_in {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt2 = 1.4142135623730951;

// An ellipse given by its centre and two half-axis vectors u and v, which need not be
// perpendicular or equally long. The angle phi is the parameter of the curve, not a direction on
// the page: with u = (10, 0) and v = (0, 5), phi = pi/2 gives the point 5 below or above the
// centre. The factor s enlarges both axes alike.
struct ArcFrame {
  double cx = 0, cy = 0, ux = 0, uy = 0, vx = 0, vy = 0, s = 1;
  void point(double phi, double& x, double& y) const {
    x = cx + s * (std::cos(phi) * ux + std::sin(phi) * vx);
    y = cy + s * (std::cos(phi) * uy + std::sin(phi) * vy);
  }
  // The derivative of point() by phi, not a unit vector. Its length enters the Bezier control
  // points, so it must carry the same factor s as point().
  void tangent(double phi, double& x, double& y) const {
    x = s * (-std::sin(phi) * ux + std::cos(phi) * vx);
    y = s * (-std::sin(phi) * uy + std::cos(phi) * vy);
  }
};

bool attr_point(const XmlNode& n, const char* name, double& x, double& y) {
  const std::string_view* v = find_attribute(n, name);
  return v && read_point(*v, x, y);
}

// Recovers frame, start angle and signed sweep from AngularSize and the five 3D points, of which
// just x and y are kept. The sweep runs from tail to head. On false the outputs may be partly
// filled, so the caller must not use them. The negated comparisons also turn away NaN.
bool arc_from_3d(const XmlNode& n, ArcFrame& f, double& start, double& sweep, double& det) {
  const double a = attribute_number(n, "AngularSize", 0);
  if (!(std::fabs(a) >= 1e-6)) return false;
  double mx, my, nx, ny, hx, hy, tx, ty;
  if (!attr_point(n, "Center3D", f.cx, f.cy) || !attr_point(n, "MajorAxisEnd3D", mx, my) ||
      !attr_point(n, "MinorAxisEnd3D", nx, ny) || !attr_point(n, "Head3D", hx, hy) ||
      !attr_point(n, "Tail3D", tx, ty))
    return false;
  f.ux = mx - f.cx;
  f.uy = my - f.cy;
  f.vx = nx - f.cx;
  f.vy = ny - f.cy;
  f.s = 1;
  // The determinant of the two axes. Near zero they are parallel or have no length, and the
  // division in the lambda below would blow up. Its sign tells whether growing phi turns the same
  // way as atan2 on the page or against it.
  det = f.vy * f.ux - f.vx * f.uy;
  if (!(std::fabs(det) >= 1e-9)) return false;
  // Solves offset = p*u + q*v by Cramer's rule. The length of (p, q) is 1 for a point on the
  // ellipse: with axes (10, 0) and (0, 10), the offset (0, 20) gives p = 0, q = 2, so angle pi/2
  // and scale 2.
  auto angle = [&](double x, double y, double* scale) {
    const double dx = x - f.cx, dy = y - f.cy;
    const double p = (f.vy * dx - f.vx * dy) / det;
    const double q = (f.ux * dy - f.uy * dx) / det;
    if (scale) {
      const double h = std::hypot(p, q);
      *scale = h > 1e-9 ? h : 1;
    }
    return std::atan2(q, p);
  };
  double scale = 1;
  // The tail alone sets the scale, so the curve passes through the tail point, while the head
  // contributes nothing but its angle.
  start = angle(tx, ty, &scale);
  const double head = angle(hx, hy, nullptr);
  f.s = scale;
  // The two angles fix the sweep just up to full turns, so L and L plus or minus one turn are
  // tried and the one whose size is nearest AngularSize wins. With L = 90 degrees and a size of
  // 270, L - 360 = -270 fits exactly.
  const double L = std::fmod(head - start, 2 * kPi);
  const double target = std::fabs(a) * kPi / 180;
  double best = 1e30;
  double chosen = L;
  const double one_degree = 0.017453292519943295;
  const double sign = (a > 0 ? 1.0 : -1.0) * (det > 0 ? -1.0 : 1.0);
  for (double c : {L, L + 2 * kPi, L - 2 * kPi}) {
    const double d = std::fabs(std::fabs(c) - target);
    bool take;
    // Within one degree of the best, size can't decide, so direction does. For 180 degrees both
    // +180 and -180 fit; a positive AngularSize with a positive det takes -180.
    if (std::fabs(d - best) >= one_degree) take = d < best;
    else take = c * sign > 0;
    if (take) {
      best = std::min(best, d);
      chosen = c;
    }
  }
  sweep = chosen;
  return std::fabs(sweep) > 1e-6 && std::isfinite(sweep);
}

bool has_head(const std::string_view* v) {
  return v && (*v == "Full" || *v == "HalfLeft" || *v == "HalfRight");
}
bool is_half(const std::string_view* v) { return v && (*v == "HalfLeft" || *v == "HalfRight"); }

// LineType may name several flags at once, as in "Bold Dashed", so a word is searched for inside
// the text instead of comparing the whole.
bool contains(const std::string_view* v, const char* w) {
  return v && v->find(w) != std::string::npos;
}

}  // namespace

// A node without a readable bounding box is counted as skipped even if it has 3D points. Otherwise
// the box supplies the ends, tail at its first corner and head at its second, unless both 3D
// points can be read.
void convert_arrow(const XmlNode& n, Sheet& sheet, Ctx& ctx) {
  double l, t, r, b;
  if (!read_bounding_box(n, l, t, r, b)) {
    ctx.count(&CdxmlImportReport::unsupported_skipped);
    return;
  }
  double tx = l, ty = t, hx = r, hy = b;
  {
    double a, c, d, e;
    // Reads into temporaries so that the ends change together: a lone Head3D must not be paired
    // with a box corner.
    if (attr_point(n, "Head3D", a, c) && attr_point(n, "Tail3D", d, e)) {
      hx = a;
      hy = c;
      tx = d;
      ty = e;
    }
  }
  const std::string_view* line_type = find_attribute(n, "LineType");
  const bool nogo = n.attrs.count("NoGo") > 0;
  const std::string_view* head_type = find_attribute(n, "ArrowheadType");
  const std::string_view* head_v = find_attribute(n, "ArrowheadHead");
  const std::string_view* tail_v = find_attribute(n, "ArrowheadTail");
  const bool shaft = attribute_number(n, "ArrowShaftSpacing", 0) > 0;
  const bool dashed = contains(line_type, "Dashed");
  const float stroke = cdxml_stroke(n, ctx);
  ArcFrame f;
  double start = 0, sweep = 0, det = 0;
  const bool arc = arc_from_3d(n, f, start, sweep, det);

  if (!has_head(head_v) && !has_head(tail_v) && !nogo) {
    PlacedGraphic g;
    if (arc) {
      g.kind = GRAPHIC_ARC;
      const double ucx = ctx.mm_x(f.cx), ucy = ctx.mm_y(f.cy);
      double px, py;
      f.point(start, px, py);
      const double sx = ctx.mm_x(px), sy = ctx.mm_y(py);
      const double R = std::hypot(sx - ucx, sy - ucy);
      // The stored box is the square inscribed in the circle, so its half side is R / sqrt(2): a
      // radius of 10 gives a box 14.14 wide. R is measured after conversion to sheet units, from
      // the scaled start point.
      const double half = R / kSqrt2;
      g.x = f32(ucx - half);
      g.y = f32(ucy - half);
      g.w = g.h = f32(2 * half);
      g.rot = f32(std::atan2(sy - ucy, sx - ucx));
      // The sweep counts in frame angles, while rot is a page angle. A negative det means a
      // mirrored frame, so the sign is turned to match.
      g.sweep = f32(det < 0 ? -sweep : sweep);
    } else {
      g.kind = GRAPHIC_LINE;
      g.x = f32(ctx.mm_x(tx));
      g.y = f32(ctx.mm_y(ty));
      // Width and height are signed offsets from tail to head, so they may be negative.
      g.w = f32(ctx.mm_x(hx) - ctx.mm_x(tx));
      g.h = f32(ctx.mm_y(hy) - ctx.mm_y(ty));
    }
    g.gflags = uint8_t((dashed ? 1 : 0) | (contains(line_type, "Bold") ? 2 : 0));
    g.stroke = stroke;
    g.color = cdxml_color(n, ctx);
    g.z = attribute_z(n);
    sheet.objects.emplace_back(std::move(g));
    ctx.count(&CdxmlImportReport::graphics);
    return;
  }

  bool reversed = false;
  // A head on the tail end alone is moved to the front by swapping ends and attributes, so the
  // type tests below need to look at head_v first. The arc frame still counts from the old tail,
  // which is why the swap is remembered.
  if (!has_head(head_v) && has_head(tail_v)) {
    std::swap(tx, hx);
    std::swap(ty, hy);
    std::swap(head_v, tail_v);
    reversed = true;
  }
  PlacedArrow a;
  a.x1 = f32(ctx.mm_x(tx));
  a.y1 = f32(ctx.mm_y(ty));
  a.x2 = f32(ctx.mm_x(hx));
  a.y2 = f32(ctx.mm_y(hy));
  a.z = attribute_z(n);
  a.color = cdxml_color(n, ctx);
  a.stroke = stroke;
  const bool both = has_head(head_v) && has_head(tail_v);
  // Order matters: an equilibrium also satisfies "both", so it is tested before resonance. Two
  // half heads without shaft spacing, or on an arc, fall through to resonance.
  if (nogo) a.type = ARROW_NOGO;
  else if (is_half(head_v) && is_half(tail_v) && shaft && !arc) a.type = ARROW_EQUILIBRIUM;
  else if (both) a.type = ARROW_RESONANCE;
  else if (head_type && *head_type == "Angle") a.type = ARROW_RETROSYNTHETIC;
  else if (head_type && *head_type == "Hollow") a.type = ARROW_BLOCK_HOLLOW;
  else if (is_half(head_v)) a.type = ARROW_FISHHOOK;
  else a.type = dashed ? ARROW_DASHED : ARROW_SIMPLE;

  if (!arc || a.type == ARROW_EQUILIBRIUM) {
    a.cx = (a.x1 + a.x2) / 2;
    a.cy = (a.y1 + a.y2) / 2;
  } else {
    double theta0 = start, delta = sweep;
    if (reversed) {
      theta0 = start + sweep;
      delta = -sweep;
    }
    const double ru = std::hypot(f.ux, f.uy), rv = std::hypot(f.vx, f.vy);
    const double dot = f.ux * f.vx + f.uy * f.vy;
    auto add = [&](double x, double y) {
      a.spline.push_back(f32(ctx.mm_x(x)));
      a.spline.push_back(f32(ctx.mm_y(y)));
    };
    // One control point serves just for a near-circular arc, with axes equal and perpendicular
    // within 2 percent, and a sweep up to about 150 degrees. Anything else becomes a cubic spline.
    if (std::fabs(ru - rv) > 0.02 * std::max(ru, rv) || std::fabs(dot) > 0.02 * ru * rv ||
        std::fabs(delta) > 2.6179938779914944) {
      // At most a quarter turn per segment. The small subtraction keeps rounding noise from adding
      // one: half a turn gives 2 segments, not 3.
      const int segs = std::max(1, int(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-9)));
      const double step = delta / segs;
      // The usual handle length for a cubic arc, about 0.552 for a quarter turn. It takes the sign
      // of step, so the handles follow a backward sweep too.
      const double k = 4.0 / 3.0 * std::tan(step / 4);
      double px, py, qx, qy;
      f.point(theta0, px, py);
      add(px, py);
      for (int i = 0; i < segs; ++i) {
        const double p0 = theta0 + i * step, p1 = p0 + step;
        f.point(p0, px, py);
        f.tangent(p0, qx, qy);
        add(px + k * qx, py + k * qy);
        f.point(p1, px, py);
        f.tangent(p1, qx, qy);
        add(px - k * qx, py - k * qy);
        add(px, py);
      }
      // The ends are taken from the spline because the head point need not lie on the scaled
      // ellipse.
      a.x1 = a.spline[0];
      a.y1 = a.spline[1];
      a.x2 = a.spline[a.spline.size() - 2];
      a.y2 = a.spline.back();
      a.cx = (a.x1 + a.x2) / 2;
      a.cy = (a.y1 + a.y2) / 2;
    } else {
      double mx, my;
      f.point(theta0 + delta / 2, mx, my);
      const double mmx = ctx.mm_x(mx), mmy = ctx.mm_y(my);
      // Chooses the control point so that the quadratic curve passes through the arc's middle at t
      // = 0.5: ends (0, 0) and (10, 0) with middle (5, 2) give (5, 4).
      a.cx = f32(2 * mmx - (a.x1 + a.x2) / 2.0);
      a.cy = f32(2 * mmy - (a.y1 + a.y2) / 2.0);
    }
  }
  sheet.objects.emplace_back(std::move(a));
  ctx.count(&CdxmlImportReport::arrows);
}

void convert_curve(const XmlNode& n, Sheet& sheet, Ctx& ctx) {
  const std::string_view* pts = find_attribute(n, "CurvePoints");
  if (!pts) {
    ctx.count(&CdxmlImportReport::unsupported_skipped);
    return;
  }
  std::vector<float> values;
  qvd::FieldReader r(*pts);
  double v;
  while (read_finite(r, v)) values.push_back(f32(values.size() % 2 == 0 ? ctx.mm_x(v) : ctx.mm_y(v)));
  // Drops a trailing x that has no y, so the values stay in pairs.
  const size_t count = values.size() / 2;
  values.resize(count * 2);
  // Needs at least 4 points, and a count of 3n + 1 (4, 7, 10) or a multiple of 4 (8, 12). Six
  // points are counted as skipped.
  if (!(count >= 4 && ((count - 1) % 3 == 0 || count % 4 == 0))) {
    ctx.count(&CdxmlImportReport::unsupported_skipped);
    return;
  }
  PlacedArrow a;
  a.x1 = values[0];
  a.y1 = values[1];
  a.x2 = values[values.size() - 2];
  a.y2 = values.back();
  a.cx = (a.x1 + a.x2) / 2;
  a.cy = (a.y1 + a.y2) / 2;
  a.spline = std::move(values);
  const std::string_view* head = find_attribute(n, "ArrowheadHead");
  a.type = is_half(head) ? ARROW_FISHHOOK : ARROW_SIMPLE;
  a.z = attribute_z(n);
  a.color = cdxml_color(n, ctx);
  a.stroke = cdxml_stroke(n, ctx);
  sheet.objects.emplace_back(std::move(a));
  ctx.count(&CdxmlImportReport::arrows);
}

}  // namespace quorvane::cdxml_in
