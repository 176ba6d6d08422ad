/*
 * Routes one frame of mouse input through a chain of handlers, each of which can take it and stop
 * the rest. Navigation and an open label editor return before an undo step is made. After that a
 * press or release opens one step covering the charge marks, a stoichiometry table and the current
 * tool. Strokes of other tools are ended just before the tool gets its context.
 */
#include "gui/tools/canvas_input.h"

#include <optional>

#include "gui/canvas/canvas_navigation.h"
#include "gui/canvas/input_events.h"
#include "gui/canvas/stoich_canvas.h"
#include "gui/commands/charge_mark_handles.h"
#include "gui/commands/label_editing.h"
#include "gui/tools/editor_tools.h"
#include "gui/tools/tool_table.h"
#include "workspace/state/app_records.h"
#include "workspace/state/inplace_editor_state.h"
#include "workspace/state/editor_states.h"
#include "workspace/state/undo_history.h"
#include "workspace/state/view_state.h"

namespace {

// The tools whose click or drag makes something where it starts.
bool tool_makes_objects(int32_t tool) {
  for (int32_t id : std::initializer_list<int32_t>{TOOL_DRAW_ATOM, TOOL_CHAIN, TOOL_RING, TOOL_SHAPE, TOOL_TEXT, TOOL_ARROW, TOOL_ORBITAL,
                     TOOL_COORD_SPHERE, TOOL_TEMPLATE})
    if (tool == id) return true;
  return false;
}

// A press on a stoichiometry table with a tool that makes objects: the table
// takes it (a double-click on a cell opens the cell's editor) and nothing is
// drawn under it.
bool table_takes_press(AppState& app, ImVec2 origin, ImVec2 mouse, bool over) {
  if (!over || !tool_makes_objects(current_tool_of(app))) return false;
  const bool pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Left, false) ||
                       ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
  if (!pressed) return false;
  const ViewState& view = view_of(app);
  // A zoom of zero or less counts as 1, which keeps the division defined. Screen to sheet: mouse
  // 250, origin 40, pan 10 and zoom 2 give 100.
  const float zoom = view.view_zoom > 0 ? view.view_zoom : 1.0f;
  const float x = (mouse.x - origin.x - view.view_pan.x) / zoom, y = (mouse.y - origin.y - view.view_pan.y) / zoom;
  const int32_t table = stoich_table_at(app, x, y);
  if (table < 0) return false;
  // A single press on the table opens nothing but is still reported as taken.
  if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) edit_stoich_cell_at(app, table, x, y);
  return true;
}

}  // namespace

void dispatch_canvas_input(AppState& app, ImVec2 origin, ImVec2 size) {
  const ImGuiIO& io = ImGui::GetIO();
  const ImVec2 mouse = io.MousePos;
  const bool inside =
      mouse.x >= origin.x && mouse.x < origin.x + size.x && mouse.y >= origin.y && mouse.y < origin.y + size.y;
  const bool over = ImGui::IsItemHovered() && inside;
  if (handle_canvas_navigation(app, origin, size)) return;
  if (inplace_of(app).inline_edit_active) {
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left, false) || ImGui::IsMouseClicked(ImGuiMouseButton_Right, false)) {
      const float* r = inplace_of(app).inline_edit_rect;
      // A rectangle with neither width nor height, such as 0, 0, 0, 0, cannot tell inside from
      // outside, so the click is ignored.
      if (!(r[2] > r[0]) && !(r[3] > r[1])) return;
      if (mouse.x >= r[0] && mouse.x <= r[2] && mouse.y >= r[1] && mouse.y <= r[3]) return;
      // With a popup open the click may belong to it, so the edit stays open.
      if (!ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel))
        commit_atom_label_edit(app);
    }
    // Nothing further down runs while a label is edited, so the click that commits it does not
    // also draw.
    return;
  }
  if (io.KeyCtrl && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left) && over) return;
  // A press or a release is an act on the canvas: one undo step for what it changes.
  std::optional<UndoStep> step;
  // Held in an optional declared at function level, so the step is still alive when the tool runs
  // at the end. Frames without a button change create none.
  if (button_went_down_or_up()) step.emplace(app);
  if (drag_charge_mark(app, quorvane::VecPt{mouse.x, mouse.y}, over, ImGui::IsMouseClicked(ImGuiMouseButton_Left, false),
                       ImGui::IsMouseDown(ImGuiMouseButton_Left), ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left),
                       io.KeyShift))
    return;
  if (table_takes_press(app, origin, mouse, over)) return;
  end_strokes_of_other_tools(app);
  quorvane::ToolContext ctx;
  build_tool_context(ctx, app, origin, size);
  tool_by_id(current_tool_of(app))->on_canvas(ctx);
}
