// Pictures as rows of pixels, top to bottom, a fixed number of bytes per pixel.
// RasterImage, the target of software rendering and of window capture, has 3
// (red, green, blue); the texture pipeline's pictures and decoded files have 4
// (red, green, blue, alpha).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane {

template <int Channels>
struct PixelImage {
  static constexpr int kChannels = Channels;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
  // The size it is meant to be shown at: pixels per metre on both axes, 0 when
  // it has none (a reader then takes its own default, often 96 per inch).
  int32_t pixels_per_metre = 0;

  const uint8_t* at(int32_t x, int32_t y) const {
    return &pixels[(size_t(y) * size_t(width) + size_t(x)) * Channels];
  }
};

using RasterImage = PixelImage<3>;
using RgbaPixels = PixelImage<4>;

}  // namespace quorvane
