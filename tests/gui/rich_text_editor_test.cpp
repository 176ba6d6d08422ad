/*
 * Feeds keys, text and mouse events to styled_text_editor through an ImGui harness and checks the
 * edit state, the output buffer and the clipboard. Input is queued on the harness and takes effect
 * in the next run(), so the tests queue, run, then check. run() also records where the text box
 * starts, and the mouse helpers compute their positions from that. The editor's services and
 * clipboard memory are shared by all tests, so the fixture resets them.
 */
#include "gui/canvas/rich_text_editor.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>

#include "depict/html_format.h"
#include "depict/rich_markup_convert.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"

namespace {

using quorvane::RichCell;
using quorvane::markup_for_pasted_text;
using quorvane::rich_clipboard_memory;
using quorvane::RichClipboardMemory;

// A cell with text and default style, so that a test sets just the fields it is about.
RichCell rc(const std::string& t) {
  RichCell c;
  c.text = t;
  return c;
}
using quorvane::imgui_compat::Key;
using qvtest::Mods;

// Text size given to the editor. The click positions and the toolbar offset are computed from it,
// with a line height of 1.15 times this value.
constexpr float kFontPx = 20;

// Holds one editor with its state and buffer, plus the harness that draws it.
class StyledEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    styled_editor_services() = StyledEditorServices{};
    // Styled text remembered from an earlier copy could otherwise match a later paste and change
    // its styles.
    rich_clipboard_memory() = RichClipboardMemory{};
    faces.faces[0] = h.font();
    faces.sizes[0] = 13;
    faces.count = 1;
    std::memset(buffer, 0, sizeof buffer);
  }
  // The callbacks installed by tests capture local variables by reference, so they must not
  // outlive the test body.
  void TearDown() override { styled_editor_services() = StyledEditorServices{}; }

  // One frame with the editor in a focused window; returns its result.
  bool run(bool multiline = false, bool focused = true) {
    bool result = false;
    h.frame([&] {
      // A fixed place and size keep the computed mouse positions valid from frame to frame.
      ImGui::SetNextWindowPos(ImVec2(10, 10));
      ImGui::SetNextWindowSize(ImVec2(700, 300));
      ImGui::Begin("label editor");
      // Focusing the window would close an open popup: leave it while one is.
      if (focused && !ImGui::IsWindowFocused() &&
          !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))
        ImGui::SetWindowFocus();
      // Taken just before the editor is drawn, so it is the top left of the text box. Anything
      // that uses corner needs a run() first.
      corner = ImGui::GetCursorScreenPos();
      result = styled_text_editor(app, state, buffer, buffer_size, kFontPx, faces, 0,
                                  IM_COL32(0, 0, 0, 255), 420, multiline);
      ImGui::End();
      // A second window gives the focus somewhere to go. The flag stops it from taking the focus
      // when it first appears.
      ImGui::Begin("elsewhere", nullptr, ImGuiWindowFlags_NoFocusOnAppearing);
      if (!focused) ImGui::SetWindowFocus();
      ImGui::End();
    });
    return result;
  }

  // Screen point inside the character at index on the given line. It multiplies the width of "a",
  // so it relies on a font with equal widths. The point lies a quarter into the character, so that
  // a click puts the caret before it: index 5 gives 5.25 widths and caret 5.
  ImVec2 cell_point(int index, int line = 0) {
    const ImGuiStyle& st = ImGui::GetStyle();
    float w = h.font()->CalcTextSizeA(kFontPx, 1e6f, 0, "a").x;
    return ImVec2(
        corner.x + st.FramePadding.x + w * (static_cast<float>(index) + 0.25f),
        corner.y + st.FramePadding.y + kFontPx * 1.15f * (static_cast<float>(line) + 0.5f));
  }

  // Press and release get a frame each, since ImGui detects a click from the change between
  // frames. The modifiers are held through both and then released, so they don't affect later
  // input.
  void click(ImVec2 at, Mods mods = {}) {
    h.mouse_move(at);
    h.hold_mods(mods);
    h.mouse_down();
    run();
    h.mouse_up();
    run();
    h.hold_mods({});
  }

  qvtest::ImGuiHarness h;
  qvtest::TestApp app;
  StyledEditState state;
  FaceLadder faces;
  char buffer[128];
  // The size told to the editor. It may be set below the real 128 bytes to force the text to be
  // cut.
  int buffer_size = 128;
  ImVec2 corner;
};

TEST_F(StyledEditorTest, SingleLineTypingAndEnterConfirms) {
  run();
  h.type("CH3");
  // Typing alone returns false; true means the user confirmed.
  EXPECT_FALSE(run());
  EXPECT_EQ(state.text(), "CH3");
  EXPECT_STREQ(buffer, "CH3");
  h.tap(Key::Enter);
  EXPECT_TRUE(run());
  h.tap(Key::KeypadEnter);
  EXPECT_TRUE(run());
  EXPECT_EQ(quorvane::edit_result_markup(state, buffer), "CH3");
}

TEST_F(StyledEditorTest, MultiLineEnterAddsLinesCtrlEnterConfirms) {
  run(true);
  h.type("a");
  run(true);
  h.tap(Key::Enter);
  // In multi-line mode Enter goes into the text as a line break and does not confirm.
  EXPECT_FALSE(run(true));
  h.type("b");
  run(true);
  EXPECT_EQ(state.text(), "a\nb");
  h.tap(Key::Enter, {.ctrl = true});
  EXPECT_TRUE(run(true));
  EXPECT_EQ(state.text(), "a\nb");
}

TEST_F(StyledEditorTest, CtrlShortcutsAndAltGr) {
  run();
  h.type("ab");
  run();
  h.tap(Key::A, {.ctrl = true});
  run();
  h.tap(Key::B, {.ctrl = true});
  run();
  EXPECT_EQ(state.cells[0].bold, 1);
  h.tap(Key::Equal, {.ctrl = true, .shift = true});
  run();
  EXPECT_EQ(state.cells[1].script, 1);
  // Undo takes back one style change: the script returns to 0 while the earlier bold stays, as the
  // last check shows.
  h.tap(Key::Z, {.ctrl = true});
  run();
  EXPECT_EQ(state.cells[1].script, 0);
  h.tap(Key::Y, {.ctrl = true});
  run();
  EXPECT_EQ(state.cells[1].script, 1);

  // Characters arriving with Ctrl alone are dropped; with Ctrl+Alt (AltGr) they type
  // and no shortcut fires.
  h.tap(Key::End);
  run();
  h.type("x");
  h.hold_mods({.ctrl = true});
  run();
  EXPECT_EQ(state.text(), "ab");
  // End has collapsed the selection, so @ is appended. With both letters still selected it would
  // replace them. Had the shortcut fired, Ctrl+B would have changed the bold that is checked
  // below.
  h.tap(Key::B, {.ctrl = true, .alt = true});
  h.type("@");
  run();
  h.hold_mods({});
  EXPECT_EQ(state.text(), "ab@");
  EXPECT_EQ(state.cells[0].bold, 1);
}

TEST_F(StyledEditorTest, ArrowsHomeEndAndDeletion) {
  run(true);
  h.type("ab cd");
  run(true);
  h.tap(Key::LeftArrow, {.ctrl = true});
  run(true);
  EXPECT_EQ(state.caret, 3);
  // From caret 3 this removes the word and the space after it, "ab ", leaving the caret at 0.
  h.tap(Key::Backspace, {.ctrl = true});
  run(true);
  EXPECT_EQ(state.text(), "cd");
  // Selects from the caret at 0 to the line end, so Delete has "cd" to remove.
  h.tap(Key::End, {.shift = true});
  run(true);
  h.tap(Key::Delete);
  run(true);
  EXPECT_EQ(state.text(), "");
  // Single-line Up and Down jump to the ends.
  h.type("xyz");
  run();
  h.tap(Key::UpArrow);
  run();
  EXPECT_EQ(state.caret, 0);
  h.tap(Key::DownArrow);
  run();
  EXPECT_EQ(state.caret, 3);
}

TEST_F(StyledEditorTest, CopyPasteInsideKeepsAllStyles) {
  std::string placed_text, placed_html;
  // Stands in for the system clipboard. The plain text is also put on ImGui's clipboard, where the
  // paste below looks for it.
  styled_editor_services().set_clipboard_text_and_html = [&](const std::string& t,
                                                             const std::string& html) {
    placed_text = t;
    placed_html = html;
    ImGui::SetClipboardText(t.c_str());
    return true;
  };
  state.load_markup("\\b{\\c00FF00{\\z{150}{Ph}}}");
  run();
  h.tap(Key::A, {.ctrl = true});
  run();
  h.tap(Key::C, {.ctrl = true});
  run();
  EXPECT_EQ(placed_text, "Ph");
  // The HTML carries the bold but not the colour or size, so those can't come back through it.
  EXPECT_EQ(placed_html, "<b>Ph</b>");
  // The full markup is remembered together with its plain text and used only if the pasted text
  // matches. Text from elsewhere gives an empty result.
  EXPECT_EQ(markup_for_pasted_text("Ph"), "\\b{\\c00FF00{\\z{150}{Ph}}}");
  EXPECT_EQ(markup_for_pasted_text("Other"), "");
  h.tap(Key::End);
  run();
  h.tap(Key::V, {.ctrl = true});
  run();
  ASSERT_EQ(state.cells.size(), 4u);
  // The stored colour is 0x1000000 plus the RGB value, so 00FF00 becomes 0x100FF00. Size 150 in
  // the markup becomes the factor 1.5.
  EXPECT_EQ(state.cells[3].colour, 0x100FF00);
  EXPECT_FLOAT_EQ(state.cells[3].size, 1.5f);

  // Cut removes the selection and remembers it.
  h.tap(Key::A, {.ctrl = true});
  run();
  h.tap(Key::X, {.ctrl = true});
  run();
  EXPECT_EQ(state.text(), "");
  EXPECT_EQ(rich_clipboard_memory().text, "PhPh");
}

TEST_F(StyledEditorTest, CopyFallsBackToPlainClipboardText) {
  state.load_markup("abc");
  run();
  h.tap(Key::A, {.ctrl = true});
  run();
  h.tap(Key::C, {.ctrl = true});
  run();
  // SetUp left no clipboard service installed, so the copy goes through ImGui.
  EXPECT_STREQ(ImGui::GetClipboardText(), "abc");
}

TEST_F(StyledEditorTest, PasteFromOfficeTakesOnlyBoldItalicAndScripts) {
  std::string html = quorvane::html_format_clipboard_text("<b>H</b><sub>2</sub>O");
  // Offers HTML and nothing else, and keeps offering the same H2O for the rest of the test.
  styled_editor_services().read_clipboard_format = [&](const char* format) {
    return std::string(format) == "HTML Format" ? html : std::string();
  };
  state.load_markup("\\cFF0000{x}");
  run();
  h.tap(Key::End);
  run();
  ImGui::SetClipboardText("H 2 O");  // same text apart from white space
  h.tap(Key::V, {.ctrl = true});
  run();
  // The HTML text is inserted, so the spaces of "H 2 O" do not appear.
  ASSERT_EQ(state.text(), "xH2O");
  EXPECT_EQ(state.cells[1].bold, 1);
  EXPECT_EQ(state.cells[2].script, -1);
  EXPECT_EQ(state.cells[3].colour, 0x1FF0000);  // the colour at the caret

  // Plain text and HTML disagree: the plain text wins. (A key pressed again needs
  // a frame with it released in between.)
  run();
  ImGui::SetClipboardText("other");
  h.tap(Key::V, {.ctrl = true});
  run();
  EXPECT_EQ(state.text(), "xH2Oother");
  // The pasted text has bold unset (-1), although the HTML on offer still has a bold H.
  EXPECT_EQ(state.cells.back().bold, -1);

  // Ctrl+Shift+V always pastes plain text.
  run();
  ImGui::SetClipboardText("H2O");
  // The plain text now agrees with the HTML again, so it is Shift alone that keeps the styles out.
  // "xH2Oother" has nine characters, which puts the new H at cell 9 and the 2 at cell 10.
  h.tap(Key::V, {.ctrl = true, .shift = true});
  run();
  EXPECT_EQ(state.text(), "xH2OotherH2O");
  EXPECT_EQ(state.cells[9].bold, -1);
  EXPECT_EQ(state.cells[10].script, 0);

  // Single-line mode: pasted line breaks are dropped.
  run();
  ImGui::SetClipboardText("p\nq");
  h.tap(Key::V, {.ctrl = true});
  run();
  EXPECT_EQ(state.text(), "xH2OotherH2Opq");
}

TEST_F(StyledEditorTest, UnfocusedOrPopupOpenReadsNoKeys) {
  run();
  run(false, /*focused=*/false);  // focus moves away at the end of this frame
  h.type("a");
  run(false, false);
  h.type("b");
  h.tap(Key::Enter);
  EXPECT_FALSE(run(false, false));
  EXPECT_EQ(state.text(), "");

  // An open popup (the toolbar's own size popup here) blocks the keys too.
  h.frame([&] {
    ImGui::Begin("label editor");
    ImGui::SetWindowFocus();
    // ImGui derives a popup's id from the window it is opened in, so this has to happen inside
    // "label editor".
    ImGui::OpenPopup("##sty_size");
    ImGui::End();
  });
  h.type("c");
  h.tap(Key::Enter);
  EXPECT_FALSE(run());
  EXPECT_EQ(state.text(), "");
}

TEST_F(StyledEditorTest, MouseClicksPlaceSelectWordAndLine) {
  // The first line takes indexes 0 to 6, its break is 7, and "six" starts at 8.
  state.load_markup("one two\nsix");
  run(true);
  click(cell_point(5));
  EXPECT_EQ(state.caret, 5);
  EXPECT_EQ(state.anchor, 5);
  // Shift moves the caret and leaves the anchor, so 1 to 5 is selected.
  click(cell_point(1), {.shift = true});
  EXPECT_EQ(state.caret, 1);
  EXPECT_EQ(state.anchor, 5);

  // Short frames keep the presses within ImGui's double-click time.
  h.set_frame_time(0.02f);
  h.mouse_move(cell_point(5));
  for (int i = 0; i < 2; ++i) {
    h.mouse_down();
    run(true);
    h.mouse_up();
    run(true);
  }
  EXPECT_EQ(state.selected_text(), "two");
  // A third quick press widens the selection from the word to the line.
  h.mouse_down();
  run(true);
  h.mouse_up();
  run(true);
  EXPECT_EQ(state.selected_text(), "one two");  // the line without its break

  // A drag after a single click extends the selection.
  h.set_frame_time(1.0f);  // far from the clicks before
  h.mouse_move(cell_point(0, 1));
  h.mouse_down();
  run(true);
  h.set_frame_time(0.02f);
  h.mouse_move(cell_point(2, 1));
  run(true);
  h.mouse_up();
  run(true);
  // Columns 0 and 2 of the second line are text indexes 8 and 10.
  EXPECT_EQ(state.anchor, 8);
  EXPECT_EQ(state.caret, 10);
}

TEST_F(StyledEditorTest, ToolbarButtonsAndSizePopup) {
  run();
  h.type("a");
  run();
  const ImGuiStyle& st = ImGui::GetStyle();
  const float box_h = kFontPx * 1.15f + 2 * st.FramePadding.y;
  // Under the one-line box, past the item spacing and 3 pixels into the button row.
  const float bar_y = corner.y + box_h + st.ItemSpacing.y + 3;
  // "B" is the first button, right under the box.
  click(ImVec2(corner.x + 3, bar_y));
  // Nothing is selected, so the button does not restyle the "a". The bold is held as pending and
  // already shows in current_style().
  EXPECT_TRUE(state.has_pending);
  EXPECT_EQ(state.pending_bold, 1);
  EXPECT_EQ(state.current_style().bold, 1);

  // "Size" is the seventh; its popup offers 50 % ... 300 %, 150 % the sixth.
  float x = corner.x;
  // The widths of the six captions before it add up to the x of "Size", so texts and order must
  // match the toolbar.
  for (const char* label : {"B", "I", "x\xC2\xB2", "x\xE2\x82\x82", "Color", "Font"})
    x += ImGui::CalcTextSize(label).x + 2 * st.FramePadding.x + st.ItemSpacing.x;
  const ImVec2 size_button(x + 3, bar_y);
  click(size_button);
  run();  // a popup measures itself in its first frame
  ImGuiContext& g = *ImGui::GetCurrentContext();
  ASSERT_FALSE(g.OpenPopupStack.empty());
  ASSERT_NE(g.OpenPopupStack.back().Window, nullptr);
  const ImVec2 popup = g.OpenPopupStack.back().Window->Pos;
  const float row = ImGui::GetFontSize() + st.ItemSpacing.y;
  // Five rows down is the sixth entry; the extra 4 pixels put the click inside it.
  click(ImVec2(popup.x + st.WindowPadding.x + 4, popup.y + st.WindowPadding.y + 5 * row + 4));
  EXPECT_FLOAT_EQ(state.pending_size, 1.5f);
  EXPECT_TRUE(g.OpenPopupStack.empty());
}

TEST_F(StyledEditorTest, CaretBlinkRestartsOnEveryChange) {
  run();
  // Long frames make the clock move visibly between the checks.
  h.set_frame_time(0.4f);
  run();
  run();
  h.type("q");
  run();
  EXPECT_FLOAT_EQ(state.blink_start, static_cast<float>(h.time()));
  const float before = state.blink_start;
  run();
  EXPECT_EQ(state.blink_start, before);  // nothing changed
}

TEST_F(StyledEditorTest, BufferIsCutBetweenCharacters) {
  // Room for three bytes and the terminator. "ab" plus the first byte of the é would fit, but the
  // cut goes back to "ab".
  buffer_size = 4;
  state.load_markup("ab\xC3\xA9");  // 4 bytes: the é would be split at 3
  run();
  EXPECT_STREQ(buffer, "ab");
  // The cut buffer no longer matches: the edit result is the plain buffer text.
  EXPECT_EQ(quorvane::edit_result_markup(state, buffer), "ab");
  // Four bytes and the terminator now fit. The state kept the whole text, so the é returns without
  // a new load.
  buffer_size = 5;
  run();
  EXPECT_STREQ(buffer, "ab\xC3\xA9");

  // With size 1 there is room for the terminator alone, and it overwrites the x.
  char small[1] = {'x'};
  quorvane::copy_utf8_to_buffer("abc", small, 1);
  EXPECT_EQ(small[0], '\0');
}

TEST(StyledEditorHelpers, SmallPureHelpers) {
  EXPECT_EQ(quorvane::strip_whitespace(" a\tb\r\nc "), "abc");
  EXPECT_EQ(quorvane::utf8_encode(0x41), "A");
  EXPECT_EQ(quorvane::utf8_encode(0xE9), "\xC3\xA9");
  EXPECT_EQ(quorvane::utf8_encode(0x2212), "\xE2\x88\x92");
  EXPECT_EQ(quorvane::utf8_encode(0x1F600), "\xF0\x9F\x98\x80");
  // Half of a surrogate pair, or a value above 0x10FFFF, is no valid character and becomes U+FFFD.
  EXPECT_EQ(quorvane::utf8_encode(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(quorvane::utf8_encode(0x110000), "\xEF\xBF\xBD");
  RichCell c = rc("x");
  c.bold = 1;
  c.colour = 0x1ABCDEF;
  c.size = 2;
  c.script = 1;
  quorvane::ChemRun r = quorvane::run_from_cell("xy", c);
  EXPECT_EQ(r.text, "xy");
  EXPECT_EQ(r.bold, 1);
  EXPECT_EQ(r.colour, 0x1ABCDEF);
  // Bold and colour are taken over from the cell, but its script 1 and size 2 are not: the run has
  // the neutral 0 and 1.
  EXPECT_EQ(r.script, 0);
  EXPECT_EQ(r.size, 1.0f);
}

}  // namespace
