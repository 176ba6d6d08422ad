/*
 * Builds an arrow in local coordinates around the origin, then measures the box of what was built
 * and moves all of it so that the box's centre lands on the requested point. The order matters,
 * because the shift is known only once the last shape is in place. Lengths scale with k, while the
 * stroke width is stored as given.
 */
#include "depict/arrow_presets.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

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
    case 4: a.set_arc(0, 0, 5 * k, pi, pi / 2); break;
    case 5: a.set_arc(0, 0, 5 * k, 0, -pi / 2); break;
    case 6: a.set_arc(0, 0, 5 * k, pi, pi); break;
    case 7: a.set_arc(0, 0, 5 * k, 0, -pi); break;
    case 8: a.set_arc(0, 0, 5 * k, pi, 1.5f * pi); break;
    case 9: a.set_arc(0, 0, 5 * k, 0, -1.5f * pi); break;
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
  // Preset 10 at k = 1 spans -8 to 15 in x, centre 3.5, so for x = 100 the shift is 96.5 and the
  // shaft runs from 96.5 to 111.5.
  const float dx = x - (x0 + x1) / 2, dy = y - (y0 + y1) / 2;
  auto shift = [&](std::vector<float>& xy) {
    for (size_t i = 0; i + 1 < xy.size(); i += 2) xy[i] += dx, xy[i + 1] += dy;
  };
  a.x1 += dx, a.y1 += dy, a.x2 += dx, a.y2 += dy, a.cx += dx, a.cy += dy;
  shift(a.spline);
  // The nodes move with the rest, though they take no part in the box.
  shift(a.nodes);
  shift(a.tails);
  return a;
}

}  // namespace quorvane
