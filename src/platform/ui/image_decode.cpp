/*
 * Decodes an image held in memory into tightly packed 8-bit pixels, three or four bytes each. The
 * RGB and RGBA entry points only fix the channel count, and RGB also a side limit of 16384.
 * Outputs are reset first, so a false return leaves zero sizes and no pixels.
 */
#include "platform/ui/image_decode.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace quorvane {

bool decode_image(const unsigned char* bytes, size_t byte_count, int channels, int largest_side,
                  int& width, int& height, std::vector<unsigned char>& pixels) {
  width = height = 0;
  pixels.clear();
  if (!bytes || byte_count == 0 || byte_count > size_t(INT_MAX) || (channels != 3 && channels != 4))
    return false;
  int w = 0, h = 0, comp = 0;
  const int len = int(byte_count);
  // Reads the size from the header alone, so an image over the limit is turned down before its
  // pixels are decoded.
  if (!stbi_info_from_memory(bytes, len, &w, &h, &comp)) return false;
  if (w <= 0 || h <= 0 || w > largest_side || h > largest_side) return false;
  unsigned char* data = stbi_load_from_memory(bytes, len, &w, &h, &comp, channels);
  if (!data) return false;
  if (w <= 0 || h <= 0 || w > largest_side || h > largest_side) {
    stbi_image_free(data);
    return false;
  }
  // The buffer holds the requested channels, not comp, which reports the source's own: 2 by 3 at 4
  // channels is 24 bytes.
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
  return decode_image(bytes.data(), bytes.size(), 3, 16384, width, height, pixels);
}

}  // namespace quorvane
