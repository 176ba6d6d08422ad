#include "depict/rich_markup.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

RichSpan bold_span(int b) {
  RichSpan s;
  s.bold = b;
  return s;
}

std::vector<RichRun> parse(const std::string& m) {
  std::vector<RichRun> runs;
  parse_markup_runs(m, RichSpan{}, runs);
  return runs;
}

TEST(RichMarkup, ReadsNestedCodes) {
  auto runs = parse("\\b{a\\i{b}c}");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[0].style.bold, 1);
  EXPECT_EQ(runs[0].style.italic, -1);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].style.bold, 1);
  EXPECT_EQ(runs[1].style.italic, 1);
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_EQ(runs[2].style.bold, 1);
  EXPECT_EQ(runs[2].style.italic, -1);

  runs = parse("\\z{50}{\\z{50}{x}}");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FLOAT_EQ(runs[0].style.size, 0.25f);

  runs = parse("\\cff0000{red}green");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].style.colour, 0x1000000 | 0xFF0000);
  EXPECT_EQ(runs[1].text, "green");
  EXPECT_EQ(runs[1].style, RichSpan{});

  runs = parse("\\f{Arial}{x}");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].style.family, "Arial");

  runs = parse("\\B{\\I{x}}");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].style.bold, 0);
  EXPECT_EQ(runs[0].style.italic, 0);
}

// Groups are read in one pass over the text: a hundred thousand nested groups
// (read one inside the other they copied every inner text again and ran out of
// stack), and a million left open (each looked for its end to the end of the
// text: hours of work).
TEST(RichMarkup, DeepAndUnclosedGroupsReadInOnePass) {
  const size_t deep = 100000;
  std::string nested;
  for (size_t i = 0; i < deep; ++i) nested += i % 2 ? "\\i{" : "\\b{";
  nested += "W" + std::string(deep, '}') + "x";
  std::vector<RichRun> runs = parse(nested);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "W");
  EXPECT_EQ(runs[0].style.bold, 1);
  EXPECT_EQ(runs[0].style.italic, 1);
  EXPECT_EQ(runs[1].text, "x");
  EXPECT_EQ(runs[1].style, RichSpan{});

  std::string open;
  for (size_t i = 0; i < 1000000; ++i) open += "\\b{";
  open += "\\i{W}";
  runs = parse(open);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, open.substr(0, open.size() - 5));  // every open code stays literal
  EXPECT_EQ(runs[1].text, "W");
  EXPECT_EQ(runs[1].style.italic, 1);
  EXPECT_EQ(strip_rich_markup(open).size(), open.size() - 4);
}

TEST(RichMarkup, InvalidCodesStayLiteral) {
  for (const char* m : {"\\z{5}{x}", "\\z{1001}{x}", "\\c12345{x}", "\\f{}{x}", "\\b x", "\\b{x",
                        "{x}", "\\q{x}", "\\z{1a}{x}", "ab\\", "\\z{99999999999999999999}{x}"}) {
    SCOPED_TRACE(m);
    auto runs = parse(m);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, m);
    EXPECT_EQ(runs[0].style, RichSpan{});
  }
  auto runs = parse("a\\\\b");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "a\\b");
}

// A group ends at its matching brace: nested pairs are counted and a brace after a
// backslash is not; a group whose brace is never matched is literal text.
TEST(RichMarkup, AGroupEndsAtItsMatchingBrace) {
  const struct {
    const char* markup;
    const char* bold_text;  // the one run's text
    bool bold;
  } cases[] = {{"\\b{a{b}c}", "a{b}c", true}, {"\\b{a\\}b}", "a\\}b", true}, {"\\b{a{b}", "\\b{a{b}", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    const auto runs = parse(c.markup);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, c.bold_text);
    EXPECT_EQ(runs[0].style.bold, c.bold ? 1 : -1);
  }
}

TEST(RichMarkup, WritesRunsInFixedOrder) {
  RichSpan s;
  s.bold = 1;
  s.colour = 0x1000000 | 0x0000FF;
  s.family = "Arial";
  s.size = 1.5f;
  EXPECT_EQ(write_markup_run("x", s), "\\b{\\c0000FF{\\f{Arial}{\\z{150}{x}}}}");
  EXPECT_EQ(write_markup_run("a\\b", RichSpan{}), "a\\\\b");
  RichSpan t;
  t.italic = 0;
  t.size = 0.62f;
  EXPECT_EQ(write_markup_run("x", t), "\\I{\\z{62}{x}}");
  EXPECT_EQ(write_markup_run("", s), "");
}

TEST(RichMarkup, RoundTripsThroughWriterAndReader) {
  std::string plain = "ab\\c}d";
  std::vector<RichSpan> spans(plain.size());
  spans[1].bold = 1;
  spans[2].colour = 0x1ABCDEF;
  spans[3].family = "Liberation Serif";
  spans[5].size = 2.0f;
  std::string markup = write_rich_markup(plain, spans);
  std::string p2;
  std::vector<RichSpan> s2;
  split_rich_text(markup, p2, s2);
  // A "}" inside a styled run would end its group: "}" is written unchanged and
  // only an unstyled one survives.
  EXPECT_EQ(p2, plain);
  EXPECT_EQ(s2, spans);

  // Balanced braces inside a run read back as written; a lone "}" ends the group.
  RichSpan b = bold_span(1);
  std::string m = write_markup_run("{x}", b);
  split_rich_text(m, p2, s2);
  EXPECT_EQ(p2, "{x}");
  EXPECT_EQ(s2, std::vector<RichSpan>(3, b));
  split_rich_text(write_markup_run("x}y", b), p2, s2);
  EXPECT_EQ(p2, "xy}");
  EXPECT_EQ(s2[0], b);
  EXPECT_EQ(s2[1], RichSpan{});
}

TEST(RichMarkup, WriterDefaultsAndOutOfRangeSizes) {
  EXPECT_EQ(write_rich_markup("a\\b", {}), "a\\\\b");
  EXPECT_EQ(write_rich_markup("", {}), "");
  // Spans shorter than the text: the rest is unstyled.
  EXPECT_EQ(write_rich_markup("ab", {bold_span(1)}), "\\b{a}b");

  RichSpan tiny;
  tiny.size = 0.05f;
  std::string m = write_markup_run("x", tiny);
  EXPECT_EQ(m, "\\z{5}{x}");
  EXPECT_EQ(strip_rich_markup(m), m);  // reads back as literal text
}

TEST(RichMarkup, SplitGivesOneSpanPerByte) {
  std::string plain;
  std::vector<RichSpan> spans;
  split_rich_text("\\b{\xC3\xA9}x", plain, spans);
  EXPECT_EQ(plain, "\xC3\xA9x");
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0], spans[1]);
  EXPECT_EQ(spans[0].bold, 1);
  EXPECT_EQ(spans[2].bold, -1);
  split_rich_text("\\b{ab}", plain, spans);
  ASSERT_EQ(plain.size(), 2u);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(plain[1], 'b');
  EXPECT_EQ(spans[1].bold, 1);
}

TEST(RichMarkup, TextExtentCountsCharactersAndLines) {
  auto e = text_extent_chars("");
  EXPECT_EQ(e.longest_line, 0);
  EXPECT_EQ(e.lines, 1);
  e = text_extent_chars("ab\ncde");
  EXPECT_EQ(e.longest_line, 3);
  EXPECT_EQ(e.lines, 2);
  e = text_extent_chars("\\b{\xC3\xA9}\n");
  EXPECT_EQ(e.longest_line, 1);
  EXPECT_EQ(e.lines, 2);
}

}  // namespace
}  // namespace quorvane
