// Raster image files: PNG deflated by zlib (export/png_encoder.h), JPEG through
// stb_image_write, TIFF written here (little-endian, one uncompressed strip),
// and the capture PNG whose zlib stream stores the pixels without compression.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/raster_image.h"

namespace quorvane {

struct RasterOptions {
  int32_t scale = 4;          // result pixels per style unit; below 1 counts as 1
  std::string font_file;      // TrueType file for labels; empty: no label text
  int32_t jpeg_quality = 95;
  int32_t dpi = 300;
};

// 8-bit RGB, 3 bytes per pixel, rows top to bottom without gaps.
struct RgbImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
  bool encode_png(std::vector<uint8_t>& out) const;
};

// Bytes of each file kind; empty on failure.
std::vector<uint8_t> encode_png_bytes(const RasterImage& image);
std::vector<uint8_t> encode_jpeg_bytes(const RasterImage& image, int32_t quality);
std::vector<uint8_t> encode_tiff_bytes(const RasterImage& image, int32_t dpi);
// The capture PNG: filter 0 rows in stored deflate blocks. stride is the byte
// distance between rows (at least width * 3).
std::vector<uint8_t> encode_png_rgb_stored_bytes(const unsigned char* rgb, int width, int height, int stride);

// Format 0 PNG, 1 JPEG, anything else TIFF. The file is replaced whole or
// not at all; false when it could not be encoded or written.
bool save_raster_image_file(const RasterImage& image, const std::string& path, int format,
                            const RasterOptions& options);
bool encode_png_rgb_stored(const std::string& path, const unsigned char* rgb, int width, int height, int stride);

}  // namespace quorvane
