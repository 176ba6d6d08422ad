// The ink of a rendered page, to compare how outside readers draw a file: the
// boxes of the connected groups of dark pixels (the glyphs of a text, say).
#pragma once

#include <string>
#include <vector>

#include "support/svg_check.h"

namespace quorvane::testing {

// A box of pixels, both corners included.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
  void add(const PixelBox& b);
};

// The groups of pixels darker than `threshold` (8-connected) inside the region,
// as boxes ordered by their left edge.
std::vector<PixelBox> ink_groups(const RgbaImage& image, PixelBox region, int threshold = 140);

std::string to_string(const PixelBox& b);

}  // namespace quorvane::testing
