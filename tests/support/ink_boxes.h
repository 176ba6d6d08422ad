// The ink of a rendered page, to compare how outside readers draw a file: the
// boxes of the connected groups of dark pixels (the glyphs of a text, say).
#pragma once

#include <string>
#include <vector>

#include "depict/vector_scene.h"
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

// One text run of a scene and the box of its ink in a picture of the scene.
struct RunInk {
  std::string text;
  PixelBox box;
};
// Every run of the scene's texts of two runs or more (a sub- or superscript
// among them), in scene order, `px` pixels to a scene unit: the glyphs of the
// text's line whose middle lies from the run's start to the next run's.
std::vector<RunInk> text_run_ink(const RgbaImage& image, const VectorScene& scene, float px);
// What lies off: a line for each run of `other` whose box is empty or more than
// `slack` pixels off its box in `reference` at any edge; "" when none is.
std::string runs_off(const std::vector<RunInk>& reference, const std::vector<RunInk>& other, int slack,
                     const std::string& reader);

}  // namespace quorvane::testing
