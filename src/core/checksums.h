// CRC-32 (the polynomial of ZIP, PNG and gzip) and Adler-32 (of zlib streams).
// Both continue a running value, so data can be fed in pieces: pass the value
// returned for the earlier pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvane {

uint32_t crc32(const void* data, size_t size, uint32_t crc = 0);
inline uint32_t crc32(std::string_view bytes, uint32_t crc = 0) {
  return crc32(bytes.data(), bytes.size(), crc);
}

uint32_t adler32(const void* data, size_t size, uint32_t adler = 1);
inline uint32_t adler32(std::string_view bytes, uint32_t adler = 1) {
  return adler32(bytes.data(), bytes.size(), adler);
}

}  // namespace quorvane
