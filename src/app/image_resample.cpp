/*
 * Scales RGBA pictures and hands them to a replaceable texture upload. Callers premultiply first,
 * then halve or resample, and finish with upload_premultiplied, which divides the alpha out again.
 * Resampling builds one weight table per axis and runs a horizontal and then a vertical pass, with
 * floats in between. The uploader is the only state kept between calls.
 */
#include "app/image_resample.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// Starts out empty, which upload_rgba_texture takes to mean the platform's own upload. Setting an
// empty function therefore restores the default.
TextureUploader& uploader() {
  static TextureUploader u;
  return u;
}

}  // namespace

void set_texture_uploader(TextureUploader u) { uploader() = std::move(u); }

bool upload_rgba_texture(const uint8_t* rgba, int width, int height, TextureRef& out) {
  if (uploader()) return uploader()(rgba, width, height, out);
  return upload_texture(rgba, width, height, out);
}

// Works in place and must run once per image: a second run would multiply by the alpha again and
// darken translucent pixels.
void premultiply_alpha(RgbaImage& image) {
  const size_t n = image.pixels.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = &image.pixels[4 * i];
    const unsigned a = p[3];
    if (a == 255) continue;
    // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100. At
    // alpha 0 the colour becomes 0.
    for (int c = 0; c < 3; ++c) p[c] = uint8_t((p[c] * a + 127) / 255);
  }
}

RgbaImage halve_image(const RgbaImage& src) {
  RgbaImage out;
  // An odd size rounds down, so a width of 5 gives 2 and the fifth column is not read. A size of 1
  // stays 1, and the clamping in at() then reads the same pixel twice.
  out.width = std::max(1, src.width / 2);
  out.height = std::max(1, src.height / 2);
  out.pixels.resize(size_t(out.width) * size_t(out.height) * 4);
  // A source with too few bytes for its size gives a fully transparent image of the halved size
  // instead of a read past the end.
  if (src.width <= 0 || src.height <= 0 || src.pixels.size() < size_t(src.width) * src.height * 4)
    return out;
  auto at = [&](int x, int y) {
    x = std::min(x, src.width - 1);
    y = std::min(y, src.height - 1);
    return &src.pixels[(size_t(y) * size_t(src.width) + size_t(x)) * 4];
  };
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const uint8_t* a = at(2 * x, 2 * y);
      const uint8_t* b = at(2 * x + 1, 2 * y);
      const uint8_t* c = at(2 * x, 2 * y + 1);
      const uint8_t* d = at(2 * x + 1, 2 * y + 1);
      uint8_t* o = &out.pixels[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
      // The added 2 rounds halves up: 1, 2, 2 and 1 sum to 6 and give 2. Alpha is averaged the
      // same way, so a colour that did not exceed its alpha still does not.
      for (int k = 0; k < 4; ++k) o[k] = uint8_t((unsigned(a[k]) + b[k] + c[k] + d[k] + 2) >> 2);
    }
  return out;
}

ResampleWeights lanczos3_weights(int source_size, int target_size) {
  ResampleWeights w;
  if (source_size <= 0 || target_size <= 0) return w;
  constexpr float kPi = 3.1415927f;
  const float scale = float(source_size) / float(target_size);
  // When shrinking, the kernel is stretched by the scale so that every source sample contributes;
  // when enlarging, it keeps its width of three samples each side. From 400 to 100 samples the
  // scale is 4 and the support 12, so target 0 has its centre at 1.5 and takes the 24 taps from
  // -10 to 13.
  const float d = std::max(scale, 1.0f);
  const float support = 3.0f * d;
  w.first.resize(size_t(target_size));
  w.offset.resize(size_t(target_size));
  w.taps.resize(size_t(target_size));
  for (int i = 0; i < target_size; ++i) {
    // The half-sample shifts line up pixel centres rather than left edges, which keeps the picture
    // from moving sideways.
    const float centre = (float(i) + 0.5f) * scale - 0.5f;
    const int first = int(std::floor(centre - support)) + 1;
    const int last = int(std::floor(centre + support));
    const size_t start = w.weights.size();
    w.first[size_t(i)] = first;
    w.offset[size_t(i)] = int32_t(start);
    w.taps[size_t(i)] = last - first + 1;
    float sum = 0;
    for (int j = first; j <= last; ++j) {
      const float x = std::fabs((float(j) - centre) / d);
      float v;
      // The formula below would divide zero by zero at the centre, where the kernel's value is 1.
      if (x < 0.000001f)
        v = 1.0f;
      else if (x >= 3.0f)
        v = 0.0f;
      else {
        const float px = kPi * x;
        v = 3.0f * std::sin(px) * std::sin(px / 3.0f) / (px * px);
      }
      w.weights.push_back(v);
      sum += v;
    }
    // Weights that sum to 1 keep an even area at its own brightness.
    if (sum != 0)
      for (size_t k = start; k < w.weights.size(); ++k) w.weights[k] /= sum;
  }
  return w;
}

RgbaImage resample_lanczos3(const RgbaImage& src, int width, int height) {
  RgbaImage out;
  out.width = width;
  out.height = height;
  // A target without area gives the requested size and no pixels; an unusable source, checked
  // below, gives transparent pixels of the full size.
  if (width <= 0 || height <= 0) return out;
  out.pixels.assign(size_t(width) * size_t(height) * 4, 0);
  if (src.width <= 0 || src.height <= 0 || src.pixels.size() < size_t(src.width) * src.height * 4)
    return out;
  const ResampleWeights wx = lanczos3_weights(src.width, width);
  const ResampleWeights wy = lanczos3_weights(src.height, height);

  // Horizontal pass: W x h intermediate of four floats per pixel.
  std::vector<float> mid(size_t(width) * size_t(src.height) * 4, 0.0f);
  for (int y = 0; y < src.height; ++y) {
    const uint8_t* row = &src.pixels[size_t(y) * size_t(src.width) * 4];
    float* mrow = &mid[size_t(y) * size_t(width) * 4];
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      const int first = wx.first[size_t(x)];
      const float* weights = &wx.weights[size_t(wx.offset[size_t(x)])];
      for (int k = 0; k < wx.taps[size_t(x)]; ++k) {
        // Taps outside the picture repeat its edge pixel, so the weights need no correction there.
        const int sx = std::clamp(first + k, 0, src.width - 1);
        const uint8_t* p = row + size_t(sx) * 4;
        for (int c = 0; c < 4; ++c) acc[c] += weights[k] * float(p[c]);
      }
      // Stored without limits: the negative lobes can push values below 0 or above 255, and
      // cutting them here would distort the vertical pass.
      for (int c = 0; c < 4; ++c) mrow[size_t(x) * 4 + size_t(c)] = acc[c];
    }
  }
  // Vertical pass and store; colours are limited to the alpha so the result stays premultiplied.
  for (int y = 0; y < height; ++y) {
    const int first = wy.first[size_t(y)];
    const float* weights = &wy.weights[size_t(wy.offset[size_t(y)])];
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < wy.taps[size_t(y)]; ++k) {
        const int sy = std::clamp(first + k, 0, src.height - 1);
        const float* p = &mid[(size_t(sy) * size_t(width) + size_t(x)) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += weights[k] * p[c];
      }
      uint8_t* o = &out.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
      const float a = acc[3] > 0 ? std::min(acc[3], 255.0f) : 0.0f;
      for (int c = 0; c < 3; ++c) {
        // Overshoot could lift a colour above its alpha: 104 at alpha 100 is stored as 100.
        const float v = acc[c] > 0 ? std::min(acc[c], a) : 0.0f;
        o[c] = uint8_t(v + 0.5f);
      }
      o[3] = uint8_t(a + 0.5f);
    }
  }
  return out;
}

// Division by alpha cannot recover what premultiplying rounded away: 200 at alpha 128 was stored
// as 100 and comes back as (25500 + 64) / 128 = 199. Alpha 0 is handled apart to avoid dividing by
// zero, and the limit of 255 catches colours above their alpha.
bool RgbaImage::upload_premultiplied(TextureRef& out) const {
  std::vector<uint8_t> straight = pixels;
  const size_t n = straight.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = &straight[4 * i];
    const unsigned a = p[3];
    if (a == 255) continue;
    for (int c = 0; c < 3; ++c)
      p[c] = a == 0 ? 0 : uint8_t(std::min(255u, (p[c] * 255u + a / 2) / a));
  }
  return upload_rgba_texture(straight.empty() ? nullptr : straight.data(), width, height, out);
}

}  // namespace quorvane
