#include "depict/arrow_presets.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

void set_arrow_arc(PlacedArrow& a, float cx, float cy, float radius, float start_angle, float sweep) {
  const double pi = 3.14159265358979323846;
  const int n = std::max(1, int(std::ceil(std::fabs(double(sweep)) / (pi / 2) - 0.0001)));
  const double s = double(sweep) / n;
  const double h = 4.0 / 3.0 * std::tan(s / 4) * radius;
  auto at = [&](double t) { return std::pair<double, double>(cx + radius * std::cos(t), cy + radius * std::sin(t)); };
  auto push = [&](double x, double y) {
    a.spline.push_back(float(x));
    a.spline.push_back(float(y));
  };
  a.spline.clear();
  const auto [x0, y0] = at(start_angle);
  push(x0, y0);
  for (int i = 0; i < n; ++i) {
    const double t0 = start_angle + s * i, t1 = t0 + s;
    const auto [ax, ay] = at(t0);
    const auto [bx, by] = at(t1);
    push(ax - h * std::sin(t0), ay + h * std::cos(t0));
    push(bx + h * std::sin(t1), by - h * std::cos(t1));
    push(bx, by);
  }
  a.x1 = a.spline[0], a.y1 = a.spline[1];
  a.x2 = a.spline[a.spline.size() - 2], a.y2 = a.spline.back();
  a.cx = (a.x1 + a.x2) / 2, a.cy = (a.y1 + a.y2) / 2;
}

PlacedArrow make_default_arrow(int preset, int kind, float x, float y, float width, float k) {
  PlacedArrow a;
  a.type = uint8_t(kind);
  a.stroke = width;
  const float pi = 3.14159265f;
  auto straight = [&](float x1, float y1, float x2, float y2) {
    a.x1 = x1 * k, a.y1 = y1 * k, a.x2 = x2 * k, a.y2 = y2 * k;
  };
  switch (preset) {
    case 1: straight(-12.5f, 0, 12.5f, 0); break;
    case 2: straight(0, -6, 0, 6); break;
    case 3: straight(-4.25f, -4.25f, 4.25f, 4.25f); break;
    case 4: set_arrow_arc(a, 0, 0, 5 * k, pi, pi / 2); break;
    case 5: set_arrow_arc(a, 0, 0, 5 * k, 0, -pi / 2); break;
    case 6: set_arrow_arc(a, 0, 0, 5 * k, pi, pi); break;
    case 7: set_arrow_arc(a, 0, 0, 5 * k, 0, -pi); break;
    case 8: set_arrow_arc(a, 0, 0, 5 * k, pi, 1.5f * pi); break;
    case 9: set_arrow_arc(a, 0, 0, 5 * k, 0, -1.5f * pi); break;
    case 10:
    case 11:
      straight(0, 0, 15, 0);
      a.cx = 7.5f * k;
      a.tails = preset == 10 ? std::vector<float>{-8 * k, -6 * k, -8 * k, 6 * k}
                             : std::vector<float>{-8 * k, -6 * k, -8 * k, 0, -8 * k, 6 * k};
      break;
    default: straight(-7.5f, 0, 7.5f, 0); break;
  }
  // Centred by the box of the ends, the spline and the tails.
  float x0 = std::min(a.x1, a.x2), y0 = std::min(a.y1, a.y2);
  float x1 = std::max(a.x1, a.x2), y1 = std::max(a.y1, a.y2);
  auto widen = [&](const std::vector<float>& xy) {
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
      x0 = std::min(x0, xy[i]), x1 = std::max(x1, xy[i]);
      y0 = std::min(y0, xy[i + 1]), y1 = std::max(y1, xy[i + 1]);
    }
  };
  widen(a.spline);
  widen(a.tails);
  const float dx = x - (x0 + x1) / 2, dy = y - (y0 + y1) / 2;
  auto shift = [&](std::vector<float>& xy) {
    for (size_t i = 0; i + 1 < xy.size(); i += 2) xy[i] += dx, xy[i + 1] += dy;
  };
  a.x1 += dx, a.y1 += dy, a.x2 += dx, a.y2 += dy, a.cx += dx, a.cy += dy;
  shift(a.spline);
  shift(a.nodes);
  shift(a.tails);
  return a;
}

}  // namespace quorvane
