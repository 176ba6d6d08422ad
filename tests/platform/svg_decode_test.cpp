// SVG pictures from other programs drawn into pixels: at their own size (or their
// view box's), scaled down to the bound, over white; anything else refused.
#include "platform/svg_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const unsigned char* pixel(const std::vector<unsigned char>& px, int w, int x, int y) {
  return &px[(size_t(y) * size_t(w) + size_t(x)) * 3];
}

TEST(SvgDecode, PicturesDrawAtTheirSizeOverWhite) {
  const std::string disc =
      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60'>"
      "<circle cx='50' cy='30' r='28' fill='#1040e0'/></svg>";
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  ASSERT_TRUE(quorvane::decode_svg_rgb(disc, 4096, w, h, px));
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 60);
  ASSERT_EQ(px.size(), size_t(100 * 60 * 3));
  EXPECT_EQ(std::vector<unsigned char>(pixel(px, w, 50, 30), pixel(px, w, 50, 30) + 3),
            (std::vector<unsigned char>{0x10, 0x40, 0xe0}));
  // Transparent corners are white.
  EXPECT_EQ(std::vector<unsigned char>(pixel(px, w, 0, 0), pixel(px, w, 0, 0) + 3),
            (std::vector<unsigned char>{255, 255, 255}));

  // Only a view box: its size; a bound below it scales the longer side down to it.
  const std::string boxed =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 400 200'><rect width='400' "
      "height='200'/></svg>";
  ASSERT_TRUE(quorvane::decode_svg_rgb(boxed, 4096, w, h, px));
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 200);
  ASSERT_TRUE(quorvane::decode_svg_rgb(boxed, 100, w, h, px));
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  EXPECT_EQ(pixel(px, w, 50, 25)[0], 0);  // the black rectangle fills it
}

TEST(SvgDecode, WhatIsNoPictureIsRefused) {
  for (const std::string& bytes :
       {std::string(), std::string("not xml at all"), std::string("<svg"),
        std::string("<svg xmlns='http://www.w3.org/2000/svg'/>")}) {
    int w = -1, h = -1;
    std::vector<unsigned char> px = {1};
    EXPECT_FALSE(quorvane::decode_svg_rgb(bytes, 4096, w, h, px)) << bytes;
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(px.empty());
  }
}

}  // namespace
