// The window capture's PNG file: 3-byte RGB rows stored uncompressed inside one
// zlib stream, which is quick to write and needs no compressor.
#pragma once

#include <string>

namespace quorvane {

// The PNG bytes of width x height RGB pixels whose rows lie stride bytes apart;
// empty for a null image, a size below 1 or a stride shorter than a row.
std::string stored_png_bytes(const unsigned char* rgb, int width, int height, int stride);
// Writes those bytes to path (atomically); false when there is no image or the
// file cannot be written.
bool write_stored_png(const std::string& path, const unsigned char* rgb, int width, int height,
                      int stride);

}  // namespace quorvane
