#include "gui/objects/align_toolbox.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "document/document_fixtures.h"
#include "support/imgui_harness.h"
#include "workspace/app_state.h"

using namespace quorvane;

TEST(AlignToolbox, TargetsAreMoleculesAndSelectedObjects) {
  AppState app;
  MoleculeGraph g = quorvane::testing::carbon_chain(3);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 4, 0);  // a second molecule
  app.editor.graph = g;
  EXPECT_EQ(align_target_count(app), 0);
  app.selection.atoms.insert(0);
  app.selection.atoms.insert(2);  // both in the chain: one target
  EXPECT_EQ(align_target_count(app), 1);
  app.selection.atoms.insert(3);
  EXPECT_EQ(align_target_count(app), 2);
  PlacedText t;
  t.id = 5;
  app.document.sheets[0].objects.emplace_back(t);
  app.selection.current_object = 5;
  EXPECT_EQ(align_target_count(app), 3);
}

TEST(AlignToolbox, DrawnOnlyWhileTheSettingIsOnAndItsCloseButtonTurnsItOff) {
  qvtest::ImGuiHarness h;
  AppState app;
  auto frame = [&] { h.frame([&] { draw_align_toolbox(app); }); };
  frame();
  EXPECT_EQ(ImGui::FindWindowByName("Align"), nullptr);
  app.align_palette = true;
  frame();
  frame();
  ImGuiWindow* w = ImGui::FindWindowByName("Align");
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->Pos.x, 260);
  EXPECT_FLOAT_EQ(w->Pos.y, 140);
  const ImRect title = w->TitleBarRect();
  h.mouse_move(ImVec2(title.Max.x - ImGui::GetStyle().FramePadding.x - ImGui::GetFontSize() * 0.5f,
                      title.GetCenter().y));
  frame();
  h.mouse_down();
  frame();
  h.mouse_up();
  frame();
  EXPECT_FALSE(app.align_palette);
}
