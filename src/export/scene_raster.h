// rasterize_scene_png: a VectorScene as PNG bytes, drawn in software into
// float colour planes at a supersampled size, translucent fills blended, text
// set with TrueType fonts, then averaged down.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <stb_truetype.h>

#include "depict/vector_scene.h"

namespace quorvane {

struct SceneFont {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  bool ok = false;
};
SceneFont load_scene_font(const std::string& path);

struct FloatColour {
  float r = 0, g = 0, b = 0;
};

// Samples row after row from the top, channels 0..1; sample (i, j) has its
// centre at (i + 0.5, j + 0.5). Drawing ignores samples outside the planes.
struct FloatPlanes {
  int width = 0, height = 0;
  std::vector<float> red, green, blue;

  bool reset(int w, int h, FloatColour c);  // false when the memory cannot be had
  void blend_disc(VecPt centre, float r, FloatColour c, float alpha);
  void blend_polygon(const std::vector<VecPt>& points, FloatColour c, float alpha);
  void draw_capsule(VecPt a, VecPt b, float width, FloatColour c);
  void draw_text(const SceneFont& font, std::string_view text, float x, float top, float size, FloatColour c);
  void draw_image(const SceneItem& item, float mx, float my);

 private:
  void blend(size_t k, FloatColour c, float a) {
    red[k] += (c.r - red[k]) * a;
    green[k] += (c.g - green[k]) * a;
    blue[k] += (c.b - blue[k]) * a;
  }
};

// Output pixels of either side above this are refused.
constexpr int kMaxRasterSide = 20000;

// scale: output pixels per scene unit; supersampling is clamped to 1..4.
// Empty font paths draw no text of that kind.
bool rasterize_scene_png(const VectorScene& scene, float scale, const std::string& regular_font,
                         std::vector<uint8_t>& png, int supersampling, const std::string& bold_font);

struct RgbImage;
// The scene stretched over width x height pixels (2 x 2 samples each), on
// white or, when asked, on the scene's background.
bool rasterize_scene_rgb(const VectorScene& scene, int width, int height, bool paint_background,
                         const std::string& regular_font, const std::string& bold_font, RgbImage& out);

}  // namespace quorvane
