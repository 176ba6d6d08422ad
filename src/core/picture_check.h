// Whether the bytes of a picture file hold the whole picture, as far as the
// file's own structure tells without decoding it. The decoder reads a cut-short
// BMP as black rows and gives up on a cut-short PNG without saying why; these
// checks let the sheet refuse such a file, and say so, before anything is placed
// or decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane {

// What the structure says is missing, "" when nothing is (or the bytes are no PNG,
// JPEG, BMP or GIF: the decoder refuses those). PNG: its chunks up to the end
// chunk, and image data that inflates to every row; JPEG: the end marker after
// the first scan; BMP: every pixel row of an uncompressed picture; GIF: its
// blocks up to the trailer, an image among them. "its data ends early (12,345 of
// 192,000,054 bytes)" names the bytes there are and, where the file says it, the
// bytes it should have; "(100 of 300 rows)" the rows of a PNG's image data.
std::string picture_damage(const unsigned char* bytes, size_t byte_count);

// Why the bytes are no picture the sheet takes, "" when they are one: "not a PNG,
// JPEG, BMP or GIF picture", the damage, "no width or height", or "12000 x 12000
// pixels, more than 8192 x 8192 (or 16384 on a side)".
std::string picture_refusal(const unsigned char* bytes, size_t byte_count, int largest_side);

// Why a placed picture is not decoded to be shown, before any pixel is: its header
// is no picture of sides up to kLargestPictureSide and kMaxDecodedPixels, or its
// data is cut short (picture_damage, without inflating a PNG's rows: its decoder
// refuses one that lacks rows).
enum class PictureFault { none, undecodable, damaged };
struct PictureCost {
  PictureFault fault = PictureFault::undecodable;
  uint64_t bytes = 0;  // with no fault, what its decoded pixels take: 4 a pixel
};
PictureCost picture_decode_cost(const unsigned char* bytes, size_t byte_count);

}  // namespace quorvane
