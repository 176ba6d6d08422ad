// PNG files of 8-bit RGB pixels: one IDAT chunk holding a zlib stream at
// compression level 8, each row filtered by the adaptive choice of the PNG
// format's recommendation (the filter whose bytes, read as signed, have the
// smallest sum of magnitudes; the lower type on a tie), which is also the
// choice and level of stb_image_write's encoder.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvane {

// Empty when the image is empty, the stride short or the deflate fails. A
// positive pixels_per_metre is written as the file's physical pixel size (pHYs).
std::vector<uint8_t> encode_png_rgb(const uint8_t* pixels, int width, int height, int stride,
                                    int32_t pixels_per_metre = 0);

// The zlib stream of those rows (PNG's image data: each row led by the byte of the
// filter chosen for it), deflated at `level` and appended to `out` as it comes,
// with no copy of the whole stream beside. False when the image is empty, the
// stride short or the deflate fails.
bool append_deflated_png_rows(const uint8_t* pixels, int width, int height, int stride, int level,
                              std::vector<uint8_t>& out);

// The filter type (0 none, 1 sub, 2 up, 3 average, 4 Paeth) chosen for a row,
// and the filtered bytes written to `out` (row bytes long). `above` is null
// for the first row.
int filter_png_row(const uint8_t* row, const uint8_t* above, int bytes, uint8_t* out);

}  // namespace quorvane
