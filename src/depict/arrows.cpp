/*
 * Turns an arrow's stored shape into a polyline and paints shaft, heads and tails from it.
 * Sampling applies the view transform, so the drawing code works in output units and derives head
 * sizes from the stroke width alone. The arrow types are composed from a few polyline helpers: a
 * direction taken near the end, a parallel offset, and trimming from the end. Work at the start of
 * a path uses the same helpers on a reversed copy.
 */
#include "depict/arrows.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

VecPt normal(VecPt u) { return {-u.y, u.x}; }

VecPt cubic(VecPt p0, VecPt p1, VecPt p2, VecPt p3, float t) {
  const float s = 1 - t;
  const float a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

std::vector<VecPt> reversed(std::vector<VecPt> v) {
  std::reverse(v.begin(), v.end());
  return v;
}

}  // namespace

// Seven spline points are two joined segments sharing the middle point, eight are two groups of
// four; both give 21 output points, ten per segment plus the first start.
std::vector<VecPt> arrow_path_points(const PlacedArrow& a, const ViewTransform& t) {
  std::vector<VecPt> out;
  const size_t n = a.spline.size() / 2;
  auto sp = [&](size_t i) { return VecPt{a.spline[2 * i], a.spline[2 * i + 1]}; };
  auto emit = [&](VecPt p) { out.push_back(t.map(p.x, p.y)); };
  if (n >= 4 && (n - 1) % 3 == 0) {
    emit(sp(0));
    for (size_t k = 0; k < (n - 1) / 3; ++k)
      for (int i = 1; i <= 10; ++i) emit(cubic(sp(3 * k), sp(3 * k + 1), sp(3 * k + 2), sp(3 * k + 3), i / 10.0f));
  } else if (n >= 4) {
    for (size_t g = 0; g < n / 4; ++g) {
      if (g == 0) emit(sp(0));
      for (int i = 1; i <= 10; ++i) emit(cubic(sp(4 * g), sp(4 * g + 1), sp(4 * g + 2), sp(4 * g + 3), i / 10.0f));
    }
  } else {
    const VecPt s{a.x1, a.y1}, e{a.x2, a.y2}, c{a.cx, a.cy};
    emit(s);
    // The control point bends the shaft only when it lies at least 0.1 from the midpoint of the
    // ends; the path then has 25 points, otherwise two.
    const float mx = 0.5f * (s.x + e.x) - c.x, my = 0.5f * (s.y + e.y) - c.y;
    if (mx * mx + my * my >= 0.01f) {
      for (int i = 1; i <= 23; ++i) {
        const float u = i / 24.0f, v = 1 - u;
        emit({v * v * s.x + 2 * v * u * c.x + u * u * e.x, v * v * s.y + 2 * v * u * c.y + u * u * e.y});
      }
    }
    emit(e);
  }
  return out;
}

// Finds the point at fraction t of the path's length. On (0,0), (10,0), (10,10) with t = 0.75 the
// target is 15, halfway along the second segment, giving (10,5) and tangent (0,1). An empty path
// leaves point untouched.
void path_point_at(const std::vector<VecPt>& path, float t, VecPt& point, VecPt& tangent) {
  tangent = {1, 0};
  if (path.empty()) return;
  point = path[0];
  if (path.size() < 2) return;
  float total = 0;
  for (size_t i = 1; i < path.size(); ++i) total += length(path[i] - path[i - 1]);
  const float target = std::clamp(t, 0.0f, 1.0f) * total;
  float acc = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    const VecPt d = path[i] - path[i - 1];
    const float l = length(d);
    if (l < 1e-6f) continue;
    if (acc + l >= target) {
      const float f = (target - acc) / l;
      point = path[i - 1] + d * f;
      tangent = d * (1 / l);
      return;
    }
    acc += l;
  }
  // Reached when rounding leaves the summed length just short of the target, or when every segment
  // is too short to divide by.
  point = path.back();
  const VecPt d = path.back() - path[path.size() - 2];
  const float l = length(d);
  if (l >= 1e-6f) tangent = d * (1 / l);
}

// Uses the chord over the last stretch instead of the last segment, so a head on a finely sampled
// curve follows the bend. A path shorter than distance is measured from its first point.
VecPt path_end_direction(const std::vector<VecPt>& path, float distance) {
  if (path.size() < 2) return {1, 0};
  VecPt q = path[0];
  float sum = 0;
  for (size_t i = path.size() - 1; i > 0; --i) {
    const VecPt d = path[i] - path[i - 1];
    const float l = length(d);
    if (sum + l >= distance && l > 1e-6f) {
      const float back = distance - sum;  // from path[i] toward path[i - 1]
      q = path[i] - d * (back / l);
      break;
    }
    sum += l;
  }
  const VecPt v = path.back() - q;
  const float l = length(v);
  if (l < 1e-6f) {
    VecPt p, tan;
    path_point_at(path, 1, p, tan);
    return tan;
  }
  return v * (1 / l);
}

// Moves each point along the normal of the chord between its neighbours, keeping the point count.
// A point whose neighbours coincide stays where it is, since the chord gives no direction.
std::vector<VecPt> offset_polyline(const std::vector<VecPt>& p, float d) {
  std::vector<VecPt> out = p;
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    const VecPt t = p[std::min(i + 1, n - 1)] - p[i == 0 ? 0 : i - 1];
    const float l = length(t);
    if (l < 1e-6f) continue;
    out[i] = p[i] + normal(t) * (d / l);
  }
  return out;
}

// Drops whole segments from the end, then shortens the next one. For (0,0), (10,0), (14,0) and d =
// 6 the last segment uses up 4 and the new end is (8,0). Trimming the full length leaves a single
// point.
std::vector<VecPt> trim_polyline_end(const std::vector<VecPt>& path, float d) {
  std::vector<VecPt> p = path;
  while (d > 0 && p.size() >= 2) {
    const VecPt seg = p.back() - p[p.size() - 2];
    const float e = length(seg);
    if (d + 1e-6f >= e) {
      p.pop_back();
      d -= e;
    } else {
      p.back() = p.back() - seg * (d / e);
      break;
    }
  }
  return p;
}

// e must be a unit vector. At w = 1 the head is 10 long with its notch 7.6 behind the tip, and
// plain shafts are cut 5.5 short, so they end inside the head. The notch makes the outline
// concave, hence two triangles.
void draw_arrow_head(ObjectPainter& p, VecPt tip, VecPt e, float w, uint32_t colour) {
  const float L = 5.5f * w + 4.5f, W = 1.9f * w + 1.7f;
  const VecPt b = tip - e * L;
  const VecPt notch = b + e * (0.24f * L);
  const VecPt m = normal(e);
  p.fill_triangle(tip, b + m * W, notch, colour);
  p.fill_triangle(tip, notch, b - m * W, colour);
}

void draw_half_arrow_head(ObjectPainter& p, VecPt tip, VecPt e, float w, uint32_t colour) {
  const float L = 5.5f * w + 4.5f, W = 1.9f * w + 1.7f;
  const VecPt b = tip - e * L;
  const VecPt notch = b + e * (0.24f * L);
  p.fill_triangle(tip, b - normal(e) * W, notch, colour);
}

void draw_dashed_polyline(ObjectPainter& p, const std::vector<VecPt>& pts, float w, uint32_t colour) {
  if (pts.size() < 2) return;
  const float limits[2] = {3 * w + 4, 2 * w + 2.5f};  // dash, gap
  // The dash state and the length used so far carry over between segments, so the pattern runs
  // evenly round bends.
  int state = 0;
  float acc = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    const VecPt d = pts[i] - pts[i - 1];
    const float l = length(d);
    if (l < 1e-6f) continue;
    const VecPt u = d * (1 / l);
    float pos = 0;
    while (pos < l) {
      const float step = std::min(std::max(limits[state] - acc, 0.0f), l - pos);
      if (state == 0 && step > 0) {
        const VecPt a = pts[i - 1] + u * pos, b = pts[i - 1] + u * (pos + step);
        p.line(a, b, w, colour);
        p.fill_circle(a, w / 2, colour);
        p.fill_circle(b, w / 2, colour);
      }
      acc += step;
      pos += step;
      if (acc >= limits[state] - 1e-4f) {
        state ^= 1;
        acc = 0;
      }
    }
  }
}

void draw_arrow_object(ObjectPainter& p, const std::vector<VecPt>& path, uint8_t type, float w,
                       uint32_t colour) {
  if (path.size() < 2) return;
  if (type > ARROW_BLOCK_HOLLOW) type = ARROW_SIMPLE;
  const float L = 5.5f * w + 4.5f;
  const VecPt S = path.front(), E = path.back();
  const VecPt u = path_end_direction(path, L);
  const VecPt v = path_end_direction(reversed(path), L);
  const VecPt n = normal(u);

  if (type == ARROW_BLOCK || type == ARROW_BLOCK_HOLLOW) {
    const float hw = 2.5f * w + 3;
    std::vector<VecPt> core = trim_polyline_end(path, 2.4f * hw);
    // A path no longer than the head loses its whole shaft; both sides then collapse onto S and
    // only the head triangle remains.
    if (core.size() < 2) core = {S, S};
    const VecPt C = core.back();
    std::vector<VecPt> outline = offset_polyline(core, hw);
    outline.push_back(C + n * (2 * hw));
    outline.push_back(E);
    outline.push_back(C - n * (2 * hw));
    const std::vector<VecPt> back = offset_polyline(core, -hw);
    outline.insert(outline.end(), back.rbegin(), back.rend());
    if (type == ARROW_BLOCK) {
      p.fill_polygon(outline, colour);
    } else {
      outline.push_back(outline[0]);
      outline.push_back(outline[1]);
      p.polyline(outline, std::max(0.8f * w, 1.0f), colour);
    }
    return;
  }
  if (type == ARROW_RETROSYNTHETIC) {
    // At w = 1 the two lines run 2.35 either side of the path and stop 5 before the tip, where the
    // chevron's arms already stand about 3 from the axis, so the lines do not cross them.
    const float G = 2.2f * w + 2.5f, T = 4.5f * w + 4, cut = T / 2 + 0.75f * w;
    p.polyline(trim_polyline_end(offset_polyline(path, G / 2), cut), w, colour);
    p.polyline(trim_polyline_end(offset_polyline(path, -G / 2), cut), w, colour);
    const VecPt B = E - u * T;
    const float K = 1.6f * w + G / 2 + 1.2f;
    p.line(E, B + n * K, w, colour);
    p.line(E, B - n * K, w, colour);
    return;
  }
  if (type == ARROW_EQUILIBRIUM) {
    const float G = 2.6f * w + 3;
    p.polyline(trim_polyline_end(offset_polyline(path, -G / 2), 0.55f * L), w, colour);
    // Offsetting the reversed path by the same signed amount puts the return line on the other
    // side, with its trimmed end at S.
    p.polyline(reversed(trim_polyline_end(offset_polyline(reversed(path), -G / 2), 0.55f * L)), w, colour);
    draw_half_arrow_head(p, E - n * (G / 2), u, w, colour);
    draw_half_arrow_head(p, S - normal(v) * (G / 2), v, w, colour);
    return;
  }
  std::vector<VecPt> shaft = path;
  if (type == ARROW_RESONANCE) shaft = reversed(trim_polyline_end(reversed(shaft), 0.55f * L));
  shaft = trim_polyline_end(shaft, 0.55f * L);
  if (type == ARROW_DASHED)
    draw_dashed_polyline(p, shaft, w, colour);
  else
    p.polyline(shaft, w, colour);
  if (type == ARROW_FISHHOOK || type == ARROW_MECH1E)
    draw_half_arrow_head(p, E, u, w, colour);
  else
    draw_arrow_head(p, E, u, w, colour);
  if (type == ARROW_RESONANCE) draw_arrow_head(p, S, v, w, colour);
  if (type == ARROW_NOGO) {
    VecPt M, tan;
    path_point_at(path, 0.5f, M, tan);
    const float c = 3 * w + 4.5f;
    p.line({M.x - c, M.y - c}, {M.x + c, M.y + c}, w, colour);
    p.line({M.x - c, M.y + c}, {M.x + c, M.y - c}, w, colour);
  }
}

void draw_arrow_tails(ObjectPainter& p, const PlacedArrow& arrow, const ViewTransform& t, float w,
                      uint32_t colour) {
  std::vector<std::pair<VecPt, VecPt>> feet;
  float x0, y0, x1, y1;
  if (!arrow.tail_feet(feet, x0, y0, x1, y1)) return;
  p.polyline({t.map(x0, y0), t.map(x1, y1)}, w, colour);
  for (const auto& [tail, foot] : feet) p.line(t.map(tail.x, tail.y), t.map(foot.x, foot.y), w, colour);
}

}  // namespace quorvane
