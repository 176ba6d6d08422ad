/*
 * Drives the canvas window and its Load SMILES dialog without a real display. The first test calls
 * the loading function directly, the others draw whole frames through the ImGui harness and read
 * the results from the app. State changes take effect in the next frame, so every step is followed
 * by a call of frame.
 */
#include "gui/canvas_window.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>

#include "support/imgui_harness.h"
#include "support/test_app.h"
#include "workspace/state/app_state.h"

TEST(CanvasWindowDialogs, LoadSmilesPlacesTheStructureOrSaysWhyNot) {
  qvtest::TestApp app;
  EXPECT_FALSE(load_smiles_from_dialog(app, ""));
  EXPECT_EQ(app.status_text, "SMILES parse error: empty structure");
  // The ring opened by the 1 is never closed, so the status has to carry a reason other than that
  // for an empty text.
  EXPECT_FALSE(load_smiles_from_dialog(app, "C1CC"));
  EXPECT_EQ(app.status_text.rfind("SMILES parse error: ", 0), 0u);
  EXPECT_NE(app.status_text, "SMILES parse error: empty structure");
  // The new structure uses atom number 0 again, so an old label or selection left on it would show
  // up on the wrong atom.
  app.atom_label_texts[0] = "X";
  app.selection.current_atom = 0;
  EXPECT_TRUE(load_smiles_from_dialog(app, "CCO"));
  EXPECT_EQ(app.editor.graph.live_atom_count, 3);
  EXPECT_TRUE(app.atom_label_texts.empty());
  EXPECT_EQ(app.selection.current_atom, -1);
}

TEST(CanvasWindowDialogs, TheWindowPaintsAndTheCaptureFrameRequestsThePage) {
  qvtest::ImGuiHarness ui(ImVec2(1000, 700));
  qvtest::TestApp app;
  auto frame = [&] {
    ui.frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1000, 700));
      draw_canvas_window(app);
    });
  };
  frame();
  EXPECT_TRUE(app.view.canvas_visible);
  EXPECT_GT(app.view.canvas_size.x, 900);
  EXPECT_GT(app.view.view_zoom, 0);  // the page was fitted
  // State 1 asks for the export; the next frame turns it into a capture request and moves on to 2.
  app.export_frame.sheet_export_state = 1;
  frame();
  EXPECT_EQ(app.export_frame.sheet_export_state, 2);
  EXPECT_EQ(app.export_frame.capture_request.countdown, 1);
  EXPECT_GT(app.export_frame.capture_request.w, 0);
  // The extra pixel allows for rounding the canvas width to whole pixels.
  EXPECT_LE(app.export_frame.capture_request.w, int(app.view.canvas_size.x) + 1);
  EXPECT_EQ(app.hovered_atom, -1);
  app.view.view_3d = true;  // the empty 3D view paints nothing and keeps the request as it is
  app.export_frame.capture_request.countdown = 0;
  app.export_frame.sheet_export_state = 1;
  frame();
  EXPECT_EQ(app.export_frame.sheet_export_state, 1);
}

// A SMILES longer than any fixed field typed into the dialog loads whole: the field
// had held 255 characters, and the rest was dropped before the reader saw it.
TEST(CanvasWindowDialogs, TheLoadSmilesFieldTakesALongSmilesWhole) {
  qvtest::ImGuiHarness ui(ImVec2(1000, 700));
  qvtest::TestApp app;
  app.state().load_smiles_text.clear();
  // One O, fifty groups of seven characters and another O make 352 characters and 52 atoms.
  std::string smiles = "O";
  for (int i = 0; i < 50; ++i) smiles += "[13CH2]";
  smiles += "O";
  ASSERT_GT(smiles.size(), 350u);
  auto frame = [&] {
    ui.frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1000, 700));
      draw_canvas_window(app);
    });
  };
  app.state().show_load_smiles = true;
  // Two frames let the dialog open and take its place before its position is read.
  frame();
  frame();
  const ImGuiWindow* dialog = ImGui::FindWindowByName("Load SMILES");
  ASSERT_NE(dialog, nullptr);
  const ImGuiStyle& style = ImGui::GetStyle();
  // Steps down from the title bar past the padding and one line of text to the middle of the input
  // field.
  const float field_y = dialog->Pos.y + dialog->TitleBarHeight() + style.WindowPadding.y + ImGui::GetFontSize() +
                        style.ItemSpacing.y + style.FramePadding.y + ImGui::GetFontSize() / 2;
  ui.mouse_move(ImVec2(dialog->Pos.x + 60, field_y));
  frame();
  // Press and release fall in separate frames, so that ImGui sees a full click and gives the field
  // the keyboard.
  ui.mouse_down();
  frame();
  ui.mouse_up();
  frame();
  ui.type(smiles);
  frame();
  ui.tap(quorvane::imgui_compat::Key::Enter);
  frame();
  EXPECT_EQ(app.state().load_smiles_text, smiles);
  EXPECT_EQ(app.editor.graph.live_atom_count, 52) << app.status_text;
}
