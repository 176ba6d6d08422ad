// CRC-32 (the polynomial of ZIP, PNG and gzip) and Adler-32 (of zlib streams).
// Both continue a running value, so data can be fed in pieces: pass the value
// returned for the earlier pieces. And the 64-bit FNV-1a hash of the program's
// own fingerprints.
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

// FNV-1a, 64 bits, fed in pieces. The start value is the standard offset basis
// unless a fingerprint fixes its own.
struct Fnv1a64 {
  static constexpr uint64_t kOffset = 0xcbf29ce484222325ULL;
  static constexpr uint64_t kPrime = 0x100000001b3ULL;
  uint64_t value = kOffset;

  void byte(uint8_t b) { value = (value ^ b) * kPrime; }
  // The n low bytes of v, lowest first.
  void little_endian(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) byte(uint8_t(v >> (8 * i)));
  }
  // The bits of a float, as four little-endian bytes.
  void f32(float f);
  // A whole value at once in place of its bytes (the word-wise variant).
  void word(uint64_t w) { value = (value ^ w) * kPrime; }
};

}  // namespace quorvane
