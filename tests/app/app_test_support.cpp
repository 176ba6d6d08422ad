/*
 * Swaps process-wide state for a test and puts it back on destruction: an environment variable and
 * the texture uploader. A thin wrapper writes RGBA pixels as PNG.
 */
#include "app_test_support.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace qvtest {

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  // The old value is copied, since setenv may invalidate the pointer. had_ tells an unset variable
  // from an empty one.
  if (const char* v = std::getenv(name)) {
    had_ = true;
    old_ = v;
  }
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_)
    setenv(name_.c_str(), old_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

FakeUploads::FakeUploads() {
  // The callback captures `this`, so the object must stay where it is until its destructor removes
  // the uploader.
  quorvane::set_texture_uploader(
      [this](const uint8_t* rgba, int w, int h, quorvane::TextureRef& out) {
        out = quorvane::TextureRef{};
        if (fail || !rgba || w <= 0 || h <= 0) return false;
        sizes.emplace_back(w, h);
        pixels.emplace_back(rgba, rgba + size_t(w) * size_t(h) * 4);
        // The size is appended first, so handles start at 1 and a successful upload never gets a
        // null one.
        out.view = reinterpret_cast<ImTextureID>(sizes.size());
        out.width = w;
        out.height = h;
        return true;
      });
}

FakeUploads::~FakeUploads() { quorvane::set_texture_uploader(nullptr); }

bool write_png_pixels(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace qvtest
