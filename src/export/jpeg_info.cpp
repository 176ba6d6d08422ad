/*
 * Walks the marker segments of a JPEG from its start, skipping each by its stated length, until a
 * frame header gives the picture's size and components; no pixel data is decoded.
 */
#include "export/jpeg_info.h"

namespace quorvane {

bool read_jpeg_frame_info(const std::vector<uint8_t>& b, JpegFrameInfo& out) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return false;
    const uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // end or scan before any frame header
    const size_t len = size_t(b[i + 2]) << 8 | b[i + 3];
    // The length counts its own two bytes, so the next marker lies at i + 2 + len.
    if (len < 2 || i + 2 + len > b.size()) return false;
    // C4, C8 and CC lie in the same range but start no frame.
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      // A length of 8 puts b[i + 9], the last byte read below, inside the checked segment.
      if (len < 8) return false;
      out.height = int32_t(b[i + 5]) << 8 | b[i + 6];
      out.width = int32_t(b[i + 7]) << 8 | b[i + 8];
      out.components = b[i + 9];
      return true;
    }
    i += 2 + len;
  }
  return false;
}

}  // namespace quorvane
