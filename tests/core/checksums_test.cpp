#include <gtest/gtest.h>

#include <string>

#include "core/checksums.h"

using namespace quorvane;

namespace {

std::string pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char((i * 7 + 3) % 256);
  return s;
}

}  // namespace

// Expected values from Python's zlib.crc32 and zlib.adler32.
TEST(Checksums, AgreeWithZlib) {
  struct Case {
    std::string bytes;
    uint32_t crc, adler;
  };
  const Case cases[] = {
      {"", 0u, 1u},
      {"123456789", 0xCBF43926u, 0x091E01DEu},
      {pattern(20000), 0xDEBDA163u, 0x2800E92Bu},
      // All 0xFF bytes are the worst case for the Adler sums between modulo steps.
      {std::string(20000, '\xff'), 0xC16D1F09u, 0x9F51D664u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(crc32(c.bytes), c.crc) << c.bytes.size();
    EXPECT_EQ(adler32(c.bytes), c.adler) << c.bytes.size();
  }
  EXPECT_EQ(adler32("Wikipedia"), 0x11E60398u);
}

TEST(Checksums, RunningValuesEqualOnePass) {
  const std::string s = pattern(12345);
  for (size_t cut : {size_t(0), size_t(1), size_t(5552), size_t(9000)}) {
    const std::string_view a(s.data(), cut), b(s.data() + cut, s.size() - cut);
    EXPECT_EQ(crc32(b, crc32(a)), crc32(s));
    EXPECT_EQ(adler32(b, adler32(a)), adler32(s));
  }
}

// The published FNV-1a test values, and the float bits fed as little-endian bytes.
TEST(Checksums, Fnv1a64) {
  auto hash = [](std::string_view s) {
    Fnv1a64 h;
    for (char c : s) h.byte(uint8_t(c));
    return h.value;
  };
  EXPECT_EQ(hash(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(hash("a"), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(hash("foobar"), 0x85944171f73967e8ULL);
  Fnv1a64 f, g;
  f.f32(1.0f);  // 0x3f800000
  g.little_endian(0x3f800000u, 4);
  EXPECT_EQ(f.value, g.value);
  g = Fnv1a64{};
  for (uint8_t b : {0x00, 0x00, 0x80, 0x3f}) g.byte(b);
  EXPECT_EQ(f.value, g.value);
}
