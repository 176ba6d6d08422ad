#include "platform/image_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"

namespace {

std::vector<unsigned char> picture(const std::string& name) {
  std::vector<unsigned char> bytes;
  EXPECT_TRUE(quorvane::read_file_bytes(QV_TEST_DATA_DIR "/pictures/" + name, bytes)) << name;
  return bytes;
}

TEST(ImageDecode, ThePictureFormatsDecodeAndOthersAreRefused) {
  struct Case {
    const char* file;
    bool decodes;
    unsigned char second_blue;  // the second pixel's blue channel (the first is red)
  } cases[] = {
      {"red-blue.png", true, 255},
      {"red-blue.bmp", true, 255},
      {"red-blue.gif", true, 255},
      {"red.jpg", true, 0},
      {"red-blue.tga", false, 0},  // stb_image reads it, a picture slot does not
      {"tga-find-12336x9226.bin", false, 0},
      {"16384x16384-header.png", false, 0},  // each side allowed, too many pixels
  };
  for (const Case& c : cases) {
    const std::vector<unsigned char> bytes = picture(c.file);
    int w = -1, h = -1;
    std::vector<unsigned char> px = {1};
    ASSERT_EQ(quorvane::decode_image_rgb(bytes, w, h, px), c.decodes) << c.file;
    if (!c.decodes) {
      EXPECT_EQ(w, 0) << c.file;
      EXPECT_TRUE(px.empty()) << c.file;
      continue;
    }
    ASSERT_EQ(w, 2) << c.file;
    ASSERT_EQ(h, 1) << c.file;
    ASSERT_EQ(px.size(), 6u) << c.file;
    EXPECT_GT(px[0], 240) << c.file;
    EXPECT_LT(px[2], 15) << c.file;
    EXPECT_NEAR(px[5], c.second_blue, 15) << c.file;
    // The same bytes as RGBA, with the same size rules.
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(quorvane::decode_image_rgba(bytes.data(), bytes.size(), 2, w, h, rgba)) << c.file;
    EXPECT_EQ(rgba.size(), 8u) << c.file;
    EXPECT_FALSE(quorvane::decode_image_rgba(bytes.data(), bytes.size(), 1, w, h, rgba)) << c.file;
  }
}

}  // namespace
