#include "gui/objects/align_toolbox.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "document/document_fixtures.h"
#include "gui/commands/command_table.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/command_fixtures.h"
#include "workspace/headless_commands.h"
#include "workspace/sheets/placement.h"

using namespace quorvane;

TEST(AlignToolbox, TargetsAreMoleculesAndSelectedObjects) {
  qvtest::TestApp app;
  MoleculeGraph g = quorvane::testing::carbon_chain(3);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 0, 4, 0);  // a second molecule
  qvtest::set_working_structure(app, g, 20, 20, 5);
  EXPECT_EQ(alignable_object_count(app), 0);
  app.selection.atoms.insert(0);
  app.selection.atoms.insert(2);  // both in the chain: one target
  EXPECT_EQ(alignable_object_count(app), 1);
  app.selection.atoms.insert(3);
  EXPECT_EQ(alignable_object_count(app), 2);
  PlacedArrow a;
  a.x1 = 100, a.y1 = 100, a.x2 = 130, a.y2 = 100, a.cx = 115, a.cy = 100;
  app.selection.current_arrow = add_arrow_to_sheet(app, a);
  EXPECT_EQ(alignable_object_count(app), 3);
}

namespace {

std::vector<std::string> commands_run;  // what the command entry was asked for

// The toolbox drawn headless; buttons are clicked at their place in the grid of
// 26 x 26 pixel buttons 4 pixels apart (icon scale 1).
struct Toolbox {
  qvtest::ImGuiHarness h;
  qvtest::TestApp& app;
  explicit Toolbox(qvtest::TestApp& a) : app(a) {
    install_command_runner(run_command);  // as app_start does
    commands_run.clear();
    set_command_probe([](std::string_view id) { commands_run.emplace_back(id); });
    app.settings.align_palette = true;
    frame();
    frame();
  }
  ~Toolbox() { set_command_probe(nullptr); }
  void frame() { h.frame([&] { draw_align_toolbox(app); }); }
  void click(int row, int column) {
    ImGuiWindow* w = ImGui::FindWindowByName("Align");
    ASSERT_NE(w, nullptr);
    const float pitch = 26 + 4;
    // Rows 0 and 1 are the align buttons; the separator adds its spacing above row 2.
    const float y = row < 2 ? row * pitch : 2 * pitch + 4 + 1;
    h.mouse_move(ImVec2(w->DC.CursorStartPos.x + column * pitch + 13, w->DC.CursorStartPos.y + y + 13));
    frame();
    h.mouse_down();
    frame();
    h.mouse_up();
    frame();
  }
};

}  // namespace

TEST(AlignToolbox, ButtonsRunTheArrangementCommands) {
  qvtest::TestApp app;
  MoleculeGraph g = quorvane::testing::carbon_chain(2);
  g.add_atom(6, 0, 0, 0, -1, 0, false, 3, 4, 0);  // a second molecule, right and below
  g.add_atom(6, 0, 0, 0, -1, 0, false, 6, 9, 0);  // a third
  qvtest::set_working_structure(app, g, 20, 20, 5);
  Toolbox box(app);
  app.selection.atoms.insert(0);
  app.selection.atoms.insert(2);
  box.frame();
  const float x2 = app.editor.graph.atoms[2].x;
  box.click(0, 0);  // left edges
  EXPECT_NE(app.editor.graph.atoms[2].x, x2);
  EXPECT_EQ(app.undo_stack.size(), 1u);
  EXPECT_NE(app.status_text.find("aligned"), std::string::npos) << app.status_text;
  // Two targets: distributing needs three and stays disabled.
  qvtest::next_frame(app);
  const std::string before = app.status_text;
  box.click(2, 0);
  EXPECT_EQ(app.undo_stack.size(), 1u);
  app.selection.atoms.insert(3);
  box.frame();
  box.click(2, 0);
  EXPECT_NE(app.status_text, before);
  // The buttons run their commands through the command table's entry.
  EXPECT_EQ(commands_run, (std::vector<std::string>{"edit.align.left", "edit.distribute.horizontal"}));
}

TEST(AlignToolbox, DrawnOnlyWhileTheSettingIsOnAndItsCloseButtonTurnsItOff) {
  qvtest::ImGuiHarness h;
  qvtest::TestApp app;
  auto frame = [&] { h.frame([&] { draw_align_toolbox(app); }); };
  frame();
  EXPECT_EQ(ImGui::FindWindowByName("Align"), nullptr);
  app.settings.align_palette = true;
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
  EXPECT_FALSE(app.settings.align_palette);
}
