// The Hand tool: the view pans with the mouse while the button is held, also when
// the mouse leaves the canvas.
#include "gui/tools/hand_tool.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_records.h"
#include "workspace/state/editor_states.h"
#include "workspace/state/tool_records.h"
#include "workspace/state/view_state.h"


HandToolState& hand_tool(const AppState& app) { return tools_of(app).get<HandToolState>(); }
bool hand_tool_frame(quorvane::ToolContext& ctx) {
  AppState& app = *ctx.app;
  HandDrag& d = hand_tool(app).hand_drag;
  if (ctx.hovered && ctx.left_pressed) {
    d.active = true;
    d.last = {ctx.mouse.x, ctx.mouse.y};
  }
  if (d.active && ctx.left_down) {
    view_of(app).view_pan.x += ctx.mouse.x - d.last.x;
    view_of(app).view_pan.y += ctx.mouse.y - d.last.y;
    d.last = {ctx.mouse.x, ctx.mouse.y};
  }
  if (ctx.released) d.active = false;
  if (ctx.hovered && ctx.right_pressed) {
    d.active = false;
    current_tool_of(app) = TOOL_SELECT;
  }
  return true;
}
