#include "core/picture_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/image_decode.h"
#include "support/png_bytes.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes picture(const std::string& name) {
  Bytes bytes;
  EXPECT_TRUE(quorvane::read_file_bytes(QV_TEST_DATA_DIR "/pictures/" + name, bytes)) << name;
  return bytes;
}

std::string refusal(const Bytes& b) {
  return quorvane::picture_refusal(b.data(), b.size(), quorvane::kLargestPictureSide);
}

// Every picture format whole is taken, and cut short by a single byte is refused
// with what is missing; so are pictures whose structure is whole but whose image
// data is not: rows a PNG's data lacks, a GIF without its trailer.
TEST(PictureCheck, PicturesCutShortAreRefusedWithWhatIsMissing) {
  const struct {
    const char* file;
    std::string one_byte_short;  // the refusal of the file without its last byte
  } formats[] = {
      {"red-blue.png", "its data ends early (71 bytes)"},
      {"red.jpg", "its data ends early (634 bytes)"},
      {"red-blue.bmp", "its data ends early (61 of 62 bytes)"},
      {"red-blue.gif", "its data ends early (43 bytes)"},  // the trailer is the last byte
  };
  for (const auto& f : formats) {
    SCOPED_TRACE(f.file);
    Bytes bytes = picture(f.file);
    EXPECT_EQ(refusal(bytes), "");
    bytes.pop_back();
    EXPECT_EQ(quorvane::picture_damage(bytes.data(), bytes.size()), f.one_byte_short);
    EXPECT_EQ(refusal(bytes), f.one_byte_short);
  }
  const struct {
    const char* file;
    const char* missing;
  } damaged[] = {
      {"png-100-of-300-rows.png", "its data ends early (100 of 300 rows)"},
      {"gif-without-trailer.gif", "its data ends early (796 bytes)"},
      {"bmp-69-of-70-bytes.bmp", "its data ends early (69 of 70 bytes)"},
  };
  for (const auto& d : damaged) EXPECT_EQ(refusal(picture(d.file)), d.missing) << d.file;
  // A picture too large is refused for its size before its data is looked at.
  EXPECT_EQ(refusal(picture("16384x16384-header.png")),
            "16384 x 16384 pixels, more than 8192 x 8192 (or 16384 on a side)");
}

// The rows a PNG's data must hold: each row's filter byte and its pixels, over
// the seven passes of an interlaced one (10 x 10 grey: 110 bytes plain, 120
// interlaced).
TEST(PictureCheck, APngsDataHoldsEveryRowOfEveryPass) {
  const struct {
    bool interlaced;
    size_t bytes;
    const char* missing;
  } cases[] = {
      {false, 110, ""},
      {false, 109, "its data ends early (9 of 10 rows)"},
      {false, 0, "its data ends early (0 of 10 rows)"},
      {true, 120, ""},
      {true, 119, "its data ends early (119 of 120 bytes of rows)"},
      {true, 110, "its data ends early (110 of 120 bytes of rows)"},
  };
  for (const auto& c : cases) {
    const Bytes png = qvtest::black_png(10, 10, 8, c.interlaced, c.bytes);
    EXPECT_EQ(refusal(png), c.missing) << c.interlaced << " " << c.bytes;
  }
  // Data that does not inflate is refused as damaged.
  Bytes png = qvtest::black_png(10, 10);
  png[8 + 25 + 8 + 2] = 0x07;  // the first block after the zlib header: a block type that does not exist
  EXPECT_EQ(refusal(png), "its image data is damaged (it does not inflate)");
}

// A PNG whose first image data chunk ends where exactly 64 KiB of rows have come
// out (the checker's buffer is full just as its input runs out: zlib reports no
// progress until the next chunk) is whole; a GIF of blocks up to its trailer but
// no image is not a picture.
TEST(PictureCheck, ChunkEdgesAtTheInflateBufferAndAGifWithoutAnImage) {
  // 256 x 256 grey: 65,792 bytes of rows, as stored blocks of zeros (a block of
  // 65,535 bytes, then one of the rest), split after the 65,536th byte of rows.
  const uint32_t side = 256;
  const size_t rows = size_t(side) * (side + 1);
  Bytes z = {0x78, 0x01};
  const auto stored = [&](size_t n, bool last) {
    z.insert(z.end(), {uint8_t(last), uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
    z.insert(z.end(), n, 0);
  };
  stored(65535, false);
  stored(rows - 65535, true);
  const Bytes zeros(rows, 0);
  qvtest::put_be32(z, uint32_t(adler32(1, zeros.data(), uInt(zeros.size()))));
  const size_t split = 2 + 5 + 65535 + 5 + 1;
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, ihdr;
  qvtest::put_be32(ihdr, side);
  qvtest::put_be32(ihdr, side);
  ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
  qvtest::put_png_chunk(png, "IHDR", ihdr);
  qvtest::put_png_chunk(png, "IDAT", Bytes(z.begin(), z.begin() + long(split)));
  qvtest::put_png_chunk(png, "IDAT", Bytes(z.begin() + long(split), z.end()));
  qvtest::put_png_chunk(png, "IEND", {});
  int w = 0, h = 0;
  std::vector<unsigned char> pixels;
  ASSERT_TRUE(quorvane::decode_image(png.data(), png.size(), 3, quorvane::kLargestPictureSide, w, h, pixels));
  EXPECT_EQ(refusal(png), "");

  // The header and trailer of the two-colour GIF, and nothing between them.
  const Bytes gif = picture("red-blue.gif");
  ASSERT_GT(gif.size(), 19u);
  Bytes empty(gif.begin(), gif.begin() + 13 + ((gif[10] & 0x80) ? 3 << ((gif[10] & 7) + 1) : 0));
  empty.push_back(0x3B);
  EXPECT_EQ(refusal(empty), "it holds no image");
}

}  // namespace
