/*
 * Checks the preparation of images for display: alpha premultiplication, halving and Lanczos-3
 * resampling. Sources are generated pixel by pixel, and results are held against hand-computed
 * values, against rules such as weights summing to one, or against a slow double-precision
 * resampler written here. No window is needed, as the one upload goes to a fake that records the
 * pixels.
 */
#include "app/image_resample.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app_test_support.h"

using quorvane::RgbaImage;

namespace {

// Calls fn once per pixel, row by row, with a pointer to its four RGBA bytes; bytes that fn leaves
// alone stay 0.
RgbaImage make_image(int w, int h, const std::function<void(int, int, uint8_t*)>& fn) {
  RgbaImage img;
  img.width = w;
  img.height = h;
  img.pixels.resize(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) fn(x, y, &img.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4]);
  return img;
}

// An independent Lanczos-3 in double precision: every target pixel is the
// normalised 2D sum over its source neighbourhood, edges repeated.
double reference_lanczos(const RgbaImage& src, int tw, int th, int tx, int ty, int channel) {
  auto kernel = [](double x) {
    x = std::fabs(x);
    // At 0 the formula below is 0 / 0; its limit is 1.
    if (x < 1e-9) return 1.0;
    if (x >= 3) return 0.0;
    const double px = M_PI * x;
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
  };
  const double sx = double(src.width) / tw, sy = double(src.height) / th;
  // When shrinking, the kernel widens by the ratio so that every source pixel contributes; when
  // enlarging it keeps its width. From 64 to 23 the ratio is 2.78, so it reaches 8.35 pixels to
  // each side.
  const double dx = std::max(sx, 1.0), dy = std::max(sy, 1.0);
  // Pixel centres are mapped, not corners: at a ratio of 2, target 0 falls on 0.5, midway between
  // sources 0 and 1.
  const double cx = (tx + 0.5) * sx - 0.5, cy = (ty + 0.5) * sy - 0.5;
  double sum = 0, wsum = 0;
  for (int j = int(std::floor(cy - 3 * dy)); j <= int(std::ceil(cy + 3 * dy)); ++j)
    for (int i = int(std::floor(cx - 3 * dx)); i <= int(std::ceil(cx + 3 * dx)); ++i) {
      const double w = kernel((i - cx) / dx) * kernel((j - cy) / dy);
      const int ci = std::clamp(i, 0, src.width - 1), cj = std::clamp(j, 0, src.height - 1);
      sum += w * src.pixels[(size_t(cj) * size_t(src.width) + size_t(ci)) * 4 + size_t(channel)];
      wsum += w;
    }
  // The sampled kernel does not sum to exactly 1, so dividing keeps flat areas at their level.
  return sum / wsum;
}

}  // namespace

TEST(ImageResample, PremultiplyAndUploadRoundTrip) {
  qvtest::FakeUploads uploads;
  RgbaImage img = make_image(3, 1, [](int x, int, uint8_t* p) {
    const uint8_t px[3][4] = {{200, 100, 50, 128}, {10, 20, 30, 0}, {1, 2, 3, 255}};
    std::copy(px[x], px[x] + 4, p);
  });
  quorvane::premultiply_alpha(img);
  // 200 * 128 / 255 = 100.4, stored as 100.
  EXPECT_EQ(std::vector<uint8_t>(img.pixels.begin(), img.pixels.begin() + 4),
            (std::vector<uint8_t>{100, 50, 25, 128}));
  EXPECT_EQ(img.pixels[11], 255);
  EXPECT_EQ(img.pixels[8], 1);  // opaque pixels are untouched
  quorvane::TextureRef tex;
  ASSERT_TRUE(img.upload_premultiplied(tex));
  const std::vector<uint8_t>& up = uploads.pixels.back();
  // The upload gets straight colour again: 100 * 255 / 128 = 199.2 gives 199, so rounding costs
  // one level against the original 200.
  EXPECT_EQ(std::vector<uint8_t>(up.begin(), up.begin() + 4),
            (std::vector<uint8_t>{199, 100, 50, 128}));
  // A fully transparent pixel uploads as 0, 0, 0, 0 whatever colour it had.
  EXPECT_EQ(std::vector<uint8_t>(up.begin() + 4, up.begin() + 8),
            (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(tex.width, 3);
}

TEST(ImageResample, HalvingOddAndSinglePixelImages) {
  RgbaImage three = make_image(3, 1, [](int x, int, uint8_t* p) {
    const uint8_t v = uint8_t(x == 0 ? 10 : x == 1 ? 21 : 250);
    p[0] = p[1] = p[2] = v;
    p[3] = 255;
  });
  RgbaImage half = quorvane::halve_image(three);
  ASSERT_EQ(half.width, 1);
  ASSERT_EQ(half.height, 1);
  // The odd third column is dropped, or its 250 would show. The single row stands in for two: (62
  // + 2) / 4 = 16, where the 2 rounds to nearest.
  EXPECT_EQ(half.pixels[0], (10 + 21 + 10 + 21 + 2) / 4);  // columns 0 and 1, each counted twice
  RgbaImage one =
      make_image(1, 1, [](int, int, uint8_t* p) { p[0] = 7, p[1] = 8, p[2] = 9, p[3] = 10; });
  EXPECT_EQ(quorvane::halve_image(one).pixels, one.pixels);
}

TEST(ImageResample, WeightsSumToOneWhenShrinkingAndEnlarging) {
  for (auto [s, n] : {std::pair{100, 37}, {37, 100}, {5, 5}, {1, 9}}) {
    const quorvane::ResampleWeights w = quorvane::lanczos3_weights(s, n);
    ASSERT_EQ(int(w.taps.size()), n);
    for (int i = 0; i < n; ++i) {
      float sum = 0;
      // Weights of all targets share one flat array; those of target i start at offset[i] and
      // number taps[i].
      for (int k = 0; k < w.taps[size_t(i)]; ++k) sum += w.weights[size_t(w.offset[size_t(i)] + k)];
      EXPECT_NEAR(sum, 1.0f, 1e-5f) << s << " -> " << n << " at " << i;
    }
  }
}

TEST(ImageResample, UniformImageStaysUniformAtEverySize) {
  RgbaImage src =
      make_image(37, 23, [](int, int, uint8_t* p) { p[0] = 90, p[1] = 60, p[2] = 30, p[3] = 180; });
  // Covers shrinking, enlarging, a single pixel and a change of height alone.
  for (auto [w, h] : {std::pair{11, 7}, {80, 50}, {1, 1}, {37, 5}}) {
    RgbaImage out = quorvane::resample_lanczos3(src, w, h);
    ASSERT_EQ(out.pixels.size(), size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < out.pixels.size(); i += 4)
      ASSERT_EQ(
          std::vector<uint8_t>(out.pixels.begin() + long(i), out.pixels.begin() + long(i) + 4),
          (std::vector<uint8_t>{90, 60, 30, 180}))
          << w << "x" << h << " pixel " << i / 4;
  }
}

TEST(ImageResample, GradientAgreesWithReferenceLanczosWithinTwoLevels) {
  // Opaque diagonal gradients, shrunk and enlarged.
  RgbaImage src = make_image(64, 48, [](int x, int y, uint8_t* p) {
    // The peaks are 63 * 4 = 252, 47 * 5 = 235 and 110 * 2 = 220, so no byte wraps and no colour
    // exceeds the alpha of 255.
    p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 5), p[2] = uint8_t((x + y) * 2), p[3] = 255;
  });
  for (auto [w, h] : {std::pair{23, 17}, {100, 75}, {64, 20}}) {
    RgbaImage out = quorvane::resample_lanczos3(src, w, h);
    int worst = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) {
          // Lanczos overshoots near edges, so the reference is limited to the range a byte can
          // hold before comparing.
          const double ref = std::clamp(reference_lanczos(src, w, h, x, y, c), 0.0, 255.0);
          const int got = out.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)];
          worst = std::max(worst, int(std::lround(std::fabs(got - ref))));
        }
    EXPECT_LE(worst, 2) << w << "x" << h;
  }
}

TEST(ImageResample, ColoursNeverExceedAlphaAfterResampling) {
  // A hard-edged premultiplied disc on transparent ground rings under Lanczos.
  RgbaImage src = make_image(40, 40, [](int x, int y, uint8_t* p) {
    const bool in = (x - 20) * (x - 20) + (y - 20) * (y - 20) < 150;
    p[0] = p[1] = p[2] = p[3] = in ? 255 : 0;
  });
  for (auto [w, h] : {std::pair{13, 13}, {97, 61}}) {
    RgbaImage out = quorvane::resample_lanczos3(src, w, h);
    // Premultiplied colour above its alpha has no valid meaning, so the rule must hold for each
    // pixel, also where the edge rings.
    for (size_t i = 0; i < out.pixels.size(); i += 4)
      for (int c = 0; c < 3; ++c) ASSERT_LE(out.pixels[i + size_t(c)], out.pixels[i + 3]);
  }
}
