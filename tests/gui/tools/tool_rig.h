// A headless canvas for gesture tests: the canvas window and the keyboard
// commands run once per frame in a scripted Dear ImGui context, opening the undo
// steps of their acts as the program does.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include "app/key_bindings.h"
#include "gui/canvas_window.h"
#include "gui/commands/command_table.h"
#include "gui/tools/keyboard_commands.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"
#include "workspace/headless_commands.h"
#include "workspace/state/undo_history.h"

namespace qvtest {

class ToolRig {
 public:
  ToolRig() : ui(ImVec2(1000, 700)) {
    install_command_runner(run_command);  // as app_start does
    reset_key_bindings(app);
    frames(2);
  }

  void frame() {
    ++app.frame_count;
    ui.frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1000, 700));
      draw_canvas_window(app);
      keyboard_commands(app);
    });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Closes the menu a right-click opened, as a click beside it would, so that the
  // next gesture reaches the canvas again.
  void close_menus() {
    ui.frame([] { ImGui::ClosePopupToLevel(0, false); });
    frame();
  }
  // A canvas point given relative to its top-left corner, as a screen point.
  ImVec2 at(float x, float y) const { return ImVec2(app.view.canvas_origin.x + x, app.view.canvas_origin.y + y); }
  // Where an atom of the working structure shows on the screen.
  ImVec2 atom_point(int atom) const {
    const auto& a = app.editor.graph.atoms[size_t(atom)];
    return ImVec2(app.view.canvas_origin.x + app.view.graph_offset.x + app.view.graph_scale * a.x,
                  app.view.canvas_origin.y + app.view.graph_offset.y + app.view.graph_scale * a.y);
  }
  ImVec2 bond_point(int bond) const {
    const auto& b = app.editor.graph.bonds[size_t(bond)];
    const ImVec2 p = atom_point(b.atom1), q = atom_point(b.atom2);
    return ImVec2(0.5f * (p.x + q.x), 0.5f * (p.y + q.y));
  }
  void hover(ImVec2 p) {
    ui.mouse_move(p);
    frame();
  }
  void click(ImVec2 p) {
    hover(p);
    ui.mouse_down();
    frame();
    ui.mouse_up();
    frame();
  }
  // Press at a, move in steps to b, release there.
  void drag(ImVec2 a, ImVec2 b, int steps = 8) {
    hover(a);
    ui.mouse_down();
    frame();
    for (int i = 1; i <= steps; ++i) {
      const float t = float(i) / float(steps);
      ui.mouse_move(ImVec2(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)));
      frame();
    }
    ui.mouse_up();
    frame();
  }
  // A key tap, then a frame with the key up so that the next tap is a new press.
  void key(quorvane::imgui_compat::Key k, Mods mods = {}) {
    ui.tap(k, mods);
    frames(2);
  }
  void key_code(int code, Mods mods = {}) {
    ui.tap_key_code(code, mods);
    frames(2);
  }
  int atoms() const { return app.editor.graph.live_atom_count; }
  int bonds() const { return app.editor.graph.live_bond_count; }
  size_t undo_steps() const { return app.undo_stack.size(); }

  ImGuiHarness ui;
  qvtest::TestApp app;
};

}  // namespace qvtest
