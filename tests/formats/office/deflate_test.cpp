/*
 * Compares the compressor's output with known bytes and with sizes worked out bit by bit, then
 * sends generated data through it and back through the inflater. The expected values assume one
 * final block with the fixed Huffman codes: three header bits and a seven-bit end code.
 */
#include "formats/office/deflate.h"

#include <gtest/gtest.h>

#include "formats/office/deflate_test_support.h"
#include "formats/office/inflate.h"

using namespace quorvane;
using namespace quorvane::test;

TEST(Deflate, KnownStreams) {
  struct Case {
    std::string input, raw, zlib;
  };
  // "abcabcabc" packs as three literals and one match of length 6 at distance 3: 3 + 24 + 7 + 5 +
  // 7 = 46 bits, so six bytes. An empty zlib text skips that check.
  const Case cases[] = {
      {"", "03 00", "78 9C 03 00 00 00 00 01"},
      {"a", "4B 04 00", ""},
      {"abcabcabc", "4B 4C 4A 86 20 00", "78 9C 4B 4C 4A 86 20 00 11 3D 03 73"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_hex(deflate_raw(bytes_of(c.input), c.input.size())), c.raw) << c.input;
    if (!c.zlib.empty()) {
      EXPECT_EQ(to_hex(zlib_compress(bytes_of(c.input), c.input.size())), c.zlib);
    }
  }
}

TEST(Deflate, RunsAndIncompressibleInputHitTheirSizes) {
  // 1,000 equal bytes: one 8-bit literal, three matches of 258 and one of 225
  // (13 and 18 bits with their distance 1), all taken without look-ahead.
  const std::string run(1000, 'q');
  // 75 bits, which round up to ten bytes.
  EXPECT_EQ(deflate_raw(bytes_of(run), run.size()).size(), size_t((3 + 8 + 3 * 13 + 18 + 7 + 7) / 8));

  // Bytes of 144 and above with no repeated triple reach the 9-bit bound.
  std::string high;
  for (int v = 144; v < 256; ++v) high.push_back(char(v));
  EXPECT_EQ(deflate_raw(bytes_of(high), high.size()).size(), (9 * high.size() + 10 + 7) / 8);
  for (size_t n : {size_t(1), size_t(2)}) {
    const std::string s = high.substr(0, n);
    EXPECT_EQ(deflate_raw(bytes_of(s), n).size(), (9 * n + 10 + 7) / 8) << "literals only";
  }
}

TEST(Deflate, RoundTripsThroughInflate) {
  // The lengths sit at limits: 3 is the shortest match, 258 the longest, 259 one past it, and
  // 40,000 exceeds the 32 KiB window. sample_bytes() adds its far repeats above 40,000 bytes, so
  // just the last length has them.
  for (size_t n : {size_t(3), size_t(258), size_t(259), size_t(40000), size_t(300000)}) {
    for (bool random_only : {false, true}) {
      const std::string input = sample_bytes(n, uint32_t(n), random_only);
      const std::string packed = deflate_raw(bytes_of(input), n);
      EXPECT_LE(packed.size(), (9 * n + 10 + 7) / 8);
      std::string back;
      ASSERT_TRUE(inflate_raw(bytes_of(packed), packed.size(), back, n)) << n;
      EXPECT_EQ(back, input) << n;
      const std::string z = zlib_compress(bytes_of(input), n);
      ASSERT_TRUE(zlib_uncompress(z.data(), z.size(), back)) << n;
      EXPECT_EQ(back, input);
    }
  }
}
