// Transformations of a placed arrow: move, turn and scale, bend, arc and re-spline.
#include <algorithm>
#include <cmath>

#include "core/document_records.h"

namespace quorvane {

namespace {

// Hands out references to every coordinate pair of the arrow, so a change made through f keeps
// ends, control point, spline, nodes and tails in step. A new point list has to be added here, or
// moving and turning would leave it behind. The bound i + 1 skips a trailing unpaired number.
template <class F>
void for_each_point(PlacedArrow& a, F f) {
  f(a.x1, a.y1);
  f(a.x2, a.y2);
  f(a.cx, a.cy);
  for (std::vector<float>* list : {&a.spline, &a.nodes, &a.tails})
    for (size_t i = 0; i + 1 < list->size(); i += 2) f((*list)[i], (*list)[i + 1]);
}

}  // namespace

bool PlacedArrow::is_straight() const {
  const float mx = 0.5f * (x1 + x2) - cx, my = 0.5f * (y1 + y2) - cy;
  return mx * mx + my * my < 0.01f;
}

void PlacedArrow::translate(float dx, float dy) {
  for_each_point(*this, [&](float& x, float& y) {
    x += dx;
    y += dy;
  });
}

void PlacedArrow::transform(float ox, float oy, float c, float s, float scale) {
  for_each_point(*this, [&](float& x, float& y) {
    // Both products are taken before x is written, because x and y refer to the arrow's own
    // numbers and the second line still needs the old x. A quarter turn (c = 0, s = 1) at scale 2
    // about the origin takes (1, 0) to (0, 2).
    const float qx = scale * (x - ox), qy = scale * (y - oy);
    x = ox + c * qx - s * qy;
    y = oy + s * qx + c * qy;
  });
}

void PlacedArrow::set_bend(float factor) {
  const float mx = 0.5f * (x1 + x2), my = 0.5f * (y1 + y2);
  const float dx = x2 - x1, dy = y2 - y1;
  // So short a shaft gives no usable direction, so the control point goes to the midpoint.
  if (std::hypot(dx, dy) < 0.001f) {
    cx = mx;
    cy = my;
    return;
  }
  // A shaft from (0, 0) to (10, 0) with factor 0.2 puts the control point at (5, -2).
  cx = mx + factor * dy;
  cy = my - factor * dx;
}

void PlacedArrow::set_arc(float ox, float oy, float radius, float start_angle, float sweep) {
  const float pi = 3.14159265358979f;
  // The small deduction keeps rounding from adding a piece at exact quarter turns: a half turn
  // gives 2 pieces, hence 7 points. At least one piece is made, so the division below is never by
  // zero.
  const int n = std::max(1, int(std::ceil(std::fabs(sweep) / (pi / 2) - 0.0001f)));
  const float step = sweep / float(n);
  // The handle length takes the sign of the sweep, which turns the handles round for a negative
  // one.
  const float h = 4.0f / 3.0f * std::tan(step / 4) * radius;
  auto point = [&](float a) { return VecPt{ox + radius * std::cos(a), oy + radius * std::sin(a)}; };
  spline.clear();
  auto push = [&](VecPt p) {
    spline.push_back(p.x);
    spline.push_back(p.y);
  };
  push(point(start_angle));
  for (int i = 0; i < n; ++i) {
    const float a = start_angle + step * float(i), b = a + step;
    const VecPt pa = point(a), pb = point(b);
    push({pa.x - h * std::sin(a), pa.y + h * std::cos(a)});
    push({pb.x + h * std::sin(b), pb.y - h * std::cos(b)});
    push(pb);
  }
  x1 = spline[0];
  y1 = spline[1];
  x2 = spline[spline.size() - 2];
  y2 = spline.back();
  // The control point is the chord's midpoint, so is_straight() is true for an arc as well.
  cx = 0.5f * (x1 + x2);
  cy = 0.5f * (y1 + y2);
}

void PlacedArrow::rebuild_spline() {
  if (nodes.size() < 2) return;
  std::vector<VecPt> through{{x1, y1}};
  for (size_t i = 0; i + 1 < nodes.size(); i += 2) through.push_back({nodes[i], nodes[i + 1]});
  through.push_back({x2, y2});
  spline.clear();
  for (const VecPt& p : catmull_rom_beziers(through)) {
    spline.push_back(p.x);
    spline.push_back(p.y);
  }
}

std::vector<VecPt> catmull_rom_beziers(const std::vector<VecPt>& p) {
  std::vector<VecPt> out;
  const int n = int(p.size());
  if (n < 2) return out;
  auto at = [&](int i) { return p[size_t(std::clamp(i, 0, n - 1))]; };
  out.push_back(p[0]);
  for (int i = 0; i + 1 < n; ++i) {
    // Past either end the index is clamped, so the end point stands in for its missing neighbour.
    // For x values 0, 6, 12 the first segment gets handles at 1 and 4.
    const VecPt a = at(i), b = at(i + 1), before = at(i - 1), after = at(i + 2);
    out.push_back({a.x + (b.x - before.x) / 6, a.y + (b.y - before.y) / 6});
    out.push_back({b.x - (after.x - a.x) / 6, b.y - (after.y - a.y) / 6});
    out.push_back(b);
  }
  return out;
}

}  // namespace quorvane
