/*
 * Checks the encoder against fixed texts and the two decoders against untidy input. The decoders
 * agree on skipping foreign bytes but differ at "=": base64_decode stops there,
 * base64_decode_bytes reads on.
 */
#include "core/base64.h"

#include <vector>

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(Base64, EncodesWithPaddingAndDecodesBack) {
  struct Case {
    std::string bytes, text;
  };
  const Case cases[] = {
      {"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {"Many", "TWFueQ=="}, {"ab", "YWI="},
      {std::string("\x00\xFF\xFE\x80", 4), "AP/+gA=="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base64_encode(c.bytes), c.text) << c.text;
    EXPECT_EQ(base64_decode(c.text), c.bytes) << c.text;
  }
  // Bytes from 128 up are negative where char is signed, so a missing unsigned conversion would
  // show here. The 256 bytes also leave one over after groups of three, which brings in "==".
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(char(i));
  EXPECT_EQ(base64_decode(base64_encode(all)), all);
}

TEST(Base64, SkipsForeignBytesAndStopsAtTheFirstPadding) {
  const std::string many = base64_encode(std::string(100, 'q'));
  std::string wrapped;
  // 100 bytes encode to 136 characters, so a break falls inside the text as well as at its end.
  for (size_t i = 0; i < many.size(); i += 76) wrapped += many.substr(i, 76) + "\r\n";
  EXPECT_EQ(base64_decode(wrapped), std::string(100, 'q')) << "line breaks";
  EXPECT_EQ(base64_decode(" TW\tFu "), "Man");
  EXPECT_EQ(base64_decode("YW I=YWJj"), "ab") << "an '=' inside ends the decoding";
  // The native document's reading passes over "=" like any byte outside the alphabet.
  EXPECT_EQ(base64_decode_bytes("TW=Fu"), (std::vector<uint8_t>{'M', 'a', 'n'}));
  EXPECT_EQ(base64_decode_bytes("TWE="), (std::vector<uint8_t>{'M', 'a'}));
  // Three letters carry 18 bits: two bytes, with the last 2 bits dropped.
  EXPECT_EQ(base64_decode("YWJ"), "ab") << "a short last group gives its whole bytes";
  EXPECT_EQ(base64_decode("Y"), "") << "fewer than 8 bits are dropped";
  EXPECT_EQ(base64_decode("-_-_"), "") << "the URL-safe letters are not in the alphabet";
}

}  // namespace
}  // namespace quorvane
