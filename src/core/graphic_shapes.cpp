/*
 * Builds the outlines of placed graphics and reduces tilted, bowed or boxed ones to plain form.
 * The outline is first made around the origin in the graphic's own frame; going to the sheet then
 * applies the 2x2 linear map and adds the centre, while the bounds are taken from the local points
 * without either. Flattening rests on the same map, so it has to read the rotation, tilt and size
 * before it overwrites them.
 */
#include "core/graphic_shapes.h"

#include <algorithm>
#include <cmath>

#include "core/document_records.h"

namespace quorvane {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kDefaultSweep = 4.712389f;  // 3 pi / 2

float sign_of(float v) { return v < 0 ? -1.0f : 1.0f; }

struct Quat {
  double w, x, y, z;
};

// The product turns by b first and then by a, so the order of the factors matters.
Quat hamilton(const Quat& a, const Quat& b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// A length near zero gives the identity, so an all-zero quaternion means no turn instead of a
// division by zero.
Quat normalised(const Quat& q) {
  const double l = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (l < 1e-6) return {1, 0, 0, 0};
  return {q.w / l, q.x / l, q.y / l, q.z / l};
}

}  // namespace

bool graphic_kind_has_outline(uint8_t kind) {
  return kind == GRAPHIC_LINE || kind == GRAPHIC_RECT || kind == GRAPHIC_ELLIPSE || kind == GRAPHIC_ARC;
}

// Bulge 0 gives 2, a true ellipse; 1 gives 4, close to a rectangle; -1 gives 1, a diamond.
float superellipse_exponent(float bulge) { return 2 * std::pow(2.0f, std::clamp(bulge, -1.0f, 1.0f)); }

Mat2 invert_mat2(const Mat2& m) {
  const float det = m.m00 * m.m11 - m.m01 * m.m10;
  if (std::fabs(det) < 1e-8f) return {};
  return {m.m11 / det, -m.m01 / det, -m.m10 / det, m.m00 / det};
}

// Walks top, right, bottom and left, each side followed by a quarter arc about its corner centre.
// hw and hh must not be negative, because the clamp needs an upper limit of at least zero.
void rounded_rect_outline(float hw, float hh, float radius, int side_steps, std::vector<VecPt>& out) {
  const float d = std::clamp(radius, 0.0f, std::min(hw, hh));
  const int m = d > 0 ? 48 : 0;
  struct Side {
    VecPt p0, p1, centre;
    double start;
  };
  const Side sides[4] = {
      {{d - hw, -hh}, {hw - d, -hh}, {hw - d, d - hh}, -kPi / 2},
      {{hw, d - hh}, {hw, hh - d}, {hw - d, hh - d}, 0},
      {{hw - d, hh}, {d - hw, hh}, {d - hw, hh - d}, kPi / 2},
      {{-hw, hh - d}, {-hw, d - hh}, {d - hw, d - hh}, kPi},
  };
  std::vector<VecPt> raw;
  for (const Side& s : sides) {
    if (side_steps > 0)
      for (int k = 0; k < side_steps; ++k)
        raw.push_back({s.p0.x + (s.p1.x - s.p0.x) * float(k) / float(side_steps),
                       s.p0.y + (s.p1.y - s.p0.y) * float(k) / float(side_steps)});
    raw.push_back(s.p1);
    if (m > 1)
      for (int k = 1; k < m; ++k) {
        const double t = s.start + k * (kPi / 2) / m;
        raw.push_back({s.centre.x + d * float(std::cos(t)), s.centre.y + d * float(std::sin(t))});
      }
  }
  // Only points added by this call are compared, so what the caller already had in out stays
  // untouched. With radius 0 and one step per side, eight raw points become the four corners.
  const size_t first = out.size();
  for (const VecPt& p : raw) {
    if (out.size() > first) {
      const VecPt& last = out.back();
      if (std::fabs(p.x - last.x) + std::fabs(p.y - last.y) <= 1e-5f) continue;
    }
    out.push_back(p);
  }
  // The walk ends where it began, and a closed outline must not repeat its first point.
  if (out.size() - first >= 2) {
    const VecPt& a = out[first];
    const VecPt& b = out.back();
    if (std::fabs(a.x - b.x) + std::fabs(a.y - b.y) <= 1e-5f) out.pop_back();
  }
}

bool PlacedGraphic::has_tilt() const {
  return std::fabs(q[1]) > 1e-6f || std::fabs(q[2]) > 1e-6f || std::fabs(q[3]) > 1e-6f;
}

// A plain rotation does not count as a transformation, since an untilted graphic carries it in
// rot.
bool PlacedGraphic::is_transformed() const {
  if (kind == GRAPHIC_PLUS || kind > GRAPHIC_ARC) return false;
  return has_tilt() || bulge != 0 || (kind == GRAPHIC_ARC && arcbox);
}

void PlacedGraphic::local_outline(std::vector<VecPt>& out, bool& closed) const {
  out.clear();
  closed = false;
  const float hw = std::fabs(w) / 2, hh = std::fabs(h) / 2;
  switch (kind) {
    case GRAPHIC_LINE: {
      // The signs of w and h are kept here, unlike in the other kinds, because they give the line
      // its direction.
      const VecPt a{-w / 2, -h / 2}, b{w / 2, h / 2};
      if (bulge == 0) {
        out = {a, b};
        return;
      }
      const float dx = b.x - a.x, dy = b.y - a.y;
      const VecPt k{bulge * dy, -bulge * dx};
      for (int i = 0; i <= 48; ++i) {
        const float t = float(i) / 48, s = 1 - t;
        out.push_back({s * s * a.x + 2 * s * t * k.x + t * t * b.x, s * s * a.y + 2 * s * t * k.y + t * t * b.y});
      }
      return;
    }
    case GRAPHIC_RECT: {
      closed = true;
      float r = 0;
      if (gflags & GFLAG_ROUNDED) r = corner > 0 ? corner : std::min(hw, hh) / 2;
      // A bowed side needs points along its length to bend, hence 24 steps instead of one.
      rounded_rect_outline(hw, hh, r, bulge != 0 ? 24 : 1, out);
      if (bulge != 0) {
        // A 20 by 10 rectangle with bulge 0.4 gets A = 1: the middle of each side moves out by 1,
        // and the shift falls to zero at the corners. A negative bulge moves the sides inwards.
        const float A = std::min(hw, hh) * bulge / 2;
        for (VecPt& p : out) {
          const float au = hw > 0 ? std::fabs(p.x) / hw : 0, av = hh > 0 ? std::fabs(p.y) / hh : 0;
          if (au <= av) {
            const float uu = hw > 0 ? p.x / hw : 0;
            p.y += sign_of(p.y) * A * std::max(0.0f, 1 - uu * uu);
          } else {
            const float vv = hh > 0 ? p.y / hh : 0;
            p.x += sign_of(p.x) * A * std::max(0.0f, 1 - vv * vv);
          }
        }
      }
      return;
    }
    case GRAPHIC_ELLIPSE: {
      closed = true;
      const float g = std::clamp(bulge, -1.0f, 1.0f);
      // This is 2 divided by superellipse_exponent, the power that the parametric form of the
      // curve takes.
      const float e = std::pow(2.0f, -g);
      for (int i = 0; i < 192; ++i) {
        const double a = 2 * kPi * i / 192;
        const float c = float(std::cos(a)), s = float(std::sin(a));
        out.push_back({sign_of(c) * std::pow(std::fabs(c), e) * hw, sign_of(s) * std::pow(std::fabs(s), e) * hh});
      }
      return;
    }
    case GRAPHIC_ARC: {
      float rx, ry, start;
      if (arcbox) {
        rx = hw;
        ry = hh;
        start = arcstart;
      } else {
        // A plain arc has its radius at half the box diagonal (6 by 8 gives 5) and uses rot as its
        // start angle, which is why linear_map leaves rot out for it.
        rx = ry = std::hypot(w, h) / 2;
        start = rot;
      }
      float sw = sweep != 0 && std::isfinite(sweep) ? sweep : kDefaultSweep;
      // Past a full turn an arc draws the whole circle; bounding it here keeps a
      // damaged document from asking for an unbounded number of outline points.
      sw = std::clamp(sw, float(-2 * kPi), float(2 * kPi));
      // The tolerance keeps float noise in the default sweep from adding a step.
      const int n = std::max(int(std::ceil(std::fabs(sw) / (2 * kPi) * 192 - 1e-4)), 8);
      // Both ends are included because an arc stays open: the default sweep takes 144 steps and
      // gives 145 points.
      for (int i = 0; i <= n; ++i) {
        const double t = start + double(i) * sw / n;
        out.push_back({rx * float(std::cos(t)), ry * float(std::sin(t))});
      }
      return;
    }
    default:
      return;
  }
}

// Turns by rot first and then tilts, dropping the depth. r01 and r10 enter with their signs
// changed, as suits a sheet whose y axis points down.
Mat2 PlacedGraphic::linear_map() const {
  const float th = (kind == GRAPHIC_ARC && !arcbox) ? 0.0f : rot;
  const float c = std::cos(th), s = std::sin(th);
  if (!has_tilt()) return {c, -s, s, c};
  const Quat n = normalised({q[0], q[1], q[2], q[3]});
  const float r00 = float(1 - 2 * (n.y * n.y + n.z * n.z));
  const float r01 = float(2 * (n.x * n.y - n.w * n.z));
  const float r10 = float(2 * (n.x * n.y + n.w * n.z));
  const float r11 = float(1 - 2 * (n.x * n.x + n.z * n.z));
  return {c * r00 - s * r01, -s * r00 - c * r01, s * r11 - c * r10, c * r11 + s * r10};
}

void PlacedGraphic::outline_on_sheet(std::vector<VecPt>& out, bool& closed) const {
  local_outline(out, closed);
  const Mat2 m = linear_map();
  const VecPt c = centre();
  for (VecPt& p : out) p = {m.m00 * p.x + m.m01 * p.y + c.x, m.m10 * p.x + m.m11 * p.y + c.y};
}

// Returns false and leaves the four outputs unset for a kind without an outline.
bool PlacedGraphic::outline_bounds(float& min_x, float& min_y, float& max_x, float& max_y) const {
  std::vector<VecPt> pts;
  bool closed;
  local_outline(pts, closed);
  if (pts.empty()) return false;
  min_x = max_x = pts[0].x;
  min_y = max_y = pts[0].y;
  for (const VecPt& p : pts) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  return true;
}

// The square box gets the diagonal as its side, so half of it equals the old radius. The centre
// and the length must be read before w and h change.
void PlacedGraphic::to_arc_box() {
  if (kind != GRAPHIC_ARC || arcbox) return;
  const float L = std::hypot(w, h);
  const VecPt c = centre();
  arcstart = rot;
  if (sweep == 0) sweep = kDefaultSweep;
  rot = 0;
  arcbox = true;
  w = h = L;
  x = c.x - L / 2;
  y = c.y - L / 2;
}

// The new turns multiply from the left, so they act about the fixed sheet axes after the present
// orientation: a about y, then b about x, then -c about z. Normalising keeps rounding errors from
// piling up.
void PlacedGraphic::rotate_orientation(float a, float b, float c) {
  auto turn = [](double angle, double ax, double ay, double az) {
    const double s = std::sin(angle / 2);
    return Quat{std::cos(angle / 2), ax * s, ay * s, az * s};
  };
  const Quat cur = normalised({q[0], q[1], q[2], q[3]});
  const Quat r = normalised(hamilton(hamilton(hamilton(turn(-c, 0, 0, 1), turn(b, 1, 0, 0)), turn(a, 0, 1, 0)), cur));
  q = {float(r.w), float(r.x), float(r.y), float(r.z)};
}

// Returns true when the plain graphic draws the same shape, false when a bow or some of the form
// was lost.
bool PlacedGraphic::flatten() {
  if (!graphic_kind_has_outline(kind) || !is_transformed()) return true;
  const VecPt c = centre();
  switch (kind) {
    case GRAPHIC_LINE: {
      const bool exact = bulge == 0;
      // Clearing the bow first leaves just two outline points, which become the new ends with
      // rotation and tilt worked in.
      bulge = 0;
      std::vector<VecPt> pts;
      bool closed;
      outline_on_sheet(pts, closed);
      x = pts.front().x;
      y = pts.front().y;
      w = pts.back().x - pts.front().x;
      h = pts.back().y - pts.front().y;
      rot = 0;
      reset_orientation();
      return exact;
    }
    case GRAPHIC_RECT:
      reset_orientation();
      bulge = 0;
      return false;
    case GRAPHIC_ELLIPSE: {
      const bool exact = bulge == 0;
      const Mat2 m = linear_map();
      const double a = std::fabs(w) / 2, b = std::fabs(h) / 2;
      // The mapped ellipse is again an ellipse, and the eigenvalues of this symmetric matrix are
      // its squared half axes. Half sizes 5 and 3 with the width tilted to half give 6.25 and 9,
      // so w = 6, h = 5 and a quarter turn.
      const double sxx = (b * m.m01) * (b * m.m01) + (a * m.m00) * (a * m.m00);
      const double sxy = (b * m.m11) * (b * m.m01) + (a * m.m10) * (a * m.m00);
      const double syy = (b * m.m11) * (b * m.m11) + (a * m.m10) * (a * m.m10);
      const double mean = (sxx + syy) / 2, diff = sxx - syy;
      const double root = std::sqrt(diff * diff / 4 + sxy * sxy);
      // Rounding can push the smaller value just below zero when the ellipse is seen edge-on, and
      // the square root would then fail.
      const double major = std::sqrt(std::max(mean + root, 0.0)), minor = std::sqrt(std::max(mean - root, 0.0));
      rot = float(std::atan2(2 * sxy, diff) / 2);
      w = float(2 * major);
      h = float(2 * minor);
      x = c.x - float(major);
      y = c.y - float(minor);
      reset_orientation();
      bulge = 0;
      return exact;
    }
    default: {  // arc
      const float a = std::fabs(w) / 2, b = std::fabs(h) / 2;
      const float start = rot + (arcbox ? arcstart : 0.0f);
      const float R = arcbox ? (a + b) / 2 : std::hypot(w, h) / 2;
      const bool exact = !has_tilt() && (!arcbox || std::fabs(a - b) < 0.001f * std::max(a, 1.0f));
      // A square of side R times root 2 has the diagonal 2R from which a plain arc takes its
      // radius. Unequal half axes were averaged into R, so that result is not exact.
      const float side = R * std::sqrt(2.0f);
      w = h = side;
      x = c.x - side / 2;
      y = c.y - side / 2;
      rot = start;
      if (sweep == 0) sweep = kDefaultSweep;
      arcbox = false;
      arcstart = 0;
      reset_orientation();
      bulge = 0;
      return exact;
    }
  }
}

}  // namespace quorvane
