// Decoding picture files (PNG, JPEG, BMP, GIF and the other formats stb_image reads)
// into 8-bit pixels, rows top to bottom.
#pragma once

#include <cstddef>
#include <vector>

namespace quorvane {

// The most pixels a decoded picture may have: 8192 x 8192. A decode holds two or
// three copies of the pixels for a moment (the decoder's buffers and ours), a
// quarter of a gigabyte each at 4 bytes a pixel.
inline constexpr int kMaxDecodedSquareSide = 8192;
inline constexpr long long kMaxDecodedPixels = (long long)kMaxDecodedSquareSide * kMaxDecodedSquareSide;
// The longest side of a picture placed on a sheet (decode_image_rgb's limit).
inline constexpr int kLargestPictureSide = 16384;

// The formats decoded, by their signatures: stb_image also reads TGA, PSD, HDR,
// PIC and PNM, which no picture here needs, and TGA has no signature at all, so a
// few stray bytes would read as a picture of any size. Every other format is none.
enum class PictureFormat { none, png, jpeg, bmp, gif };
PictureFormat picture_format(const unsigned char* bytes, size_t byte_count);

// Decodes the first frame of a PNG, JPEG, BMP or GIF file into `channels` bytes per
// pixel (3 RGB or 4 RGBA, straight alpha). False, with the outputs emptied, for
// any other format, for bytes that do not decode, and when either side is 0 or
// above `largest_side` or the picture has more than kMaxDecodedPixels; the size is
// checked before the pixels are decoded, so oversized pictures cost nothing.
bool decode_image(const unsigned char* bytes, size_t byte_count, int channels, int largest_side,
                  int& width, int& height, std::vector<unsigned char>& pixels);
bool decode_image_rgba(const unsigned char* bytes, size_t byte_count, int largest_side, int& width,
                       int& height, std::vector<unsigned char>& pixels);
// The size of a picture from its header alone, with the checks decode_image makes
// of it: false for no picture, a side of 0 or above `largest_side`, and more than
// kMaxDecodedPixels. No pixel is decoded.
bool image_dimensions(const unsigned char* bytes, size_t byte_count, int largest_side, int& width, int& height);
// The width and height a picture's header states, with no limit applied (what a
// refusal of its size names); false when no size can be read.
bool image_header_size(const unsigned char* bytes, size_t byte_count, int& width, int& height);
// 3 bytes per pixel, largest side kLargestPictureSide.
bool decode_image_rgb(const std::vector<unsigned char>& bytes, int& width, int& height,
                      std::vector<unsigned char>& pixels);

}  // namespace quorvane
