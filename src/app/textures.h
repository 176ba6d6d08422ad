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
// The texture to draw a placed image with at its on-screen size; valid only until
// the next call. `immediate` (an export frame) makes the resampled texture at once.
const TextureRef* image_texture(uint64_t key, uint64_t revision, const std::vector<uint8_t>& bytes,
                                float width_px, float height_px, bool immediate);

// Releases every cached texture and forgets every entry (the graphics context is
// about to go, or a test wants a fresh start).
void reset_texture_caches();

}  // namespace quorvane
