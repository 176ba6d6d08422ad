/*
 * Pins the text the JSON writers produce, by comparing numbers, colours, boxes, arrays and strings
 * with exact literals. Malformed UTF-8 gets its own table, where each output is also scanned for
 * invalid bytes. The last test needs no expected literals: it writes strings through json_string,
 * lets Python parse them and compares the bytes that come back.
 */
#include "bridge/live_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace {

using namespace quorvane::live;
namespace test = quorvane::test;

TEST(LiveJson, NumbersHaveAtMostTwoDecimalsAndNoNegativeZero) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {12.5, "12.5"}, {3.0, "3"}, {0.004, "0"}, {-0.004, "0"}, {-1.25, "-1.25"}, {1.999, "2"},
      {297, "297"}, {2400.0 / 297, "8.08"}, {-0.0, "0"}, {1e20, "100000000000000000000"},
      {std::numeric_limits<double>::infinity(), "null"}, {-std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(json_number(c.value), c.text) << c.value;
}

TEST(LiveJson, PiecesOfReplies) {
  EXPECT_EQ(colour_json(0x1F5FBF), "\"#1F5FBF\"");
  // The top byte is dropped: 0xFF1F5FBF gives the same six digits as 0x1F5FBF.
  EXPECT_EQ(colour_json(0xFF1F5FBFu), "\"#1F5FBF\"");
  EXPECT_EQ(colour_json(0), "\"#000000\"");
  // The fifth value, true, leaves no trace in the array, and 3.333 is rounded to 3.33.
  EXPECT_EQ(box_json({1.5f, -2, 3.333f, 4, true}), "[1.5,-2,3.33,4]");
  EXPECT_EQ(json_array({}), "[]");
  EXPECT_EQ(json_array({"1", "\"a\"", "{}"}), "[1,\"a\",{}]");
  EXPECT_EQ(json_string("\b\f\x1f\x7f/"), "\"\\u0008\\u000c\\u001f\x7f/\"");
  EXPECT_EQ(json_string("a\tb\nc\rd\"e\\f"), "\"a\\tb\\nc\\rd\\\"e\\\\f\"");
}

// Bytes that begin no UTF-8 character are written as U+FFFD, one each; every
// well-formed character stays as it is.
TEST(LiveJson, StringsAreValidUtf8WhateverTheyQuote) {
  const struct {
    const char* text;
    const char* json;
  } cases[] = {
      {"a\xFF" "b", "\"a\\ufffdb\""},                           // no UTF-8 byte at all
      {"\xC3", "\"\\ufffd\""},                                // cut short
      {"\xC0\xAF", "\"\\ufffd\\ufffd\""},                     // overlong '/'
      {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},           // a surrogate
      {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past U+10FFFF
      {"\xC3\xA9\xE2\x80\x94\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x80\x94\xF0\x9F\x98\x80\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json_string(c.text), c.json) << c.text;
    EXPECT_EQ(first_invalid_utf8(json_string(c.text)), std::string_view::npos) << c.text;
  }
  // The result is a byte offset, not a character count: a, b and the two bytes of é fill 0 to 3,
  // so \xFF is at 4.
  EXPECT_EQ(first_invalid_utf8("ab\xC3\xA9\xFF"), 4u);
  EXPECT_EQ(first_invalid_utf8("\xC3\xA9"), std::string_view::npos);
}

// Every ASCII byte and a dash of three UTF-8 bytes, each written alone, must come
// back from Python's json as the same text.
TEST(LiveJson, StringsReadBackByPythonJson) {
  QV_NEED_ORACLE(test::have_program("/usr/bin/python3"), "python3");
  std::vector<std::string> texts;
  for (int b = 0; b < 0x80; ++b) texts.push_back(std::string(1, char(b)) + "x");
  texts.push_back("\xE2\x80\x94");
  texts.push_back("the editor is busy \xE2\x80\x94 try again");
  std::string lines;
  // One string per line works only because json_string escapes line feeds, which are among the
  // texts.
  for (const std::string& t : texts) lines += json_string(t) + "\n";
  test::ScratchFolder folder;
  const std::string path = folder.write("strings.txt", lines);
  // Python splits at \n alone and prints hex, so control characters in a text cannot break the
  // one-line-per-text pairing read below.
  const test::CommandResult r = test::run_python(
      "import json, sys\n"
      "for line in open(sys.argv[1], encoding='utf-8', newline='\\n'):\n"
      "    print(json.loads(line[:-1]).encode('utf-8').hex())\n",
      "'" + path + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream out(r.output);
  for (const std::string& t : texts) {
    std::string hex;
    ASSERT_TRUE(std::getline(out, hex));
    std::string expected;
    char buf[3];
    // Unsigned, since a negative char would widen to ffffffe2 for \xE2 and be cut to "ff" in buf.
    for (unsigned char c : t) {
      std::snprintf(buf, sizeof buf, "%02x", c);
      expected += buf;
    }
    EXPECT_EQ(hex, expected) << json_string(t);
  }
}

}  // namespace
