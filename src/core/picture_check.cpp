#include "core/picture_check.h"

#include <cstdint>
#include <cstring>

#include <zlib.h>

#include "core/input_files.h"
#include "platform/image_decode.h"

namespace quorvane {

namespace {

std::string ends_early(size_t have, uint64_t should = 0) {
  return "its data ends early (" + with_thousands(have) + (should > have ? " of " + with_thousands(should) : std::string()) +
         " bytes)";
}

uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t le32(const unsigned char* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[1] << 8 | p[0]); }

// The bytes the filtered rows of a PNG take (each row its filter byte, then its
// pixels), over the seven passes of an interlaced one; 0 for a header the decoder
// refuses anyway.
uint64_t png_row_bytes(const unsigned char* ihdr) {
  const uint64_t w = be32(ihdr), h = be32(ihdr + 4);
  const unsigned depth = ihdr[8], type = ihdr[9];
  const unsigned channels = type == 0 || type == 3 ? 1 : type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 0;
  if (channels == 0 || depth == 0 || w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) return 0;
  auto rows = [&](uint64_t pw, uint64_t ph) { return pw && ph ? ph * (1 + (pw * channels * depth + 7) / 8) : 0; };
  if (ihdr[12] == 0) return rows(w, h);
  // Adam7: the passes' first column and row, and their steps.
  static constexpr unsigned x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
  static constexpr unsigned dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
  uint64_t total = 0;
  for (int p = 0; p < 7; ++p)
    total += rows(w > x0[p] ? (w - x0[p] + dx[p] - 1) / dx[p] : 0, h > y0[p] ? (h - y0[p] + dy[p] - 1) / dy[p] : 0);
  return total;
}

// Inflates the image data (the IDAT chunks in order) far enough to tell whether
// it holds every row, into a small buffer that is thrown away.
std::string png_rows_damage(const unsigned char* b, const unsigned char* ihdr) {
  const uint64_t want = png_row_bytes(ihdr);
  if (want == 0) return {};
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  unsigned char out[1 << 16];
  uint64_t have = 0;
  int status = Z_OK;
  // The chunks up to the end chunk lie within the bytes (png_damage saw them).
  for (size_t at = 8; status == Z_OK && have < want && std::memcmp(b + at + 4, "IEND", 4) != 0;) {
    const uint32_t length = be32(b + at);
    if (std::memcmp(b + at + 4, "IDAT", 4) == 0) {
      z.next_in = const_cast<unsigned char*>(b + at + 8);
      z.avail_in = length;
      do {
        z.next_out = out;
        z.avail_out = sizeof out;
        status = inflate(&z, Z_NO_FLUSH);
        have += sizeof out - z.avail_out;
      } while (status == Z_OK && have < want && (z.avail_in > 0 || z.avail_out == 0));
      if (status == Z_BUF_ERROR && z.avail_in == 0) status = Z_OK;  // it goes on in the next chunk
    }
    at += 12 + size_t(length);
  }
  inflateEnd(&z);
  if (have >= want) return {};
  if (status != Z_OK && status != Z_STREAM_END) return "its image data is damaged (it does not inflate)";
  const uint64_t row = want / be32(ihdr + 4);
  if (ihdr[12] == 0)
    return "its data ends early (" + with_thousands(have / row) + " of " + with_thousands(be32(ihdr + 4)) + " rows)";
  return "its data ends early (" + with_thousands(have) + " of " + with_thousands(want) + " bytes of rows)";
}

// Chunks of length, type, data and check value, up to "IEND"; with `rows`, the
// image data then holds every row.
std::string png_damage(const unsigned char* b, size_t n, bool rows) {
  for (size_t at = 8; at + 8 <= n;) {
    const uint64_t end = uint64_t(at) + 12 + be32(b + at);
    if (end > n) return ends_early(n);
    if (std::memcmp(b + at + 4, "IEND", 4) == 0)
      return rows && n >= 33 && std::memcmp(b + 12, "IHDR", 4) == 0 ? png_rows_damage(b, b + 16) : std::string();
    at = size_t(end);
  }
  return ends_early(n);
}

// An end marker anywhere after the first start of scan: inside the coded data
// 0xFF is followed only by 0x00 or a restart marker.
std::string jpeg_damage(const unsigned char* b, size_t n) {
  size_t at = 2;
  while (at + 1 < n && !(b[at] == 0xFF && b[at + 1] == 0xDA)) ++at;
  for (; at + 1 < n; ++at)
    if (b[at] == 0xFF && b[at + 1] == 0xD9) return {};
  return ends_early(n);
}

// The rows of an uncompressed picture (a run-length coded one the decoder does
// not read, and says so).
std::string bmp_damage(const unsigned char* b, size_t n) {
  if (n < 26) return ends_early(n);
  const uint32_t header = le32(b + 14), offset = le32(b + 10);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = 0;
  if (header == 12) {
    width = le16(b + 18), height = le16(b + 20), bits = le16(b + 24);
  } else if (header >= 40 && n >= 34) {
    width = int32_t(le32(b + 18)), height = int32_t(le32(b + 22)), bits = le16(b + 28), compression = le32(b + 30);
  } else {
    return header >= 40 ? ends_early(n) : std::string();
  }
  if (compression != 0 && compression != 3 && compression != 6) return {};
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || bits == 0) return {};
  const uint64_t row = (uint64_t(width) * bits + 31) / 32 * 4;
  const uint64_t should = uint64_t(offset) + row * uint64_t(height);
  return should > n ? ends_early(n, should) : std::string();
}

// Blocks up to the trailer that ends the file, the first image among them.
std::string gif_damage(const unsigned char* b, size_t n) {
  auto sub_blocks = [&](size_t& at) {
    while (at < n && b[at] != 0) at += size_t(b[at]) + 1;
    return at++ < n;
  };
  if (n < 13) return ends_early(n);
  size_t at = 13 + ((b[10] & 0x80) ? 3u << ((b[10] & 7) + 1) : 0u);
  bool image = false;
  while (at < n) {
    if (b[at] == 0x21) {  // an extension: its label, then sub-blocks
      at += 2;
      if (!sub_blocks(at)) break;
    } else if (b[at] == 0x2C) {  // an image: descriptor, colours, code size, data
      if (at + 10 > n) break;
      at += 10 + ((b[at + 9] & 0x80) ? 3u << ((b[at + 9] & 7) + 1) : 0u) + 1;
      if (!sub_blocks(at)) break;
      image = true;
    } else if (b[at] == 0x3B) {
      return image ? std::string() : "it holds no image";
    } else {
      return {};  // no block the format knows: the decoder says what it makes of it
    }
  }
  return ends_early(n);
}

// With `png_rows` false, only what the structure tells without inflating.
std::string damage(const unsigned char* b, size_t n, bool png_rows) {
  switch (picture_format(b, n)) {
    case PictureFormat::png: return png_damage(b, n, png_rows);
    case PictureFormat::jpeg: return jpeg_damage(b, n);
    case PictureFormat::bmp: return bmp_damage(b, n);
    case PictureFormat::gif: return gif_damage(b, n);
    case PictureFormat::none: break;
  }
  return {};
}

std::string damage_of_structure(const unsigned char* b, size_t n) { return damage(b, n, false); }

}  // namespace

std::string picture_damage(const unsigned char* b, size_t n) { return damage(b, n, true); }

PictureCost picture_decode_cost(const unsigned char* b, size_t n) {
  int w = 0, h = 0;
  if (!image_dimensions(b, n, kLargestPictureSide, w, h)) return {};
  // Cut short: the decoder would draw the missing rows black, or fail. The rows
  // of a PNG are not inflated here as well as by the decoder, which refuses a
  // PNG without all of them itself.
  if (!damage_of_structure(b, n).empty()) return {PictureFault::damaged, 0};
  return {PictureFault::none, uint64_t(w) * uint64_t(h) * 4};
}

std::string picture_refusal(const unsigned char* b, size_t n, int largest_side) {
  int w = 0, h = 0;
  if (!image_header_size(b, n, w, h)) return "not a PNG, JPEG, BMP or GIF picture";
  // Its size first: one too large is not read any further.
  if (int dw = 0, dh = 0; image_dimensions(b, n, largest_side, dw, dh)) return picture_damage(b, n);
  if (std::string broken = damage_of_structure(b, n); !broken.empty()) return broken;
  if (w <= 0 || h <= 0) return "no width or height";
  const std::string most = std::to_string(kMaxDecodedSquareSide);
  return std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " + most + " x " + most + " (or " +
         std::to_string(largest_side) + " on a side)";
}

}  // namespace quorvane
