/*
 * Turns picture bytes held in memory into a pixel buffer through stb_image. Control runs from the
 * signature test to the size in the header, then to the limits, and only then to the decoder, so
 * other formats and oversized pictures are refused before any pixel is decoded. The RGBA and RGB
 * variants differ only in what they pass to the common decode, and no state is kept between calls.
 */
#include "platform/image_decode.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace quorvane {

namespace {

bool is_picture_file(const unsigned char* b, size_t n) { return picture_format(b, n) != PictureFormat::none; }

bool size_allowed(int w, int h, int largest_side) {
  // The product is taken in 64 bits so that it cannot overflow an int: 16384 x 4096 is exactly the
  // limit and passes, 16384 x 4097 does not.
  return w > 0 && h > 0 && w <= largest_side && h <= largest_side &&
         (long long)w * h <= kMaxDecodedPixels;
}

}  // namespace

PictureFormat picture_format(const unsigned char* b, size_t n) {
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (!b) return PictureFormat::none;
  // Each length test runs before the bytes it guards are read, so a cut-off signature falls
  // through to none.
  if (n >= 8 && std::memcmp(b, png, 8) == 0) return PictureFormat::png;
  if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return PictureFormat::jpeg;
  if (n >= 2 && b[0] == 'B' && b[1] == 'M') return PictureFormat::bmp;
  if (n >= 6 && std::memcmp(b, "GIF8", 4) == 0) return PictureFormat::gif;
  return PictureFormat::none;
}

bool image_dimensions(const unsigned char* bytes, size_t byte_count, int largest_side, int& width, int& height) {
  width = height = 0;
  if (!bytes || byte_count == 0 || byte_count > size_t(INT_MAX) || !is_picture_file(bytes, byte_count)) return false;
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(bytes, int(byte_count), &w, &h, &comp) || !size_allowed(w, h, largest_side)) return false;
  width = w;
  height = h;
  return true;
}

bool image_header_size(const unsigned char* bytes, size_t byte_count, int& width, int& height) {
  width = height = 0;
  if (!bytes || byte_count == 0 || byte_count > size_t(INT_MAX) || !is_picture_file(bytes, byte_count)) return false;
  int comp = 0;
  if (stbi_info_from_memory(bytes, int(byte_count), &width, &height, &comp)) return true;
  // The decoder refuses a PNG header of too many pixels; its size is plain to read.
  if (byte_count < 24 || bytes[0] != 0x89) return false;
  // Joins four big-endian bytes without the top bit, so the int is never negative: 00 01 11 70
  // gives 70000.
  auto be31 = [&](size_t at) {
    return int((unsigned(bytes[at] & 0x7F) << 24) | (unsigned(bytes[at + 1]) << 16) | (unsigned(bytes[at + 2]) << 8) |
               bytes[at + 3]);
  };
  width = be31(16);
  height = be31(20);
  return true;
}

bool decode_image(const unsigned char* bytes, size_t byte_count, int channels, int largest_side,
                  int& width, int& height, std::vector<unsigned char>& pixels) {
  width = height = 0;
  pixels.clear();
  if (channels != 3 && channels != 4) return false;
  int w = 0, h = 0, comp = 0;
  if (!image_dimensions(bytes, byte_count, largest_side, w, h)) return false;
  // The cast fits because image_dimensions has refused more than INT_MAX bytes.
  const int len = int(byte_count);
  unsigned char* data = stbi_load_from_memory(bytes, len, &w, &h, &comp, channels);
  if (!data) return false;
  // The decoder has set w and h anew, so the limits are applied again to the values that size the
  // copy.
  if (!size_allowed(w, h, largest_side)) {
    stbi_image_free(data);
    return false;
  }
  pixels.resize(size_t(w) * size_t(h) * size_t(channels));
  std::memcpy(pixels.data(), data, pixels.size());
  stbi_image_free(data);
  width = w;
  height = h;
  return true;
}

bool decode_image_rgba(const unsigned char* bytes, size_t byte_count, int largest_side, int& width,
                       int& height, std::vector<unsigned char>& pixels) {
  return decode_image(bytes, byte_count, 4, largest_side, width, height, pixels);
}

bool decode_image_rgb(const std::vector<unsigned char>& bytes, int& width, int& height,
                      std::vector<unsigned char>& pixels) {
  return decode_image(bytes.data(), bytes.size(), 3, kLargestPictureSide, width, height, pixels);
}

}  // namespace quorvane
