#include "depict/rich_layout.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

RichCell rc(const std::string& t) {
  RichCell c;
  c.text = t;
  return c;
}

// Every character is as wide as its glyph size.
float unit_width(const RichCell&, float size) { return size; }

std::vector<RichCell> cells_of(const std::string& t) {
  std::vector<RichCell> out;
  for (const std::string& ch : split_utf8_chars(t)) out.push_back(rc(ch));
  return out;
}

TEST(RichLayout, EmptyTextHasOneLine) {
  RichLayout lay = layout_rich_cells({}, 10, unit_width, 1.5f);
  ASSERT_EQ(lay.lines.size(), 1u);
  EXPECT_FLOAT_EQ(lay.lines[0].height, 15);
  EXPECT_EQ(lay.width, 0);
  EXPECT_FLOAT_EQ(lay.height, 15);
  CaretBox c = lay.caret_position(0);
  EXPECT_EQ(c.x, 0);
  EXPECT_FLOAT_EQ(c.height, 15);
}

TEST(RichLayout, TrailingLineBreakAddsAnEmptyLine) {
  RichLayout lay = layout_rich_cells(cells_of("ab\n"), 10, unit_width, 1.0f);
  ASSERT_EQ(lay.lines.size(), 2u);
  EXPECT_EQ(lay.lines[0].first, 0);
  EXPECT_EQ(lay.lines[0].end, 3);
  EXPECT_EQ(lay.lines[1].first, 3);
  EXPECT_EQ(lay.lines[1].end, 3);
  EXPECT_FLOAT_EQ(lay.height, 20);
  EXPECT_FLOAT_EQ(lay.width, 20);
  EXPECT_EQ(lay.glyphs[2].width, 0);  // the break has no width
  // The caret after the final break stands on a line of its own, at x 0.
  EXPECT_EQ(lay.line_of(3), 1);
  CaretBox c = lay.caret_position(3);
  EXPECT_EQ(c.x, 0);
  EXPECT_FLOAT_EQ(c.top, 10);
  // The caret at the break itself is at the end of the first line.
  EXPECT_FLOAT_EQ(lay.caret_position(2).x, 20);
}

TEST(RichLayout, LargeCellSetsLineHeightAndCommonBaseline) {
  std::vector<RichCell> cells = cells_of("aB");
  cells[1].size = 2.0f;
  RichLayout lay = layout_rich_cells(cells, 10, unit_width, 1.0f);
  EXPECT_FLOAT_EQ(lay.lines[0].height, 20);
  EXPECT_FLOAT_EQ(lay.glyphs[0].y - lay.glyphs[1].y, 0.8f * (2 * 10 - 10));
  EXPECT_FLOAT_EQ(lay.glyphs[1].size, 20);
  EXPECT_FLOAT_EQ(lay.glyphs[1].x, 10);

  // Small text alone still gets a full-size line.
  std::vector<RichCell> small = cells_of("x");
  small[0].size = 0.5f;
  EXPECT_FLOAT_EQ(layout_rich_cells(small, 10, unit_width, 1.0f).lines[0].height, 10);
}

TEST(RichLayout, SubscriptMeasuredAtScriptSize) {
  std::vector<RichCell> cells = cells_of("H2");
  cells[1].script = -1;
  float measured = 0;
  auto measure = [&](const RichCell& c, float size) {
    if (c.text == "2") measured = size;
    return size;
  };
  RichLayout lay = layout_rich_cells(cells, 10, measure, 1.0f);
  EXPECT_FLOAT_EQ(lay.glyphs[1].size, 6.2f);
  EXPECT_FLOAT_EQ(measured, 6.2f);
  EXPECT_NEAR(lay.glyphs[1].y, 5.04f, 1e-5);
}

TEST(RichLayout, HitTest) {
  // Two lines: "abc\n" and "de", 10 px per character, lines 10 high.
  RichLayout lay = layout_rich_cells(cells_of("abc\nde"), 10, unit_width, 1.0f);
  EXPECT_EQ(lay.hit_test(-5, 5), 0);    // left of a line: its first index
  EXPECT_EQ(lay.hit_test(14, 5), 1);    // past the middle of a
  EXPECT_EQ(lay.hit_test(500, 5), 3);   // right of a non-last line: before its break
  EXPECT_EQ(lay.hit_test(5, -50), 1);   // above the text: first line
  EXPECT_EQ(lay.hit_test(12, 500), 5);  // below the last line: in the last line
  EXPECT_EQ(lay.hit_test(500, 15), 6);  // right of the last line: its end
}

TEST(RichLayout, MoveLineKeepsThePreferredColumn) {
  StyledEditState s;
  s.multiline = true;
  s.insert_text("abcd\nx\nabcd");
  RichLayout lay = layout_rich_cells(s.cells, 10, unit_width, 1.0f);
  s.set_caret(3, false);  // x 30 on the first line
  s.move_line(lay, 1, false);
  EXPECT_EQ(s.caret, 6);  // end of the short line
  EXPECT_FLOAT_EQ(s.preferred_x, 30);
  s.move_line(lay, 1, false);
  EXPECT_EQ(s.caret, 10);  // back at the first column's x 30
  s.move_line(lay, 1, true);
  EXPECT_EQ(s.caret, 11);  // down from the last line: the end
  EXPECT_EQ(s.anchor, 10);
  s.set_caret(2, false);
  s.move_line(lay, -1, false);
  EXPECT_EQ(s.caret, 0);  // up from the first line: the start
}

}  // namespace
}  // namespace quorvane
