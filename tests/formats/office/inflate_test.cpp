#include "formats/office/inflate.h"

#include <gtest/gtest.h>

#include "formats/office/deflate.h"
#include "formats/office/deflate_test_support.h"
#include "support/sanitized_build.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

bool inflate(std::string_view in, std::string& out, size_t expected = 0) {
  return inflate_raw(bytes_of(in), in.size(), out, expected);
}

// A final stored block holding `content`.
std::string stored_block(std::string_view content, bool final = true) {
  std::string s(1, final ? '\x01' : '\x00');
  const uint16_t len = uint16_t(content.size());
  s.push_back(char(len & 0xFF));
  s.push_back(char(len >> 8));
  s.push_back(char(~len & 0xFF));
  s.push_back(char((~len >> 8) & 0xFF));
  s += content;
  return s;
}

// A fixed-code block from literal bytes, with one optional trailing match.
void fixed_literal(TestBits& b, uint8_t v) {
  if (v < 144)
    b.code(0x30u + v, 8);
  else
    b.code(0x190u + (v - 144u), 9);
}

// A dynamic block: header, a code-length code giving lengths 0-15 four bits each,
// the literal/length and distance lengths, then the symbols (a symbol >= 0 of the
// literal/length code, or -1 - d for distance symbol d with no extra bits).
std::string dynamic_block(const std::vector<int>& lit, const std::vector<int>& dist,
                          const std::vector<int>& symbols) {
  TestBits b;
  b.put(1, 1);
  b.put(2, 2);
  b.put(uint32_t(lit.size() - 257), 5);
  b.put(uint32_t(dist.size() - 1), 5);
  b.put(19 - 4, 4);
  static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  for (int sym : order) b.put(sym < 16 ? 4 : 0, 3);
  for (int l : lit) b.code(uint32_t(l), 4);
  for (int l : dist) b.code(uint32_t(l), 4);
  const auto lit_codes = canonical_codes(lit), dist_codes = canonical_codes(dist);
  for (int s : symbols) {
    if (s >= 0)
      b.code(lit_codes[size_t(s)], lit[size_t(s)]);
    else
      b.code(dist_codes[size_t(-1 - s)], dist[size_t(-1 - s)]);
  }
  return b.done();
}

}  // namespace

TEST(Inflate, StoredAndFramingCases) {
  struct Case {
    const char* what;
    std::string input;
    size_t expected;
    bool ok;
    std::string out;
  };
  const std::string ten = "0123456789";
  const Case cases[] = {
      {"empty final stored block", from_hex("01 00 00 FF FF"), 0, true, ""},
      {"last block not final", stored_block("abc", false), 0, false, "abc"},
      {"bytes after the final block", stored_block("abc") + "garbage", 0, true, "abc"},
      {"NLEN not the complement", from_hex("01 03 00 FF FF") + "abc", 0, false, ""},
      {"stored length past the input", stored_block("abcdef").substr(0, 8), 0, false, ""},
      {"block type 3", from_hex("07 00"), 0, false, ""},
      {"empty input", "", 0, false, ""},
      {"expected size met", stored_block(ten), 10, true, ten},
      {"one byte over the expected size", stored_block(ten + "x"), 10, false, ""},
      {"one byte short of the expected size", stored_block("012345678"), 10, false, "012345678"},
      {"fixed block over the expected size", deflate_raw(bytes_of(ten + "x"), 11), 10, false, ten},
      {"stored then fixed", stored_block("ab", false) + deflate_raw(bytes_of("cd"), 2), 0, true, "abcd"},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    EXPECT_EQ(inflate(c.input, out, c.expected), c.ok) << c.what;
    EXPECT_EQ(out, c.out) << c.what;
  }
}

TEST(Inflate, FixedCodeFaults) {
  // A match reaching before the start of the output.
  TestBits far;
  far.put(1, 1);
  far.put(1, 2);
  fixed_literal(far, 'a');
  far.code(1, 7);  // length 3
  far.code(1, 5);  // distance 2
  far.code(0, 7);
  // The same with distance 1 repeats the literal.
  TestBits near;
  near.put(1, 1);
  near.put(1, 2);
  fixed_literal(near, 'a');
  near.code(1, 7);
  near.code(0, 5);
  near.code(0, 7);
  std::string out;
  EXPECT_FALSE(inflate(far.done(), out));
  EXPECT_TRUE(inflate(near.done(), out));
  EXPECT_EQ(out, "aaaa");

  for (uint32_t sym : {286u, 287u}) {
    TestBits b;
    b.put(1, 1);
    b.put(1, 2);
    b.code(0xC0u + (sym - 280u), 8);
    b.code(0, 5);
    b.code(0, 7);
    EXPECT_FALSE(inflate(b.done(), out)) << sym;
  }
  for (uint32_t dsym : {30u, 31u}) {
    TestBits b;
    b.put(1, 1);
    b.put(1, 2);
    fixed_literal(b, 'a');
    b.code(1, 7);
    b.code(dsym, 5);
    b.code(0, 7);
    EXPECT_FALSE(inflate(b.done(), out)) << dsym;
  }
}

TEST(Inflate, DynamicCodeRules) {
  // Literals 'a' and 'b' and end of block with lengths 1, 2, 2: a complete code.
  std::vector<int> lit(257, 0);
  lit['a'] = 1;
  lit['b'] = 2;
  lit[256] = 2;
  std::string out;
  EXPECT_TRUE(inflate(dynamic_block(lit, {0}, {'a', 'b', 'a', 256}), out)) << "no distance codes";
  EXPECT_EQ(out, "aba");

  // One distance code of length 1 (an incomplete code) is accepted; length
  // symbol 257 (3 bytes) needs a literal/length table that holds it.
  std::vector<int> lit2(258, 0);
  lit2['a'] = 1;
  lit2[256] = 2;
  lit2[257] = 2;
  EXPECT_TRUE(inflate(dynamic_block(lit2, {1}, {'a', 257, -1, 256}), out)) << "single distance code";
  EXPECT_EQ(out, "aaaa");

  // Without distance codes a match fails.
  EXPECT_FALSE(inflate(dynamic_block(lit2, {0}, {'a', 257, 256}), out));
  // Two distance codes of length 2 leave the code incomplete: refused.
  EXPECT_FALSE(inflate(dynamic_block(lit2, {2, 2}, {'a', 256}), out));
  // A literal/length code that leaves codes unused.
  std::vector<int> incomplete = lit;
  incomplete['b'] = 3;
  EXPECT_FALSE(inflate(dynamic_block(incomplete, {0}, {'a', 256}), out));
  // End of block without a code.
  std::vector<int> no_end(257, 0);
  no_end['a'] = 1;
  no_end['b'] = 1;
  EXPECT_FALSE(inflate(dynamic_block(no_end, {0}, {'a'}), out));
}

// The cap holds whatever size is declared: a stream of long matches would
// expand past 512 MiB.
TEST(Inflate, OutputCapHoldsAgainstDeclaredSizes) {
  TestBits b;
  b.put(1, 1);
  b.put(1, 2);
  fixed_literal(b, 'z');
  const size_t matches = kInflateCap / 258 + 1;
  for (size_t i = 0; i < matches; ++i) {
    b.code(0xC0u + 5u, 8);  // length symbol 285: 258
    b.code(0, 5);           // distance 1
  }
  b.code(0, 7);
  const std::string stream = b.done();
  std::vector<size_t> declared_sizes = {size_t(1) << 40};
  if (!kSanitizedBuild) declared_sizes.push_back(0);
  for (size_t declared : declared_sizes) {
    std::string out;
    EXPECT_FALSE(inflate(stream, out, declared)) << declared;
    EXPECT_LE(out.size(), kInflateCap);
    EXPECT_LE(out.capacity(), 2 * kInflateCap);
  }
}

TEST(ZlibUncompress, HeaderAndTrailerChecks) {
  const std::string good = from_hex("78 9C 4B 4C 4A 86 20 00 11 3D 03 73");
  std::string out;
  EXPECT_TRUE(zlib_uncompress(good.data(), good.size(), out));
  EXPECT_EQ(out, "abcabcabc");
  EXPECT_TRUE(zlib_uncompress(good.data(), good.size(), out, 9));
  EXPECT_FALSE(zlib_uncompress(good.data(), good.size(), out, 8));
  // A caller's lower cap holds with or without an expected size.
  EXPECT_TRUE(zlib_uncompress(good.data(), good.size(), out, 0, 9));
  EXPECT_FALSE(zlib_uncompress(good.data(), good.size(), out, 0, 8));
  EXPECT_FALSE(zlib_uncompress(good.data(), good.size(), out, 9, 8));

  std::string bad_adler = good;
  bad_adler.back() ^= 1;
  EXPECT_FALSE(zlib_uncompress(bad_adler.data(), bad_adler.size(), out));
  EXPECT_EQ(out, "abcabcabc") << "inflated bytes stay when only the checksum fails";

  const std::string extra = good + "x";
  EXPECT_FALSE(zlib_uncompress(extra.data(), extra.size(), out));
  const std::string five = good.substr(0, 5);
  EXPECT_FALSE(zlib_uncompress(five.data(), five.size(), out));
  for (const char* header : {"78 BB", "7F 07", "78 9D"}) {  // preset dictionary, method 15, check bits
    std::string h = from_hex(header) + good.substr(2);
    EXPECT_FALSE(zlib_uncompress(h.data(), h.size(), out)) << header;
  }
}
