// RasterImage: the target of software rendering and of window capture, 3 bytes
// per pixel (red, green, blue), rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvane {

struct RasterImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
};

}  // namespace quorvane
