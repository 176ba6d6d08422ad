// The frame header (SOF) of a JPEG file: its pixel size and colour components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane {

struct JpegFrameInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t components = 0;  // 1 grey, 3 YCbCr/RGB, 4 CMYK
};

// False when the bytes are not a JPEG or no frame header is found before the
// data ends.
bool read_jpeg_frame_info(const std::vector<uint8_t>& bytes, JpegFrameInfo& out);

}  // namespace quorvane
