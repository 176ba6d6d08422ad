/*
 * Fits a figure's drawing into its box undistorted, centring it along the side with room to spare.
 */
#include "document/figures.h"

#include <algorithm>
#include <cmath>

#include "depict/vector_scene.h"

namespace quorvane {

bool figure_drawing_frame(const PlacedFigure& f, float& scale, float& left, float& top) {
  if (!f.drawing) return false;
  const float W = f.drawing->width, H = f.drawing->height;
  if (!(W > 0) || !(H > 0)) return false;
  // A 100 x 50 drawing in a 40 x 40 box gets 0.4, not 0.8.
  const float s = std::min(std::fabs(f.w) / W, std::fabs(f.h) / H);
  if (!(s > 0)) return false;
  scale = s;
  left = std::min(f.x, f.x + f.w) + (std::fabs(f.w) - W * s) / 2;
  top = std::min(f.y, f.y + f.h) + (std::fabs(f.h) - H * s) / 2;
  return true;
}

}  // namespace quorvane
