// CPU time of one canvas frame while a pointer gesture is under way on a sheet of
// about 500 atoms (ten structures of 50, the first being edited): the canvas
// window paints, the input dispatch runs the tool, and the mouse moves a few
// pixels every frame. The budget is one frame's 4 ms.
//   0: the Select tool drags the whole selected working structure (alignment guides on)
//   1: the Select tool pulls a rubber band across the sheet
//   2: the Draw tool drags a new bond out of an atom
//   3: the Lasso tool draws a loop
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cmath>

#include "app/key_bindings.h"
#include "canvas_sheets.h"
#include "gui/canvas_window.h"
#include "gui/tools/lasso_tool.h"
#include "workspace/state/undo_history.h"

namespace {

using namespace quorvane;

void BM_DragFrameOnBusySheet(benchmark::State& state) {
  qvtest::ImGuiHarness ui(ImVec2(1600, 1000));
  qvtest::TestApp app;
  reset_key_bindings(app);
  qvbench::place_busy_sheet(app);
  qvbench::label_with_harness_font(ui);
  auto frame = [&] {
    ++app.frame_count;
    ui.frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1600, 1000));
      draw_canvas_window(app);
    });
  };
  frame();
  frame();
  const MoleculeGraph& g = app.editor.graph;
  int first = -1;
  for (int32_t a : g.atom_slots()) {
    first = a;
    break;
  }
  const ImVec2 atom(app.view.canvas_origin.x + app.view.graph_offset.x + app.view.graph_scale * g.atoms[size_t(first)].x,
                    app.view.canvas_origin.y + app.view.graph_offset.y + app.view.graph_scale * g.atoms[size_t(first)].y);
  ImVec2 start = atom;
  switch (state.range(0)) {
    case 0:
      app.current_tool = TOOL_SELECT;
      app.settings.auto_align = true;
      for (int32_t a : g.atom_slots()) app.selection.atoms.insert(a);
      break;
    case 1:
      app.current_tool = TOOL_SELECT;
      start = ImVec2(app.view.canvas_origin.x + 30, app.view.canvas_origin.y + app.view.canvas_size.y - 30);
      break;
    case 2: app.current_tool = TOOL_DRAW_ATOM; break;
    default:
      app.current_tool = TOOL_LASSO;
      start = ImVec2(800, 500);
      break;
  }
  ui.mouse_move(start);
  frame();
  ui.mouse_down();
  frame();
  int step = 0;
  for (auto _ : state) {
    // Out and back along a wide loop, so that a band or a loop keeps its size.
    const float t = 0.05f * float(step++);
    ui.mouse_move(ImVec2(start.x + 300 * std::sin(t) + 20, start.y - 200 * std::fabs(std::cos(0.5f * t)) - 20));
    frame();
  }
  const bool under_way = state.range(0) == 0   ? app.selection_drag_active
                         : state.range(0) == 1 ? app.rubber_band.active
                         : state.range(0) == 2 ? app.bond_draw.active
                                               : lasso_tool(app).lasso_active;
  if (!under_way) state.SkipWithError("the gesture did not start");
  ui.mouse_up();
  frame();
  state.counters["atoms"] = 500;
  ui_label_ladder = FaceLadder{};
}
BENCHMARK(BM_DragFrameOnBusySheet)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
