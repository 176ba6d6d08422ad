/*
 * Drives StyledEditState through its public calls and fields, with no layout or painter involved.
 * Most tests fill a state, place the caret and anchor, edit, and then check the cells, the text
 * and the number of undo steps. Positions are indices between cells, from 0 to the cell count, and
 * a caret that differs from the anchor makes a selection. The order of calls matters: moving the
 * caret drops a pending style and ends the run of typing that shares one undo step.
 */
#include "depict/rich_edit.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

RichCell rc(const std::string& t) {
  RichCell c;
  c.text = t;
  return c;
}

// Explicit colours carry one bit above the 24-bit RGB value, so red is 0x1FF0000 and even black
// would differ from zero.
constexpr int32_t kRed = 0x1000000 | 0xFF0000;
constexpr int32_t kBlue = 0x1000000 | 0x0000FF;

// Leaves the caret after the text. The history and the last edit kind are cleared so that the
// setup is not counted as a step and the test's first edit can't merge with it.
StyledEditState with_text(const std::string& t, bool multiline = true) {
  StyledEditState s;
  s.multiline = multiline;
  s.insert_text(t);
  s.undo_steps.clear();
  s.last_edit_kind = 0;
  return s;
}

TEST(RichEdit, EmptyStateTypesDefaultCells) {
  StyledEditState s;
  EXPECT_EQ(s.current_style(), RichSpan{});
  s.insert_text("ab");
  ASSERT_EQ(s.cells.size(), 2u);
  // Style flags have three states: -1 is not set, 0 is explicitly off and 1 is on.
  EXPECT_EQ(s.cells[0].bold, -1);
  EXPECT_EQ(s.cells[0].script, 0);
  EXPECT_EQ(s.caret, 2);
  EXPECT_EQ(s.anchor, 2);
}

// A carriage return and line feed together give one "\n" cell. In the second input the literal is
// closed after \x80 because a hex escape would otherwise take the following "a" as another digit.
TEST(RichEdit, SplitUtf8AndCharacterClasses) {
  EXPECT_EQ(split_utf8_chars("a\xC3\xA9\r\n\xE2\x82\x82"),
            (std::vector<std::string>{"a", "\xC3\xA9", "\n", "\xE2\x82\x82"}));
  // A stray continuation byte stands alone; a cut character keeps what is there.
  EXPECT_EQ(split_utf8_chars("\x80"
                             "a\xE2\x82"),
            (std::vector<std::string>{"\x80", "a", "\xE2\x82"}));
  // Blanks are class 0, word characters 1, other characters 2 and line breaks 3. A non-ASCII
  // letter counts as a word character, and an empty cell falls into class 2.
  auto cls = [](const char* t) { return rc(t).char_class(); };
  EXPECT_EQ(cls("\n"), 3);
  EXPECT_EQ(cls(" "), 0);
  EXPECT_EQ(cls("\t"), 0);
  EXPECT_EQ(cls("x"), 1);
  EXPECT_EQ(cls("7"), 1);
  EXPECT_EQ(cls("\xC3\xA9"), 1);
  EXPECT_EQ(cls("."), 2);
  EXPECT_EQ(cls(""), 2);
}

TEST(RichEdit, TypingOverStyledSelectionKeepsItsStyleUntilTheCaretMoves) {
  StyledEditState s = with_text("xy");
  s.select_all();
  s.toggle_bold();
  s.set_colour(kRed);
  s.select_all();
  // This replaces both cells, so no styled neighbour is left to copy from. The style must survive
  // as pending for "b" to be bold and red as well.
  s.insert_text("a");
  s.insert_text("b");
  ASSERT_EQ(s.cells.size(), 2u);
  for (const RichCell& c : s.cells) {
    EXPECT_EQ(c.bold, 1);
    EXPECT_EQ(c.colour, kRed);
  }
  EXPECT_TRUE(s.has_pending);
  s.move_caret(-1, 0, false);  // an arrow key ends the pending style
  EXPECT_FALSE(s.has_pending);
  // Typing over a selection plus what follows is one undo step.
  ASSERT_TRUE(s.undo());
  EXPECT_EQ(s.text(), "xy");
}

TEST(RichEdit, ToggleBoldWithNothingSelectedIsPending) {
  StyledEditState s = with_text("a");
  s.select_all();
  s.toggle_bold();
  s.set_caret(1, false);
  // Counted after the selection was made bold, since that change has a step of its own.
  size_t steps = s.undo_steps.size();
  s.toggle_bold();  // the cell before is bold: pending "explicitly not bold"
  EXPECT_TRUE(s.has_pending);
  EXPECT_EQ(s.pending_bold, 0);
  EXPECT_EQ(s.undo_steps.size(), steps);  // no step until something is typed
  // The pending value wins over the bold cell before the caret.
  EXPECT_EQ(s.current_style().bold, 0);
  s.insert_text("b");
  EXPECT_EQ(s.cells[1].bold, 0);
  EXPECT_EQ(s.undo_steps.size(), steps + 1);
}

TEST(RichEdit, ToggleScriptOverMixedSelectionAndLineBreaks) {
  StyledEditState s = with_text("ab\ncd");
  s.set_caret(1, false);
  s.set_caret(2, true);
  s.toggle_script(1);  // b superscript
  s.select_all();
  s.toggle_script(1);  // mixed: all superscript
  // Breaks keep script 0 and must be ignored when deciding whether everything is already
  // superscript. If they counted, the next toggle would find a mixed selection again and never
  // switch back to normal.
  for (const RichCell& c : s.cells) EXPECT_EQ(c.script, c.is_line_break() ? 0 : 1) << c.text;
  EXPECT_EQ(s.current_script(), 1);
  s.toggle_script(1);  // all already: back to normal
  for (const RichCell& c : s.cells) EXPECT_EQ(c.script, 0);
}

TEST(RichEdit, PendingSubscriptAfterLineBreak) {
  StyledEditState s = with_text("a\n");
  s.select_all();
  s.toggle_script(1);
  s.set_caret(2, false);
  // The cell before is a line break: its script does not count, so -1 is pending.
  s.toggle_script(-1);
  EXPECT_TRUE(s.has_pending);
  EXPECT_EQ(s.pending_script, -1);
  s.insert_text("2");
  EXPECT_EQ(s.cells.back().script, -1);
}

TEST(RichEdit, TypedTextAfterLineBreakTakesScriptZero) {
  StyledEditState s;
  s.multiline = true;
  // The cells are set directly because toggle_script leaves breaks at 0. Text typed after the
  // break copies its bold but not its script.
  s.cells = {rc("a"), rc("\n")};
  s.cells[0].script = 1;
  s.cells[1].script = 1;  // a loaded break may carry a script
  s.cells[1].bold = 1;
  s.set_caret(2, false);
  s.insert_text("x");
  EXPECT_EQ(s.cells[2].script, 0);
  EXPECT_EQ(s.cells[2].bold, 1);
}

TEST(RichEdit, UndoCoalescesTypingAndDeleting) {
  StyledEditState s;
  s.insert_text("a");
  s.insert_text("b");
  s.insert_text("c");
  EXPECT_EQ(s.undo_steps.size(), 1u);

  StyledEditState t;
  for (const char* c : {"a", "b", "c"}) t.insert_text(c);
  // Only neighbouring edits of the same kind merge: typing "abc", the two deletions and typing "d"
  // make three steps. Undoing twice therefore goes from "ad" to "a" to "abc".
  t.backspace(false);
  t.backspace(false);
  t.insert_text("d");
  EXPECT_EQ(t.undo_steps.size(), 3u);
  EXPECT_EQ(t.text(), "ad");
  ASSERT_TRUE(t.undo());
  EXPECT_EQ(t.text(), "a");
  ASSERT_TRUE(t.undo());
  EXPECT_EQ(t.text(), "abc");
  ASSERT_TRUE(t.redo());
  EXPECT_EQ(t.text(), "a");

  StyledEditState u;
  u.insert_text("a");
  // The two moves bring the caret back to where it was, yet they still end the typing run, so "b"
  // gets its own step.
  u.move_caret(-1, 0, false);
  u.move_caret(1, 0, false);
  u.insert_text("b");
  EXPECT_EQ(u.undo_steps.size(), 2u);
}

TEST(RichEdit, HistoryKeepsTheLatest200Steps) {
  StyledEditState s;
  // One insertion more than the history holds, so the oldest step is dropped.
  for (int i = 0; i < 201; ++i) {
    s.insert_text(std::string(1, static_cast<char>('a' + i % 26)));
    s.last_edit_kind = 0;  // each insertion its own step
  }
  ASSERT_EQ(s.undo_steps.size(), 200u);
  int undone = 0;
  while (s.undo()) ++undone;
  EXPECT_EQ(undone, 200);
  // The state before the first step is gone; we are back after the first step.
  EXPECT_EQ(s.text(), "a");
  EXPECT_FALSE(s.undo());
  EXPECT_EQ(s.redo_steps.size(), 200u);
}

TEST(RichEdit, UndoAndRedoOnEmptyHistoryChangeNothing) {
  StyledEditState s = with_text("ab");
  EXPECT_FALSE(s.undo());
  EXPECT_FALSE(s.redo());
  EXPECT_EQ(s.text(), "ab");
}

TEST(RichEdit, SingleLineDropsLineBreaks) {
  StyledEditState s;
  s.multiline = false;
  s.insert_text("a\nb");
  EXPECT_EQ(s.text(), "ab");
  RichCell br = rc("\n");
  // Once the break is removed the insertion is empty, and the one step counted below belongs to
  // the earlier "a\nb".
  s.insert_cells({br}, true);
  EXPECT_EQ(s.text(), "ab");
  EXPECT_EQ(s.undo_steps.size(), 1u);  // nothing left to insert: no step
}

TEST(RichEdit, BackspaceAndDeleteAtTheEndsDoNothing) {
  StyledEditState s = with_text("ab");
  s.set_caret(0, false);
  s.backspace(false);
  s.set_caret(2, false);
  s.delete_forward(false);
  EXPECT_EQ(s.text(), "ab");
  EXPECT_TRUE(s.undo_steps.empty());
  // The caret is still at 2, so deleting by word removes all of "ab".
  s.backspace(true);
  EXPECT_EQ(s.text(), "");
}

TEST(RichEdit, WordBoundaries) {
  // Moving right skips the word and the blanks after it, from 0 to 4. Moving left skips blanks
  // first and then the word, from 4 to 0.
  StyledEditState s = with_text("ab  cd");
  EXPECT_EQ(s.word_left(6), 4);
  EXPECT_EQ(s.word_right(0), 4);
  EXPECT_EQ(s.word_left(4), 0);
  EXPECT_EQ(s.word_right(6), 6);

  StyledEditState t = with_text("a  \n\nb");
  EXPECT_EQ(t.word_right(1), 3);  // spaces stop at the line break
  EXPECT_EQ(t.word_left(5), 3);   // a run of breaks is one word
  t.set_caret(5, false);
  // Removes cells 3 and 4, the two breaks, and leaves the spaces before them.
  t.backspace(true);
  EXPECT_EQ(t.text(), "a  b");

  StyledEditState u = with_text("a.,b");
  EXPECT_EQ(u.word_right(1), 3);  // punctuation is a word of its own
}

TEST(RichEdit, SelectionHelpers) {
  StyledEditState s = with_text("one two\nthree");
  s.select_word(7 + 6);  // at the end: the last cell's word
  EXPECT_EQ(s.anchor, 8);
  EXPECT_EQ(s.caret, 13);
  s.select_word(5);
  EXPECT_EQ(s.selected_text(), "two");
  s.select_line(2);
  EXPECT_EQ(s.selected_text(), "one two");  // without its line break
  s.select_line(10);
  EXPECT_EQ(s.selected_text(), "three");

  StyledEditState one = with_text("word");
  one.select_word(one.caret);
  EXPECT_EQ(one.selected_text(), "word");

  StyledEditState none;
  none.select_word(0);
  EXPECT_EQ(none.caret, 0);
}

// The first argument gives the direction. In the second, 0 moves by one cell, 2 to the edge of the
// line and 3 to the edge of the text.
TEST(RichEdit, CaretMovesByUnit) {
  StyledEditState s = with_text("ab cd\nef");
  s.set_caret(1, false);
  s.move_caret(1, 2, false);
  EXPECT_EQ(s.caret, 5);  // before the line break
  s.move_caret(1, 0, false);
  s.move_caret(1, 0, false);
  // The two single steps went from 5 over the break to 7, so the start of this line is 6.
  s.move_caret(-1, 2, false);
  EXPECT_EQ(s.caret, 6);  // just after the break
  s.move_caret(1, 3, true);
  EXPECT_EQ(s.caret, 8);
  EXPECT_EQ(s.anchor, 6);
  s.move_caret(-1, 0, false);  // collapses the selection to its start
  EXPECT_EQ(s.caret, 6);
  EXPECT_EQ(s.anchor, 6);
  s.move_caret(-1, 3, false);
  EXPECT_EQ(s.caret, 0);
  s.move_caret(-1, 0, false);
  EXPECT_EQ(s.caret, 0);  // clamped
  s.set_caret(-5, false);
  EXPECT_EQ(s.caret, 0);
  s.set_caret(99, false);
  EXPECT_EQ(s.caret, 8);
}

TEST(RichEdit, InsertCellsTakesOrKeepsTheSurroundingStyle) {
  StyledEditState s = with_text("xy");
  s.select_all();
  s.set_colour(kBlue);
  s.set_size(1.5f);
  s.set_caret(2, false);
  RichCell b = rc("B");
  b.bold = 1;
  b.colour = kRed;
  b.size = 0.5f;
  b.script = 1;

  // Working on copies lets both insertions start from the same blue, enlarged text. With false, a
  // cell keeps its bold and script but takes the colour and size around it; with true it keeps its
  // own.
  StyledEditState t = s;
  t.insert_cells({b}, false);
  EXPECT_EQ(t.cells[2].bold, 1);
  EXPECT_EQ(t.cells[2].script, 1);
  EXPECT_EQ(t.cells[2].colour, kBlue);
  EXPECT_FLOAT_EQ(t.cells[2].size, 1.5f);

  t = s;
  t.insert_cells({b}, true);
  EXPECT_EQ(t.cells[2].colour, kRed);
  EXPECT_FLOAT_EQ(t.cells[2].size, 0.5f);
  EXPECT_FALSE(t.has_pending);
}

TEST(RichEdit, ApplyOverSelectionRecordsUndoAndKeepsPending) {
  StyledEditState s = with_text("abc");
  s.set_caret(0, false);
  s.set_caret(2, true);
  // The selected cells end up italic although the argument is false. The selection stays in place,
  // so the family change and the deletion below act on the same two cells.
  s.apply_italic(false);
  EXPECT_EQ(s.cells[0].italic, 1);
  EXPECT_EQ(s.cells[1].italic, 1);
  EXPECT_EQ(s.cells[2].italic, -1);
  EXPECT_FALSE(s.has_pending);
  EXPECT_EQ(s.undo_steps.size(), 1u);
  s.set_family("DejaVu Sans");
  EXPECT_EQ(s.current_style().family, "DejaVu Sans");
  s.delete_selection();
  EXPECT_EQ(s.text(), "c");
  s.delete_selection();  // nothing selected: nothing happens
  // Italic, family and the first deletion make one step each.
  EXPECT_EQ(s.undo_steps.size(), 3u);
}

}  // namespace
}  // namespace quorvane
