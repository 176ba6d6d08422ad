// The one per-frame call of the commands' windows (each window and popup opens on
// its request), and the charge-mark handles that take the mouse before the tool.
#include "gui/commands/command_windows.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "gui/commands/atom_dialogs.h"
#include "gui/commands/atom_number_labels.h"
#include "workspace/state/app_state.h"
#include "gui/commands/charge_mark_handles.h"
#include "gui/objects/energy_diagram_editor.h"
#include "support/imgui_harness.h"
#include "workspace/command_fixtures.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"

namespace {

struct CommandWindows : ::testing::Test {
  qvtest::ImGuiHarness h;
  qvtest::TestApp app;
  // The mouse as the canvas input dispatch hands it to the charge-mark handles.
  struct {
    quorvane::VecPt mouse;
    bool hovered = false, clicked = false, down = false, double_clicked = false, shift = false;
  } input;
  bool taken = false;
  void frame() {
    h.frame([&] {
      taken = drag_charge_mark(app, input.mouse, input.hovered, input.clicked, input.down,
                               input.double_clicked, input.shift);
      draw_canvas_command_windows(app, quorvane::VecPt{0, 0});
    });
  }
  bool window_shown(const char* name) const {
    const ImGuiWindow* w = ImGui::FindWindowByName(name);
    return w && w->WasActive;
  }
};

}  // namespace

TEST_F(CommandWindows, AChargeMarkPressIsTakenBeforeTheTool) {
  ASSERT_TRUE(load_smiles_into_editor(app, "C[NH3+]"));
  app.current_tool = 0;
  app.charge_hit_boxes = {{1, 95, 95, 105, 105}};
  input.hovered = true;
  input.clicked = input.down = true;
  input.mouse = {40, 40};  // beside the mark: the tool gets it
  frame();
  EXPECT_FALSE(taken);
  input.mouse = {100, 100};
  frame();
  EXPECT_TRUE(taken);
  EXPECT_EQ(app.charge_mark_drag.atom, 1);
  input.clicked = input.down = false;
  frame();
  EXPECT_TRUE(taken) << "the release ends the drag";
  frame();
  EXPECT_FALSE(taken);
}

TEST_F(CommandWindows, EachWindowOpensOnItsRequest) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
  frame();
  for (const char* name : {"Atom Properties", "Energy Diagram", "Align", "Substituent Table"})
    EXPECT_FALSE(window_shown(name)) << name;
  app.context_target.kind = 1;
  app.context_target.atom = 0;
  app.context_target.menu_request = true;
  frame();
  EXPECT_FALSE(app.context_target.menu_request);
  EXPECT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
  // A new window takes the focus, which closes the menu as a click elsewhere would.
  open_atom_properties(app, 0);
  insert_energy_diagram(app);
  app.settings.align_palette = true;
  app.subst_table_open = true;
  frame();
  frame();
  for (const char* name : {"Atom Properties", "Energy Diagram", "Align", "Substituent Table"})
    EXPECT_TRUE(window_shown(name)) << name;
}

TEST_F(CommandWindows, TheAtomNumberPromptSetsTheTypedLabel) {
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
  open_atom_number_prompt(app, 2);
  EXPECT_EQ(app.state().number_prompt_atom, 2);
  frame();
  frame();
  h.type(" 7a ");
  frame();
  h.tap(quorvane::imgui_compat::Key::Enter);
  frame();
  frame();
  EXPECT_EQ(app.editor.graph.atom_numbers.at(2), "7a");
  EXPECT_EQ(app.state().number_prompt_atom, -1);
  // A prompt whose atom goes closes without a change.
  open_atom_number_prompt(app, 1);
  app.editor.graph.remove_atom(1);
  frame();
  EXPECT_EQ(app.state().number_prompt_atom, -1);
}
