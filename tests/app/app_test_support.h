// Scratch folders, environment and fake texture uploads for the shell's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/image_resample.h"
#include "platform/files.h"
#include "support/scratch_folder.h"

namespace qvtest {

using quorvane::test::ScratchFolder;

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

// Makes the program folder a scratch folder for the life of the object.
class ScopedExeFolder {
 public:
  explicit ScopedExeFolder(const std::string& folder) { quorvane::set_exe_folder_override(folder); }
  ~ScopedExeFolder() { quorvane::set_exe_folder_override(""); }
};

// Texture uploads that only record their sizes (no graphics context needed).
struct FakeUploads {
  FakeUploads();
  ~FakeUploads();
  std::vector<std::pair<int, int>> sizes;
  std::vector<std::vector<uint8_t>> pixels;
  bool fail = false;
};

// Writes an RGBA PNG file of w x h pixels, each given by fn(x, y, rgba).
template <class Fn>
std::string write_png(const std::string& path, int w, int h, Fn&& fn);
bool write_png_pixels(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

template <class Fn>
std::string write_png(const std::string& path, int w, int h, Fn&& fn) {
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) fn(x, y, &px[(size_t(y) * size_t(w) + size_t(x)) * 4]);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  EXPECT_TRUE(write_png_pixels(path, w, h, px));
  return path;
}

}  // namespace qvtest
