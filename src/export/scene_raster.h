// rasterize_scene_png: a VectorScene as PNG bytes, drawn in software into
// float colour planes at a supersampled size, translucent fills blended, text
// set with TrueType fonts, then averaged down.
#pragma once

#include <cstdint>
#include <memory>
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

// Samples of width x height, channels 0..1; sample (i, j) has its centre at
// (i + 0.5, j + 0.5). Drawing ignores samples outside the planes. The samples
// sit in square tiles, each made (from the background) when first drawn on, so
// a page of scattered drawings holds only the tiles it touches.
struct FloatPlanes {
  int width = 0, height = 0;
  // Samples across one output pixel: text whose em is smaller than a pixel is not drawn.
  int samples_per_pixel = 1;
  // Glyph bitmaps made since the last reset (a measure of the work text drawing took).
  size_t glyphs_rendered = 0;

  bool reset(int w, int h, FloatColour c);  // false when the tile table cannot be had
  void blend_disc(VecPt centre, float r, FloatColour c, float alpha);
  void blend_polygon(const std::vector<VecPt>& points, FloatColour c, float alpha);
  void draw_capsule(VecPt a, VecPt b, float width, FloatColour c);
  // One line of text, its top at `top`: only the glyphs that can reach the planes
  // are rendered, so the work follows what is seen, not the length of the text.
  void draw_text(const SceneFont& font, std::string_view text, float x, float top, float size, FloatColour c);
  void draw_image(const SceneItem& item, float mx, float my);

  static constexpr int kTile = 64;
  // Red, green and blue of sample (i, j), inside the planes; `at` makes its tile.
  float* at(int i, int j);
  const float* peek(int i, int j) const;
  // True when no sample of tile (tx, ty) was drawn on.
  bool blank_tile(int tx, int ty) const { return !tiles_[size_t(ty) * size_t(tiles_x_) + size_t(tx)]; }
  FloatColour background() const { return background_; }

 private:
  static void blend(float* px, FloatColour c, float a) {
    px[0] += (c.r - px[0]) * a;
    px[1] += (c.g - px[1]) * a;
    px[2] += (c.b - px[2]) * a;
  }
  // Blending the background's own colour into a sample of an untouched tile
  // leaves it as it is (v + (v - v) * a is v for a finite a): the tile stays untouched.
  void blend_at(int i, int j, FloatColour c, float a) {
    if (c.r == background_.r && c.g == background_.g && c.b == background_.b && blank_tile(i / kTile, j / kTile))
      return;
    blend(at(i, j), c, a);
  }
  FloatColour background_;
  float background_px_[3] = {0, 0, 0};
  int tiles_x_ = 0, tiles_y_ = 0;
  std::vector<std::unique_ptr<float[]>> tiles_;
};

// Output pixels of either side above this are refused.
constexpr int kMaxRasterSide = 20000;

// scale: output pixels per scene unit; supersampling is clamped to 1..4.
// Empty font paths draw no text of that kind.
bool rasterize_scene_png(const VectorScene& scene, float scale, const std::string& regular_font,
                         std::vector<uint8_t>& png, int supersampling, const std::string& bold_font);

struct RgbImage;
// The same pixels before they are encoded.
bool rasterize_scene_pixels(const VectorScene& scene, float scale, int supersampling, const std::string& regular_font,
                            const std::string& bold_font, RgbImage& out);
// The scene stretched over width x height pixels (2 x 2 samples each), on
// white or, when asked, on the scene's background. With `font_files`, each run
// is drawn in the file of its own face (each file read once); a face without
// one takes the regular or bold file.
bool rasterize_scene_rgb(const VectorScene& scene, int width, int height, bool paint_background,
                         const std::string& regular_font, const std::string& bold_font, RgbImage& out,
                         const SceneFaceQuery& font_files = {});

}  // namespace quorvane
