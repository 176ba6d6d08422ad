/*
 * Checks the conversion between markup text and editor cells in both directions, along with what
 * an edit returns and how cells are shown. Markup goes in through load_markup and comes out
 * through cells_to_markup, and the tables compare only text and script, while separate checks
 * cover bold, italic and colour. The round trips compare cells rather than markup strings, since
 * the same cells can be spelled with or without braces.
 */
#include "depict/rich_markup_convert.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

RichCell rc(const std::string& t) {
  RichCell c;
  c.text = t;
  return c;
}

// A cell cut down to what the tables compare, so that a case can be written as a short list.
struct Cell {
  std::string text;
  int script;
};

std::vector<Cell> summary(const std::vector<RichCell>& cells) {
  std::vector<Cell> out;
  for (const RichCell& c : cells) out.push_back({c.text, c.script});
  return out;
}

// EXPECT_EQ on vectors of Cell needs this operator, and the stream operator makes a failure print
// as "2/-1". Both must stay in the namespace of Cell to be found by argument-dependent lookup.
bool operator==(const Cell& a, const Cell& b) { return a.text == b.text && a.script == b.script; }
std::ostream& operator<<(std::ostream& os, const Cell& c) {
  return os << c.text << "/" << c.script;
}

std::vector<RichCell> loaded(const std::string& markup) {
  StyledEditState s;
  s.load_markup(markup);
  return s.cells;
}

// Without braces a script runs on over letters, digits and a trailing sign, so "H_2O" lowers the O
// too. A marker with nothing usable after it, or with an unclosed brace, stays as plain text,
// while an empty pair of braces yields no cells.
TEST(RichMarkupConvert, LoadTable) {
  const std::vector<std::pair<const char*, std::vector<Cell>>> cases = {
      {"H_{2}O", {{"H", 0}, {"2", -1}, {"O", 0}}},
      {"H_2O", {{"H", 0}, {"2", -1}, {"O", -1}}},
      {"Ca^{2+}", {{"C", 0}, {"a", 0}, {"2", 1}, {"+", 1}}},
      {"Ca^2+", {{"C", 0}, {"a", 0}, {"2", 1}, {"+", 1}}},
      {"a^^b", {{"a", 0}, {"^", 0}, {"^", 0}, {"b", 0}}},
      {"a^{b", {{"a", 0}, {"^", 0}, {"{", 0}, {"b", 0}}},
      {"a^{}b", {{"a", 0}, {"b", 0}}},
      {"a^", {{"a", 0}, {"^", 0}}},
      {"a^ b", {{"a", 0}, {"^", 0}, {" ", 0}, {"b", 0}}},
      {"a\r\nb", {{"a", 0}, {"\n", 0}, {"b", 0}}},
      {"\xC3\xA9^2", {{"\xC3\xA9", 0}, {"2", 1}}},
  };
  for (const auto& [markup, cells] : cases) {
    SCOPED_TRACE(markup);
    EXPECT_EQ(summary(loaded(markup)), cells);
  }
}

TEST(RichMarkupConvert, LoadKeepsStylesAndResetsState) {
  StyledEditState s;
  // Leaves old text, an undo step and a caret away from 0, so that the checks below show the load
  // clearing them.
  s.insert_text("junk");
  s.set_caret(2, false);
  s.load_markup("\\b{H}\\cFF0000{_2}O");
  ASSERT_EQ(s.cells.size(), 3u);
  EXPECT_EQ(s.cells[0].bold, 1);
  EXPECT_EQ(s.cells[1].script, -1);
  EXPECT_EQ(s.cells[1].colour, 0x1FF0000);
  EXPECT_EQ(s.cells[2].bold, -1);
  EXPECT_EQ(s.caret, 0);
  EXPECT_EQ(s.anchor, 0);
  EXPECT_TRUE(s.undo_steps.empty());
  EXPECT_FALSE(s.has_pending);
  EXPECT_EQ(s.preferred_x, -1);
}

// The reverse of summary; every style other than the script stays unset.
std::vector<RichCell> make(const std::vector<Cell>& cs) {
  std::vector<RichCell> out;
  for (const Cell& c : cs) {
    RichCell r = rc(c.text);
    r.script = c.script;
    out.push_back(r);
  }
  return out;
}

// Braces are left out only where the reader would stop at the same place by itself. "H_{2}O" needs
// them to keep the O out of the subscript, but in "H_2" the text ends after the digit.
TEST(RichMarkupConvert, WriteTable) {
  const std::vector<std::pair<std::vector<Cell>, const char*>> cases = {
      {{{"H", 0}, {"2", -1}, {"O", 0}}, "H_{2}O"},
      {{{"H", 0}, {"2", -1}}, "H_2"},
      {{{"C", 0}, {"a", 0}, {"2", 1}, {"+", 1}}, "Ca^2+"},
      {{{"1", -1}, {"a", -1}, {"b", 0}}, "_{1a}b"},
      {{{"+", 1}, {"2", 1}}, "^{+2}"},  // a digit after a sign needs braces
      {{{"2", 1}, {"+", 0}}, "^{2}+"},  // a sign right after the run too
      {{{"x", 1}, {" ", 0}}, "^x "},
      {{{"\xC3\xA9", 1}}, "^{\xC3\xA9}"},           // multi-byte cells need braces
      {{{"a", 1}, {"\n", 1}, {"b", 1}}, "^a\n^b"},  // runs stop at breaks
      {{{"\n", 1}}, "\n"},
      {{{"^", 0}, {"2", 0}}, "^2"},  // typed literally
  };
  for (const auto& [cells, markup] : cases) {
    SCOPED_TRACE(markup);
    EXPECT_EQ(cells_to_markup(make(cells)), markup);
  }
}

TEST(RichMarkupConvert, RoundTripsStyledScripts) {
  const std::string markup = cells_to_markup(loaded("\\b{Ca}^{2+} \\i{x}_{1}"));
  EXPECT_EQ(summary(loaded(markup)), summary(loaded("\\b{Ca}^{2+} \\i{x}_{1}")));
  // The cells are C, a, 2, +, a space, x and 1, so index 5 is the italic x and 6 the subscript.
  std::vector<RichCell> back = loaded(markup);
  EXPECT_EQ(back[0].bold, 1);
  EXPECT_EQ(back[5].italic, 1);
  EXPECT_EQ(back[6].script, -1);

  // A scripted "}" is written in braces and reads back scripted only up to it.
  std::vector<RichCell> brace = make({{"a", 1}, {"}", 1}, {"b", 1}});
  EXPECT_EQ(cells_to_markup(brace), "^{a}b}");
  EXPECT_EQ(summary(loaded(cells_to_markup(brace))),
            (std::vector<Cell>{{"a", 1}, {"b", 0}, {"}", 0}}));
}

TEST(RichMarkupConvert, EditResultPrefersAChangedBuffer) {
  StyledEditState s;
  s.load_markup("\\b{CH}3");
  // A buffer equal to the plain text means nothing was typed, so the styled markup comes back, as
  // it does for a null buffer. "CH" differs, so it is returned as it is and the bold is lost.
  EXPECT_EQ(edit_result_markup(s, "CH3"), "\\b{CH}3");
  EXPECT_EQ(edit_result_markup(s, nullptr), "\\b{CH}3");
  EXPECT_EQ(edit_result_markup(s, "CH"), "CH");
}

TEST(RichMarkupConvert, DisplayCellsShowChemistryWithoutChangingTheText) {
  StyledEditState s;
  s.load_markup("CH3 tBu\nNH4+");
  std::vector<RichCell> d = s.display_cells();
  // Display cells match the stored ones one to one, which lets the same index be used in both.
  ASSERT_EQ(d.size(), s.cells.size());
  EXPECT_EQ(d[2].script, -1);
  EXPECT_EQ(s.cells[2].script, 0);
  EXPECT_EQ(d[4].text, "t");
  EXPECT_EQ(d[4].script, 1);
  EXPECT_EQ(d[4].italic, 1);
  EXPECT_EQ(d[7].script, 0);  // the break is copied unchanged
  EXPECT_EQ(d[10].script, -1);
  EXPECT_EQ(d[11].script, 1);

  // Scripted cells split the runs and stay as they are; an explicit upright stays.
  s.load_markup("CH_{3}2\\I{t}Bu");
  d = s.display_cells();
  // The cells are C, H, 3, 2, t, B and u. The t was marked upright, so it is raised like the one
  // above but not made italic.
  EXPECT_EQ(d[2].script, -1);
  EXPECT_EQ(d[3].script, 0);  // "2" starts a new run: leading count
  EXPECT_EQ(d[4].italic, 0);
  EXPECT_EQ(d[4].script, 1);
}

}  // namespace
}  // namespace quorvane
