/*
 * Checks the PNG writer by reading its output back, once with the program's own decoder and once
 * with PIL, and checks that bad input yields nothing. The test rows carry padding, so a writer
 * that ignored the stride would shift each row after the first.
 */
#include "app/capture_png.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/files.h"
#include "platform/image_decode.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace {

// Rows of w x 3 bytes with two bytes of padding each, a pattern per pixel.
std::vector<unsigned char> padded_rows(int w, int h) {
  // Each row takes w * 3 + 2 bytes, so 9 x 4 pixels need 29 * 4 = 116. The padding stays zero, and
  // pattern values above 255 wrap in the cast.
  std::vector<unsigned char> px(size_t(h) * size_t(w * 3 + 2));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        px[size_t(y) * size_t(w * 3 + 2) + size_t(x) * 3 + size_t(c)] =
            static_cast<unsigned char>(x * 7 + y * 3 + c * 50);
  return px;
}

}  // namespace

TEST(CapturePng, StoredRowsDecodeToTheSamePixels) {
  // 200 x 120 RGB is more than one stored block of 65535 bytes.
  const int w = 200, h = 120;
  const std::vector<unsigned char> px = padded_rows(w, h);
  const std::string png = quorvane::stored_png_bytes(px.data(), w, h, w * 3 + 2);
  ASSERT_FALSE(png.empty());
  std::vector<unsigned char> bytes(png.begin(), png.end());
  int dw = 0, dh = 0;
  std::vector<unsigned char> rgb;
  ASSERT_TRUE(quorvane::decode_image_rgb(bytes, dw, dh, rgb));
  ASSERT_EQ(std::pair(dw, dh), std::pair(w, h));
  // The decoded rows are packed at 600 bytes while the source rows are 602 apart, so the two sides
  // need different offsets.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 3; ++x)
      ASSERT_EQ(rgb[size_t(y) * size_t(w * 3) + size_t(x)],
                px[size_t(y) * size_t(w * 3 + 2) + size_t(x)]);
}

TEST(CapturePng, ZlibAndPilReadTheFile) {
  QV_NEED_ORACLE(quorvane::test::have_python_module("PIL"), "python3-pil");
  const quorvane::test::ScratchFolder dir;
  const std::vector<unsigned char> px = padded_rows(9, 4);
  const std::string path = dir.file("shot.png");
  ASSERT_TRUE(quorvane::write_stored_png(path, px.data(), 9, 4, 9 * 3 + 2));
  const auto r = quorvane::test::run_python(
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]); im.load()\n"
      "print(im.size, im.mode, im.getpixel((8, 3)))\n",
      "'" + path + "'");
  // The last pixel, x = 8 and y = 3, has 8 * 7 + 3 * 3 = 65 in red, and each further channel adds
  // 50.
  EXPECT_EQ(r.output, "(9, 4) RGB (65, 115, 165)\n") << r.output;
}

TEST(CapturePng, NothingIsWrittenForAnEmptyImageOrAMissingFolder) {
  const quorvane::test::ScratchFolder dir;
  const std::vector<unsigned char> px = padded_rows(2, 2);
  EXPECT_TRUE(quorvane::stored_png_bytes(nullptr, 2, 2, 6).empty());
  EXPECT_TRUE(quorvane::stored_png_bytes(px.data(), 0, 2, 6).empty());
  // Two RGB pixels need 6 bytes, so a stride of 5 cannot hold a row.
  EXPECT_TRUE(quorvane::stored_png_bytes(px.data(), 2, 2, 5).empty());
  EXPECT_FALSE(quorvane::write_stored_png(dir.file("none.png"), px.data(), 0, 2, 6));
  // The image and its stride of 8 are valid here, which leaves the missing folder as the only
  // cause of failure.
  EXPECT_FALSE(quorvane::write_stored_png(dir.file("no/folder/x.png"), px.data(), 2, 2, 8));
  EXPECT_FALSE(quorvane::file_exists(dir.file("none.png")));
}
