#include "core/picture_check.h"

#include <cstdint>
#include <cstring>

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

// Chunks of length, type, data and check value, up to "IEND".
std::string png_damage(const unsigned char* b, size_t n) {
  for (size_t at = 8; at + 8 <= n;) {
    const uint64_t end = uint64_t(at) + 12 + be32(b + at);
    if (end > n) return ends_early(n);
    if (std::memcmp(b + at + 4, "IEND", 4) == 0) return {};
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

// Blocks up to the end of the first image's coded data.
std::string gif_damage(const unsigned char* b, size_t n) {
  auto sub_blocks = [&](size_t& at) {
    while (at < n && b[at] != 0) at += size_t(b[at]) + 1;
    return at++ < n;
  };
  if (n < 13) return ends_early(n);
  size_t at = 13 + ((b[10] & 0x80) ? 3u << ((b[10] & 7) + 1) : 0u);
  while (at < n) {
    if (b[at] == 0x21) {  // an extension: its label, then sub-blocks
      at += 2;
      if (!sub_blocks(at)) break;
    } else if (b[at] == 0x2C) {  // the image: descriptor, colours, code size, data
      if (at + 10 > n) break;
      at += 10 + ((b[at + 9] & 0x80) ? 3u << ((b[at + 9] & 7) + 1) : 0u) + 1;
      return sub_blocks(at) ? std::string() : ends_early(n);
    } else {
      return b[at] == 0x3B ? "it holds no image" : std::string();
    }
  }
  return ends_early(n);
}

}  // namespace

std::string picture_damage(const unsigned char* b, size_t n) {
  switch (picture_format(b, n)) {
    case PictureFormat::png: return png_damage(b, n);
    case PictureFormat::jpeg: return jpeg_damage(b, n);
    case PictureFormat::bmp: return bmp_damage(b, n);
    case PictureFormat::gif: return gif_damage(b, n);
    case PictureFormat::none: break;
  }
  return {};
}

PictureCost picture_decode_cost(const unsigned char* b, size_t n) {
  int w = 0, h = 0;
  if (!image_dimensions(b, n, kLargestPictureSide, w, h)) return {};
  // Cut short: the decoder would draw the missing rows black, or fail.
  if (!picture_damage(b, n).empty()) return {PictureFault::damaged, 0};
  return {PictureFault::none, uint64_t(w) * uint64_t(h) * 4};
}

std::string picture_refusal(const unsigned char* b, size_t n, int largest_side) {
  int w = 0, h = 0;
  if (!image_header_size(b, n, w, h)) return "not a PNG, JPEG, BMP or GIF picture";
  if (std::string damage = picture_damage(b, n); !damage.empty()) return damage;
  if (int dw = 0, dh = 0; image_dimensions(b, n, largest_side, dw, dh)) return {};
  if (w <= 0 || h <= 0) return "no width or height";
  const std::string most = std::to_string(kMaxDecodedSquareSide);
  return std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " + most + " x " + most + " (or " +
         std::to_string(largest_side) + " on a side)";
}

}  // namespace quorvane
