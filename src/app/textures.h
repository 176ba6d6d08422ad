// Textures of the pictures the interface shows: tool icons, the logo, the
// reaction-condition pictograms and images placed on sheets. Each is decoded once
// and cached; pictograms are made at the size asked for, placed images follow the
// zoom through a halving pyramid and a Lanczos-resampled texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/gl_window.h"

namespace quorvane {

// Finds a picture shipped with the program (program folder, its "../..", then the
// working folder, each with and without "data/") and uploads it as it is.
bool load_data_texture(const std::string& folder, const std::string& file, TextureRef& out);
// "icons/<name>.png", tried once per name; the pointer stays valid for the run.
const TextureRef* icon_texture(const char* name);
// "branding/logo.png", tried once per run.
const TextureRef* logo_texture();
// The pictogram "data/clipart/conditions/<name>.png" fitted into a px x px square.
const TextureRef* condition_icon_texture(const char* name, int px);
// The longest side a placed image is kept and uploaded at: a larger picture (up to
// 16384 pixels a side and kMaxDecodedPixels) is halved to it once decoded.
inline constexpr int kMaxImageTextureSide = 4096;
// The placed pictures a document shows at once share this budget of decoded
// bytes (4 a pixel at each picture's own size, which is what decoding one costs in
// time and memory): four pictures of 8192 x 8192, or some twenty photographs of
// 12 million pixels. A picture that would pass it is not decoded and is drawn as a
// placeholder; pictures not drawn in the last frame give their share back first.
inline constexpr uint64_t kPictureBudgetBytes = uint64_t(1) << 30;
// For tests: sets the budget (they use small ones); 0 restores kPictureBudgetBytes.
void set_picture_budget(uint64_t bytes);
uint64_t picture_budget();

// Why image_texture gave no texture.
enum class ImageMiss { none, undecodable, damaged, over_budget };
// The texture to draw a placed image with at its on-screen size; valid only until
// the next call. `immediate` (an export frame) makes the resampled texture at once.
// Without one, *miss (when given) says why.
const TextureRef* image_texture(uint64_t key, uint64_t revision, const std::vector<uint8_t>& bytes,
                                float width_px, float height_px, bool immediate, ImageMiss* miss = nullptr);
// The pictures that were left undecoded for the budget since the last call (each
// counted once until it is drawn again), for one message on the status line.
int take_budget_refusals();

// Releases every cached texture and forgets every entry (the graphics context is
// about to go, or a test wants a fresh start).
void reset_texture_caches();

}  // namespace quorvane
