// The Text tool: a click starts a new text object at the mouse, or edits the label
// of the atom under it (Shift always starts a new text).
#include "gui/canvas/picking.h"
#include "gui/commands/label_editing.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_records.h"
#include "workspace/state/editor_states.h"

bool text_tool_frame(quorvane::ToolContext& ctx) {
  AppState& app = *ctx.app;
  if (ctx.hovered && ctx.left_pressed) {
    const AtomBondPick h = pick_atom_or_bond(app, ctx.local.x, ctx.local.y, 16, 10);
    if (h.atom < 0 || ctx.shift)
      begin_new_text_edit(app, ctx.sheet_pos.x, ctx.sheet_pos.y);
    else
      begin_atom_label_edit(app, h.atom);
  }
  if (ctx.hovered && ctx.right_pressed) current_tool_of(app) = TOOL_SELECT;
  return true;
}
