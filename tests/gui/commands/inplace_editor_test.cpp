/*
 * Checks the in-place editor in two ways. The atom label tests draw it in a headless user
 * interface and end it with Escape or Enter, while the sheet text test fills the buffer and calls
 * the commit itself. In both, the state in app.inplace is set by hand, and the result is read from
 * the graph, the label overrides, the undo stack or the sheet's objects.
 */
#include "gui/commands/inplace_editor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/imgui_harness.h"
#include "support/test_app.h"

using quorvane::imgui_compat::Key;

namespace {

// Adds a carbon to a fresh graph, so its slot is 0, the number label_edit_atom then holds. Call it
// once for each app.
void open_on_atom(qvtest::TestApp& app, const char* text) {
  app.editor.graph.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0, 0);
  app.inplace.inline_edit_active = true;
  app.label_edit_atom = 0;
  std::snprintf(app.inplace.label_edit_text, sizeof app.inplace.label_edit_text, "%s", text);
  app.view.canvas_origin = {10, 10};
  app.view.graph_offset = {100, 100};
  app.view.graph_scale = 40;
}

}  // namespace

TEST(InplaceEditor, EnterGivesTheAtomItsTypedLabelAndEscapeLeavesItAlone) {
  qvtest::ImGuiHarness ui;
  qvtest::TestApp app;
  open_on_atom(app, "OMe");
  // The field is drawn for two frames before the key is tapped, and the frame after the tap acts
  // on it.
  ui.frames(2, [&] { draw_inplace_editor(app); });
  EXPECT_TRUE(app.inplace.inline_edit_active);
  EXPECT_GT(app.inplace.inline_edit_rect[2], app.inplace.inline_edit_rect[0]);
  ui.tap(Key::Escape);
  ui.frame([&] { draw_inplace_editor(app); });
  EXPECT_FALSE(app.inplace.inline_edit_active);
  EXPECT_TRUE(app.atom_label_texts.empty());

  // A text no rule reads as chemistry sets the element by its first letter and
  // stays as the displayed label.
  qvtest::TestApp second;
  open_on_atom(second, "N+");
  ui.frames(2, [&] { draw_inplace_editor(second); });
  ui.tap(Key::Enter);
  ui.frame([&] { draw_inplace_editor(second); });
  EXPECT_FALSE(second.inplace.inline_edit_active);
  ASSERT_EQ(second.atom_label_texts.count(0), 1u);
  EXPECT_EQ(second.atom_label_texts[0], "N+");
  EXPECT_EQ(second.editor.graph.atoms[0].elem, 7);
  EXPECT_EQ(second.undo_stack.size(), 1u);
}

TEST(InplaceEditor, ATextTypedOnTheSheetBecomesATextObject) {
  qvtest::TestApp app;
  app.inplace.inline_edit_active = true;
  // With -1 as target the commit makes a new object at the anchor instead of changing an existing
  // text.
  app.inplace.text_edit_target = -1;
  app.inplace.text_edit_anchor = {40, 30};
  std::snprintf(app.inplace.text_edit_buffer, sizeof app.inplace.text_edit_buffer, "%s", "yield 95%");
  commit_atom_label_edit(app);
  ASSERT_EQ(app.document.sheets[0].objects.size(), 1u);
  const auto* t = app.document.sheets[0].objects[0].get_if<quorvane::PlacedText>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "yield 95%");
  EXPECT_FLOAT_EQ(t->x, 40);
  EXPECT_GT(t->id, 0);
  EXPECT_FALSE(app.inplace.inline_edit_active);
  // An empty new text places nothing.
  app.inplace.inline_edit_active = true;
  app.inplace.text_edit_buffer[0] = 0;
  commit_atom_label_edit(app);
  // The count stays at 1, the text placed by the first commit.
  EXPECT_EQ(app.document.sheets[0].objects.size(), 1u);
}
