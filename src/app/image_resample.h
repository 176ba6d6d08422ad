// Pixel work behind sharp on-screen pictures: premultiplied alpha, 2 x 2 box
// halving and separable Lanczos-3 resampling, then back to straight alpha for upload.
// Halving and resampling work on premultiplied pixels so that transparent pixels
// do not bleed their colour into their neighbours.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/raster_image.h"
#include "platform/ui/gl_window.h"

namespace quorvane {

// width x height pixels of R, G, B, A bytes, rows top to bottom.
struct RgbaImage : RgbaPixels {
  // Converts a copy of this premultiplied image to straight alpha and uploads it.
  bool upload_premultiplied(TextureRef& out) const;
};

// The contribution table of one axis for a target of n samples.
struct ResampleWeights {
  std::vector<int32_t> first;   // first source index per target sample (may lie outside)
  std::vector<int32_t> offset;  // offset of its first weight in `weights`
  std::vector<int32_t> taps;    // its tap count
  std::vector<float> weights;
};

void premultiply_alpha(RgbaImage& image);
RgbaImage halve_image(const RgbaImage& source);
ResampleWeights lanczos3_weights(int source_size, int target_size);
RgbaImage resample_lanczos3(const RgbaImage& source, int width, int height);

// The texture upload every picture of the shell goes through (the platform's by
// default). Tests replace it to run without a graphics context.
using TextureUploader =
    std::function<bool(const uint8_t* rgba, int width, int height, TextureRef&)>;
void set_texture_uploader(TextureUploader uploader);
bool upload_rgba_texture(const uint8_t* rgba, int width, int height, TextureRef& out);

}  // namespace quorvane
