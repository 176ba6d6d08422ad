#include "gui/tools/canvas_input.h"

#include "gui/canvas/canvas_navigation.h"
#include "gui/commands/charge_mark_handles.h"
#include "gui/commands/label_editing.h"
#include "gui/tools/editor_tools.h"
#include "gui/tools/tool_table.h"
#include "workspace/state/app_records.h"
#include "workspace/state/inplace_editor_state.h"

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
      if (!(r[2] > r[0]) && !(r[3] > r[1])) return;
      if (mouse.x >= r[0] && mouse.x <= r[2] && mouse.y >= r[1] && mouse.y <= r[3]) return;
      if (!ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel))
        commit_atom_label_edit(app);
    }
    return;
  }
  if (io.KeyCtrl && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left) && over) return;
  if (drag_charge_mark(app, quorvane::VecPt{mouse.x, mouse.y}, over, ImGui::IsMouseClicked(ImGuiMouseButton_Left, false),
                       ImGui::IsMouseDown(ImGuiMouseButton_Left), ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left),
                       io.KeyShift))
    return;
  end_strokes_of_other_tools(app);
  quorvane::ToolContext ctx;
  build_tool_context(ctx, app, origin, size);
  tool_by_id(current_tool_of(app))->on_canvas(ctx);
}
