/*
 * Checks the PNG, stored PNG and TIFF writers byte by byte, then has Python's PIL open the saved
 * files, JPEG included. Filtered PNG rows are compared with those of stb_image_write after
 * inflating both streams, since the compressed bytes may differ. The stored PNG cases use fixed
 * offsets: the signature and IHDR fill bytes 0 to 32, IDAT starts at 33 and its data at 41.
 * Failure shows as an empty vector or a false return.
 */
#include "export/raster_files.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <random>

#include "core/checksums.h"
#include "export/png_encoder.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace quorvane {
namespace {

// Reads four bytes, highest first, the order PNG uses for chunk lengths and CRCs and zlib for its
// Adler-32. The caller must leave at + 4 within the vector.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Each pixel encodes its own position, so a reader that shifts or swaps rows is caught: (5, 3)
// must come back as (5, 3, 8).
RasterImage gradient(int w, int h) {
  RasterImage img;
  img.width = w, img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels.insert(img.pixels.end(), {uint8_t(x), uint8_t(y), uint8_t(x + y)});
  return img;
}

// The IDAT data of a PNG inflated: each row's filter byte and filtered bytes.
std::vector<uint8_t> inflated_rows(const uint8_t* png, size_t size, size_t raw_size) {
  std::vector<uint8_t> idat;
  // Starts after the 8-byte signature. A chunk is length, type, n data bytes and CRC, so the next
  // one is 12 + n further on. IDAT pieces are joined because together they form one zlib stream.
  for (size_t at = 8; at + 12 <= size;) {
    const uint32_t n = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
    if (std::string(reinterpret_cast<const char*>(png + at + 4), 4) == "IDAT")
      idat.insert(idat.end(), png + at + 8, png + at + 8 + n);
    at += 12 + size_t(n);
  }
  // raw_size must be the exact inflated size: a longer stream makes uncompress fail, and a shorter
  // one leaves got below it.
  std::vector<uint8_t> raw(raw_size);
  uLongf got = uLongf(raw.size());
  EXPECT_EQ(uncompress(raw.data(), &got, idat.data(), uLong(idat.size())), Z_OK);
  EXPECT_EQ(got, raw_size);
  return raw;
}

}  // namespace
}  // namespace quorvane

// The library's own PNG encoder, which Debian's libstb builds and exports.
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int stride_bytes, int x, int y,
                                                int n, int* out_len);

namespace quorvane {
namespace {

// Our encoder deflates with zlib, but its rows, filter choices and filtered bytes
// are those of stb_image_write's encoder, on noise, gradients, white pages with
// specks and rows that repeat.
TEST(Png, RowFiltersAreTheLibraryEncodersChoice) {
  // The fixed seed gives the same noise on every run, so a mismatch can be repeated.
  std::mt19937 random(47);
  for (int kind = 0; kind < 5; ++kind) {
    const int w = 23 + 17 * kind, h = 19 + 5 * kind;
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) {
          uint8_t v;
          switch (kind) {
            case 0: v = uint8_t(random()); break;
            case 1: v = uint8_t(x * 3 + y * 5 + c * 40); break;
            case 2: v = random() % 12 == 0 ? 0 : 255; break;
            // Three rows in four are plain white, so many rows equal the one above.
            case 3: v = y % 4 == 0 ? uint8_t(x * c) : 255; break;
            default: v = uint8_t(x * y + c) ^ uint8_t(random() % 4); break;
          }
          px[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] = v;
        }
    // Every row carries one filter byte ahead of its w * 3 colour bytes.
    const size_t raw_size = size_t(h) * size_t(w * 3 + 1);
    const std::vector<uint8_t> ours = encode_png_rgb(px.data(), w, h, w * 3);
    int len = 0;
    unsigned char* theirs = stbi_write_png_to_mem(px.data(), w * 3, w, h, 3, &len);
    ASSERT_TRUE(theirs && !ours.empty());
    EXPECT_EQ(inflated_rows(ours.data(), ours.size(), raw_size),
              inflated_rows(theirs, size_t(len), raw_size)) << "kind " << kind;
    std::free(theirs);
  }
  EXPECT_TRUE(encode_png_rgb(nullptr, 1, 1, 3).empty());
  const uint8_t one[3] = {1, 2, 3};
  EXPECT_TRUE(encode_png_rgb(one, 1, 1, 2).empty()) << "a stride short of the row";
}

TEST(StoredPng, OnePixelLayout) {
  const uint8_t px[3] = {10, 20, 30};
  const std::vector<uint8_t> png = encode_png_rgb_stored_bytes(px, 1, 1, 3);
  // Signature 8, IHDR 12 + 13, IDAT 12 + 15, IEND 12: 72 bytes in all.
  ASSERT_EQ(png.size(), 8u + 25 + 27 + 12);
  EXPECT_EQ(be32(png, 33), 15u);  // IDAT length
  const std::vector<uint8_t> zlib(png.begin() + 41, png.begin() + 56);
  // The two-byte zlib header, then a stored block: final flag 1, length 4 low byte first, its
  // complement, and the row as filter byte 0 and one pixel.
  const std::vector<uint8_t> head = {0x78, 0x01, 0x01, 0x04, 0x00, 0xFB, 0xFF, 0, 10, 20, 30};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), zlib.begin()));
  const uint8_t raw[4] = {0, 10, 20, 30};
  // Adler-32 covers the uncompressed row with its filter byte, and sits after 2 + 5 + 4 bytes.
  EXPECT_EQ(be32(zlib, 11), adler32(raw, 4));
  // A chunk's CRC covers its type and data but not its length, hence the start at 37 rather than
  // 33.
  EXPECT_EQ(be32(png, 56), crc32(png.data() + 37, 4 + 15));
}

TEST(StoredPng, BlocksSplitAtTheStoredLimitAndStrideIsHonoured) {
  struct Case {
    int w, h;
    std::vector<std::pair<size_t, uint8_t>> blocks;  // length, final flag
  } cases[] = {{1456, 15, {{65535, 1}}}, {21845, 1, {{65535, 0}, {1, 1}}}};
  for (const Case& c : cases) {
    std::vector<uint8_t> px(size_t(c.w) * size_t(c.h) * 3, 7);
    const std::vector<uint8_t> png = encode_png_rgb_stored_bytes(px.data(), c.w, c.h, c.w * 3);
    size_t at = 33 + 8 + 2;  // first block header inside IDAT
    for (const auto& [len, final] : c.blocks) {
      EXPECT_EQ(png[at], final);
      EXPECT_EQ(size_t(png[at + 1] | png[at + 2] << 8), len);
      EXPECT_EQ(uint16_t(png[at + 3] | png[at + 4] << 8), uint16_t(~len));
      at += 5 + len;
    }
  }
  // Rows are 3 bytes wide with a stride of 4; the 99s are padding that must not reach the output.
  const uint8_t rows[] = {1, 2, 3, 99, 4, 5, 6, 99};
  const std::vector<uint8_t> png = encode_png_rgb_stored_bytes(rows, 1, 2, 4);
  const std::vector<uint8_t> raw(png.begin() + 48, png.begin() + 56);
  EXPECT_EQ(raw, (std::vector<uint8_t>{0, 1, 2, 3, 0, 4, 5, 6}));
  // Two pixels need 6 bytes a row, so a stride of 5 is refused.
  EXPECT_TRUE(encode_png_rgb_stored_bytes(rows, 2, 2, 5).empty());
  EXPECT_TRUE(encode_png_rgb_stored_bytes(nullptr, 1, 1, 3).empty());
}

TEST(Tiff, LayoutOfATwoPixelImage) {
  RasterImage img = gradient(2, 1);
  std::vector<uint8_t> t = encode_tiff_bytes(img, 0);
  // Pixels take 158 to 163, three 16-bit sample depths 164 to 169, and two 8-byte resolutions the
  // rest, up to 186.
  ASSERT_EQ(t.size(), 186u);
  EXPECT_EQ(t[0], 'I');
  EXPECT_EQ(t[158], img.pixels[0]);
  EXPECT_EQ(t[164], 8);
  EXPECT_EQ(t[170], 1);  // dpi 0: resolution 1/1
  // The numerator is stored low byte first: 600 = 2 * 256 + 88, so 88 is expected here.
  EXPECT_EQ(encode_tiff_bytes(img, 600)[170], uint8_t(600 & 0xFF));
}

TEST(RasterFiles, EmptyImagesFailAndTouchNoFile) {
  const test::ScratchFolder dir;
  RasterImage none;
  // A size without pixel data counts as empty.
  none.width = 3, none.height = 3;
  for (int format : {0, 1, 2}) EXPECT_FALSE(save_raster_image_file(none, dir.file("x"), format, {}));
  EXPECT_FALSE(test::ScratchFolder().path().empty());
  EXPECT_FALSE(std::ifstream(dir.file("x")).good());
  RgbImage rgb;
  // Filled beforehand, so the check below proves that a failed encode clears the caller's buffer.
  std::vector<uint8_t> out = {1};
  EXPECT_FALSE(rgb.encode_png(out));
  EXPECT_TRUE(out.empty());
  // A folder that does not exist: reported, not claimed as written.
  EXPECT_FALSE(save_raster_image_file(gradient(2, 2), dir.file("no/such/file.png"), 0, {}));
}

TEST(RasterFiles, IndependentReadersOpenWhatWeWrite) {
  using namespace test;
  QV_NEED_ORACLE(have_python_module("PIL"), "python3-pil");
  const ScratchFolder dir;
  const RasterImage img = gradient(37, 11);
  RasterOptions o;
  ASSERT_TRUE(save_raster_image_file(img, dir.file("a.png"), 0, o));
  ASSERT_TRUE(save_raster_image_file(img, dir.file("a.jpg"), 1, o));
  ASSERT_TRUE(save_raster_image_file(img, dir.file("a.tif"), 2, o));
  ASSERT_TRUE(encode_png_rgb_stored(dir.file("s.png"), img.pixels.data(), 37, 11, 37 * 3));
  // Prints the size and one pixel for each image, then inflates the stored PNG's zlib data
  // directly. The slice drops the 41 bytes before the IDAT data, and the IDAT CRC and 12-byte IEND
  // after it, so it relies on there being a single IDAT.
  const CommandResult r = run_python(
      "import sys, zlib\n"
      "from PIL import Image\n"
      "for p in sys.argv[1:]:\n"
      "    im = Image.open(p).convert('RGB')\n"
      "    print(im.size[0], im.size[1], im.getpixel((5, 3)))\n"
      "data = open(sys.argv[4], 'rb').read()\n"
      "raw = zlib.decompress(data[41:-12 - 4])\n"
      "print(len(raw))\n",
      dir.file("a.png") + " " + dir.file("a.jpg") + " " + dir.file("a.tif") + " " + dir.file("s.png"));
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<std::string> lines;
  // Only text ended by a newline becomes a line; the script prints four image lines and one
  // length.
  for (size_t at = 0, nl; (nl = r.output.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(r.output.substr(at, nl - at));
  ASSERT_EQ(lines.size(), 5u) << r.output;
  EXPECT_EQ(lines[0], "37 11 (5, 3, 8)");          // PNG
  EXPECT_EQ(lines[1].rfind("37 11 (", 0), 0u);     // JPEG: lossy, the size is what counts
  EXPECT_EQ(lines[2], "37 11 (5, 3, 8)");          // TIFF
  EXPECT_EQ(lines[3], "37 11 (5, 3, 8)");          // stored PNG
  EXPECT_EQ(lines[4], std::to_string(11 * (37 * 3 + 1)));  // zlib inflates the stored stream
}

}  // namespace
}  // namespace quorvane
