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

// A PNG that is only a header claiming w x h pixels (no pixel data).
std::vector<unsigned char> png_header(uint32_t w, uint32_t h) {
  std::vector<unsigned char> bytes = picture("16384x16384-header.png");
  for (int k = 0; k < 4; ++k) {
    bytes[size_t(16 + k)] = static_cast<unsigned char>(w >> (24 - 8 * k));
    bytes[size_t(20 + k)] = static_cast<unsigned char>(h >> (24 - 8 * k));
  }
  return bytes;
}

// A picture's size comes from its header, with the decoder's limits: what it
// claims is checked before a pixel is decoded (a 12000 x 12000 picture took
// 1.25 GB), and 8192 x 8192 is the most pixels taken.
TEST(ImageDecode, SizesFromTheHeaderWithTheDecodersLimits) {
  struct Case {
    std::vector<unsigned char> bytes;
    int largest_side;
    bool ok;
  } cases[] = {
      {picture("red-blue.png"), 16384, true},   {png_header(8192, 8192), 16384, true},
      {png_header(16384, 4096), 16384, true},   {png_header(8193, 8192), 16384, false},
      {png_header(12000, 12000), 16384, false}, {png_header(16385, 10), 16384, false},
      {png_header(5000, 10), 4096, false},      {picture("red-blue.tga"), 16384, false},
  };
  for (const Case& c : cases) {
    int w = -1, h = -1;
    EXPECT_EQ(quorvane::image_dimensions(c.bytes.data(), c.bytes.size(), c.largest_side, w, h), c.ok);
    if (!c.ok) {
      EXPECT_EQ(std::pair(w, h), std::pair(0, 0));
      continue;
    }
    EXPECT_EQ(uint32_t(w), uint32_t(c.bytes[18]) << 8 | c.bytes[19]);
  }
  // A header allowed by its size is no picture: decoding it fails, emptied.
  const std::vector<unsigned char> header = png_header(8192, 8192);
  int w = -1, h = -1;
  std::vector<unsigned char> px = {1};
  EXPECT_FALSE(quorvane::decode_image_rgba(header.data(), header.size(), 16384, w, h, px));
  EXPECT_TRUE(px.empty());
}

}  // namespace
