#include "gui/canvas_window.h"

#include <gtest/gtest.h>

#include "support/imgui_harness.h"
#include "support/test_app.h"

TEST(CanvasWindowDialogs, LoadSmilesPlacesTheStructureOrSaysWhyNot) {
  qvtest::TestApp app;
  EXPECT_FALSE(load_smiles_from_dialog(app, ""));
  EXPECT_EQ(app.status_text, "SMILES parse error: empty structure");
  EXPECT_FALSE(load_smiles_from_dialog(app, "C1CC"));
  EXPECT_EQ(app.status_text.rfind("SMILES parse error: ", 0), 0u);
  EXPECT_NE(app.status_text, "SMILES parse error: empty structure");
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
  app.export_frame.sheet_export_state = 1;
  frame();
  EXPECT_EQ(app.export_frame.sheet_export_state, 2);
  EXPECT_EQ(app.export_frame.capture_request.countdown, 1);
  EXPECT_GT(app.export_frame.capture_request.w, 0);
  EXPECT_LE(app.export_frame.capture_request.w, int(app.view.canvas_size.x) + 1);
  EXPECT_EQ(app.hovered_atom, -1);
  app.view.view_3d = true;  // the empty 3D view paints nothing and keeps the request as it is
  app.export_frame.capture_request.countdown = 0;
  app.export_frame.sheet_export_state = 1;
  frame();
  EXPECT_EQ(app.export_frame.sheet_export_state, 1);
}
