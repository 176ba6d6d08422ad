#include "core/utf8_cut.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

// "a" (1 byte), "é" (2), "€" (3), "𝄞" (4).
const std::string kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";

TEST(Utf8Cut, ByteBudgetNeverSplitsACharacter) {
  struct Case {
    size_t budget;
    size_t kept;
  };
  for (Case c : {Case{0, 0}, {1, 1}, {2, 1}, {3, 3}, {5, 3}, {6, 6}, {9, 6}, {10, 10}, {99, 10}})
    EXPECT_EQ(utf8_prefix_bytes(kMixed, c.budget).size(), c.kept) << "budget " << c.budget;
}

TEST(Utf8Cut, CharacterCountsAndPrefixes) {
  EXPECT_EQ(utf8_char_count(kMixed), 4u);
  EXPECT_EQ(utf8_prefix_chars(kMixed, 2), "a\xC3\xA9");
  EXPECT_EQ(utf8_prefix_chars(kMixed, 4), kMixed);
  EXPECT_EQ(utf8_prefix_chars(kMixed, 40), kMixed);
  // Malformed input: a stray continuation byte and a truncated lead are one
  // character each, and nothing reads past the end.
  const std::string bad = "\x80x\xE2\x82";
  EXPECT_EQ(utf8_char_count(bad), 3u);
  EXPECT_EQ(utf8_prefix_chars(bad, 2), "\x80x");
  EXPECT_EQ(utf8_prefix_bytes(bad, 3), "\x80x");
}

TEST(Utf8Cut, ShortenedTextsEndInDotsOnlyWhenCut) {
  EXPECT_EQ(utf8_shortened(kMixed, 4), kMixed);
  EXPECT_EQ(utf8_shortened(kMixed, 3), "a\xC3\xA9\xE2\x82\xAC...");
  EXPECT_EQ(utf8_shortened("", 0), "");
}

}  // namespace
}  // namespace quorvane
