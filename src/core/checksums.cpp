/*
 * Computes the two running checksums, CRC-32 by table lookup and Adler-32 by two sums, and feeds
 * floats to the FNV hash.
 */
#include "core/checksums.h"

#include <array>
#include <cstring>

namespace quorvane {

namespace {

constexpr std::array<uint32_t, 256> make_crc_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Eight single-bit steps, lowest bit first, are worked out ahead for each byte value, so
    // crc32() needs one lookup per byte.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> crc_table = make_crc_table();

}  // namespace

uint32_t crc32(const void* data, size_t size, uint32_t crc) {
  const auto* p = static_cast<const unsigned char*>(data);
  // This undoes the inversion at the return, which lets a returned value continue the sum.
  uint32_t c = crc ^ 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = crc_table[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const void* data, size_t size, uint32_t adler) {
  constexpr uint32_t mod = 65521;
  // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
  constexpr size_t run = 5552;
  const auto* p = static_cast<const unsigned char*>(data);
  uint32_t a = adler & 0xFFFFu;
  uint32_t b = adler >> 16;
  while (size > 0) {
    const size_t n = size < run ? size : run;
    for (size_t i = 0; i < n; ++i) {
      a += p[i];
      b += a;
    }
    a %= mod;
    b %= mod;
    p += n;
    size -= n;
  }
  return (b << 16) | a;
}

void Fnv1a64::f32(float f) {
  uint32_t bits;
  // Hashing the bit pattern makes 0.0 and -0.0 differ.
  std::memcpy(&bits, &f, sizeof bits);
  little_endian(bits, 4);
}

}  // namespace quorvane
