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

// A picture whose <g id="rN"> holds four uses of r(N-1), down to one rectangle,
// drawn once: 4^depth rectangles.
std::string fan_out(int depth) {
  std::string s =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' "
      "height='100'><defs><rect id='r0' width='1' height='1'/>";
  for (int i = 1; i <= depth; ++i) {
    s += "<g id='r" + std::to_string(i) + "'>";
    for (int k = 0; k < 4; ++k) s += "<use xlink:href='#r" + std::to_string(i - 1) + "'/>";
    s += "</g>";
  }
  return s + "</defs><use href=\"#r" + std::to_string(depth) + "\"/></svg>";
}

// What a picture takes to draw is read from its text: uses count the elements
// they draw, loops of uses are no count, filter primitives are found.
TEST(SvgDecode, TheWorkOfAPictureFromItsText) {
  const struct {
    std::string svg;
    double elements;
    bool filters;
  } cases[] = {
      {"<svg><!-- <use href='#x'/> --><rect/><g><circle/></g></svg>", 4, false},
      {fan_out(2), 1 + 1 + 1 + (1 + 4 * 2) + (1 + 4 * (1 + 9)) + (1 + 41), false},
      {"<svg><g id='a'><use xlink:href='#b'/></g><g id='b'><use xlink:href='#a'/></g></svg>", -1, false},
      {"<svg><g id='self'><use href='#self'/></g></svg>", -1, false},
      {"<svg><use href='#missing'/><filter id='f'><feGaussianBlur stdDeviation='9'/></filter></svg>", 4, true},
      {[] {
         std::string deep = "<svg>";
         for (int i = 0; i < 300; ++i) deep += "<g>";
         return deep;
       }(),
       -1, false},
  };
  for (const auto& c : cases) {
    const quorvane::SvgWork work = quorvane::svg_work(c.svg);
    EXPECT_EQ(work.elements, c.elements) << c.svg;
    EXPECT_EQ(work.filters, c.filters) << c.svg;
  }
  EXPECT_GT(quorvane::svg_work(fan_out(14)).elements, 1e8);
}

// A picture that would draw more elements than the bound is refused before it is
// drawn, and one with filter effects is drawn no larger than their bound.
TEST(SvgDecode, CostlyPicturesAreRefusedOrDrawnSmaller) {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  EXPECT_TRUE(quorvane::decode_svg_rgb(fan_out(6), 4096, w, h, px));  // 4,096 rectangles, 19,500 elements
  EXPECT_FALSE(quorvane::decode_svg_rgb(fan_out(7), 4096, w, h, px));
  EXPECT_FALSE(quorvane::decode_svg_rgb(fan_out(14), 4096, w, h, px));
  EXPECT_TRUE(px.empty());
  const std::string blur =
      "<svg xmlns='http://www.w3.org/2000/svg' width='4000' height='2000'><filter id='f'><feGaussianBlur "
      "stdDeviation='100000'/></filter><rect width='4000' height='2000' filter='url(#f)'/></svg>";
  ASSERT_TRUE(quorvane::decode_svg_rgb(blur, 4096, w, h, px));
  EXPECT_EQ(std::pair(w, h), std::pair(quorvane::kMaxSvgFilteredSide, quorvane::kMaxSvgFilteredSide / 2));
}

}  // namespace
