// Raw DEFLATE decoding and the zlib wrapper check, on whole buffers in memory.
// The checksums are core's; crc32_update names the running CRC-32 the package
// code feeds (start from 0), adler32 the running Adler-32 (start from 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/checksums.h"

namespace quorvane {

// The most bytes one decode may produce, whatever size a caller expects.
inline constexpr size_t kInflateCap = size_t(1) << 29;  // 512 MiB

// Decodes a raw DEFLATE stream into `out` (cleared first). A non-zero
// expected size lowers the output cap to it and must be met exactly; the
// declared size never raises the cap and is never used to preallocate, since
// it usually comes from the file being read. Bytes after the final block are
// not read. On failure `out` holds what was decoded before it. A caller with a
// budget of its own passes a lower `cap`.
bool inflate_raw(const uint8_t* data, size_t size, std::string& out, size_t expected_size = 0,
                 size_t cap = kInflateCap);

// Checks the two-byte zlib header (deflate, no preset dictionary), inflates the
// body and compares the big-endian Adler-32 in the last four input bytes. The
// expected size and `cap` work as for inflate_raw.
bool zlib_uncompress(const char* data, size_t size, std::string& out, size_t expected_size = 0,
                     size_t cap = kInflateCap);

inline uint32_t crc32_update(const uint8_t* data, size_t size, uint32_t crc) {
  return crc32(data, size, crc);
}

}  // namespace quorvane
