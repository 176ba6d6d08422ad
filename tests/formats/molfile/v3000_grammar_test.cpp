// The V3000 line grammar: continued lines, tokens, attributes, lists, numbers.
#include "formats/molfile/v3000_grammar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "formats/molfile/molfile_v3000_writer.h"

namespace quorvane {
namespace {

// Gives the output of write_v30_line as separate lines without their line ends, so that prefix,
// length and continuation mark can be checked line by line.
std::vector<std::string> written_lines(const std::string& text) {
  std::ostringstream out;
  write_v30_line(out, text);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Undoes the continuation: it drops the 7 characters of "M  V30 " and one "-" at the end, then
// joins the rest. A line shorter than 7 characters would make substr throw. The text itself must
// not end in "-", since that would be taken off as well.
std::string rejoined(const std::vector<std::string>& lines) {
  std::string s;
  for (std::string l : lines) {
    l = l.substr(7);
    if (!l.empty() && l.back() == '-') l.pop_back();
    s += l;
  }
  return s;
}

TEST(V3000Grammar, LongTextsAreContinuedWithinEightyColumns) {
  // Each word carries the offset at which it starts ("ab0 ab4 ab8 ab12"), so a piece lost or
  // repeated at a cut shows in the joined text.
  std::string with_blanks;
  while (with_blanks.size() < 150) with_blanks += "ab" + std::to_string(with_blanks.size()) + " ";
  with_blanks.resize(150);
  struct Case {
    std::string text;
    size_t lines;
  } cases[] = {
      {std::string(73, 'x'), 1},
      {std::string(74, 'x'), 2},
      {std::string(150, 'y'), 3},
      {with_blanks, 3},
  };
  // The prefix takes 7 of the 80 columns, so 73 characters still fit on one line. With 74 the
  // first line holds 72 and a "-", and the other 2 go to a second line; 150 makes 72, 72 and 6.
  for (const Case& c : cases) {
    const std::vector<std::string> lines = written_lines(c.text);
    ASSERT_EQ(lines.size(), c.lines) << c.text;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), 80u);
      EXPECT_EQ(lines[i].rfind("M  V30 ", 0), 0u);
      EXPECT_EQ(lines[i].back() == '-', i + 1 < lines.size()) << lines[i];
    }
    EXPECT_EQ(rejoined(lines), c.text);
  }
  // Without blanks the cuts fall after 72 and 144 characters.
  EXPECT_EQ(written_lines(std::string(150, 'y'))[0].size(), 7u + 72u + 1u);
  // With blanks every continued line ends in a blank before its "-".
  for (const std::string& l : written_lines(with_blanks)) {
    if (l.back() == '-') {
      EXPECT_EQ(l[l.size() - 2], ' ');
    }
  }
}

TEST(V3000Grammar, TokensKeepListsAndDropQuotes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(split_v30_tokens("1 C 0 0 0 0 RGROUPS=(2 1 3) CHG=1"),
            (V{"1", "C", "0", "0", "0", "0", "RGROUPS=(2 1 3)", "CHG=1"}));
  EXPECT_EQ(split_v30_tokens("3 \"NOT [N,O]\" 1.5\t2"), (V{"3", "NOT [N,O]", "1.5", "2"}));
  EXPECT_EQ(split_v30_tokens(" \t  "), V{});
  // A quoted attribute value keeps its blanks, and "" stands for one quote.
  EXPECT_EQ(split_v30_tokens("1 SUP 1 LABEL=\"a \"\"b\"\" c\" X=1"), (V{"1", "SUP", "1", "LABEL=a \"b\" c", "X=1"}));
  const V t = split_v30_tokens("1 C CHG=-2 MASS=13");
  EXPECT_EQ(v30_attribute(t, "CHG"), "-2");
  EXPECT_EQ(v30_attribute(t, "MASS"), "13");
  EXPECT_EQ(v30_attribute(t, "RAD"), "");
  // "C" is a bare token here and also the first letter of "CHG=-2". Neither counts: an attribute
  // needs its whole name followed by "=".
  EXPECT_EQ(v30_attribute(t, "C"), "");
}

TEST(V3000Grammar, QuotedValuesReadBackUnchanged) {
  // The labels include the characters the grammar uses itself: the blank and the tab that part
  // tokens, the quote, and the "-" that continues a line.
  for (const std::string label : {"Ph", "a b", "say \"hi\"", "n-", "-", "tab\there"}) {
    const std::string written = v3000_quoted_value(label);
    const std::vector<std::string> t = split_v30_tokens("1 SUP 1 LABEL=" + written);
    EXPECT_EQ(v30_attribute(t, "LABEL"), label) << written;
    // A value ending in "-" would be taken for a continued line.
    EXPECT_NE(written.back(), '-');
  }
}

TEST(V3000Grammar, IntegerLists) {
  using V = std::vector<int>;
  // The first number is the count of those that follow and is not part of the result. A count that
  // is too large gives the numbers present, while a list without its closing bracket gives none.
  EXPECT_EQ(parse_v30_int_list("(3 1 2 3)"), (V{1, 2, 3}));
  EXPECT_EQ(parse_v30_int_list("(5 1 2)"), (V{1, 2}));
  EXPECT_EQ(parse_v30_int_list("(3 1 2 3"), V{});
  EXPECT_EQ(parse_v30_int_list("()"), V{});
  // The word "x" is no number, and the 5 after it is not taken either.
  EXPECT_EQ(parse_v30_int_list("(2 4 x 5)"), V{4});
  // The value does not fit an int; it is left out rather than cut down to some other number.
  EXPECT_EQ(parse_v30_int_list("(1 99999999999)"), V{});
}

TEST(V3000Grammar, Numbers) {
  // Numbers are rounded to four decimals and lose their trailing zeros, but keep one digit after
  // the point. A small negative value keeps its sign as "-0.0", and NaN and infinity are written
  // as "0.0".
  const std::pair<double, const char*> cases[] = {
      {1.5, "1.5"},      {2.0, "2.0"},   {1234.56789, "1234.5679"},
      {-0.00001, "-0.0"}, {0.0, "0.0"},   {std::numeric_limits<double>::quiet_NaN(), "0.0"},
      {-12.25, "-12.25"}, {std::numeric_limits<double>::infinity(), "0.0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(format_v30_number(value), text) << value;
  EXPECT_EQ(trim_field(" \t a b\r "), "a b");
  EXPECT_EQ(trim_field(" \t\r"), "");
}

}  // namespace
}  // namespace quorvane
