// The Lasso: a freehand loop selects the atoms, bonds, arrows and objects it
// encloses.
#include "gui/tools/lasso_tool.h"

#include <vector>

#include "gui/canvas/arrow_handles.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/tools/pointer_gestures.h"
#include "gui/tools/tool_frames.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_records.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/editor_states.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/state/tool_records.h"

using namespace quorvane;

LassoToolState& lasso_tool(const AppState& app) { return tools_of(app).get<LassoToolState>(); }

namespace {

// Counts how many edges of the closed loop lie to the right of the point; an odd count is inside.
// In the square from (0, 0) to (10, 10), the point (5, 5) has only the edge at x = 10 to its
// right, so it is inside.
bool in_loop(const std::vector<VecPt>& loop, float x, float y) {
  if (loop.size() < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const VecPt& p = loop[j];
    const VecPt& q = loop[i];
    // One end must be above the point's level and the other not, so a shared corner counts once
    // and a level edge never reaches the division.
    if ((y < p.y) != (y < q.y)) {
      const float cx = p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y + 1e-9f);
      if (x < cx) inside = !inside;
    }
  }
  return inside;
}

bool box_in_loop(const std::vector<VecPt>& loop, ImVec2 lo, ImVec2 hi) {
  // Only the corners are tested: a box counts when all four are inside.
  return in_loop(loop, lo.x, lo.y) && in_loop(loop, hi.x, lo.y) && in_loop(loop, hi.x, hi.y) &&
         in_loop(loop, lo.x, hi.y);
}

void add_point(AppState& app, ImVec2 m) {
  std::vector<VecPt>& pts = lasso_tool(app).lasso_points;
  if (!pts.empty()) {
    const float dx = m.x - pts.back().x, dy = m.y - pts.back().y;
    // Points closer than 3 pixels to the last are dropped, which keeps a resting mouse from
    // growing the loop every frame.
    if (dx * dx + dy * dy < 9) return;
  }
  pts.push_back({m.x, m.y});
}

void select_enclosed(ToolContext& ctx) {
  const std::vector<VecPt>& loop = lasso_tool(*ctx.app).lasso_points;
  // A click or tiny stroke encloses nothing: it clears the selection, or with Shift keeps it and
  // takes in the current item.
  if (loop.size() < 3) {
    Selection& s = selection_of(*ctx.app);
    if (ctx.shift)
      s.absorb_current();
    else
      s.clear();
    return;
  }
  select_in_screen_region(
      ctx, [&](ImVec2 p) { return in_loop(loop, p.x, p.y); },
      [&](ImVec2 lo, ImVec2 hi) { return box_in_loop(loop, lo, hi); });
}

}  // namespace

bool lasso_tool_frame(ToolContext& ctx) {
  AppState& app = *ctx.app;
  if (ctx.hovered && ctx.left_pressed) {
    lasso_tool(app).lasso_active = true;
    lasso_tool(app).lasso_points.clear();
    add_point(app, ctx.mouse);
  }
  if (lasso_tool(app).lasso_active && ctx.left_down) add_point(app, ctx.mouse);
  if (lasso_tool(app).lasso_active && ctx.released) {
    lasso_tool(app).lasso_active = false;
    // The selection reads the stored points, so it must run before they are cleared.
    select_enclosed(ctx);
    lasso_tool(app).lasso_points.clear();
  }
  if (lasso_tool(app).lasso_active && ctx.draw_list && lasso_tool(app).lasso_points.size() >= 2) {
    std::vector<ImVec2> pts;
    for (const VecPt& p : lasso_tool(app).lasso_points) pts.emplace_back(p.x, p.y);
    imgui_compat::add_concave_poly_filled(ctx.draw_list, pts.data(), int(pts.size()), IM_COL32(74, 144, 217, 25));
    ctx.draw_list->AddPolyline(pts.data(), int(pts.size()), IM_COL32(74, 144, 217, 200), ImDrawFlags_Closed, 1.4f);
  }
  // A right press drops the stroke without selecting and goes back to the Select tool.
  if (ctx.hovered && ctx.right_pressed) {
    lasso_tool(app).lasso_active = false;
    lasso_tool(app).lasso_points.clear();
    current_tool_of(app) = TOOL_SELECT;
  }
  return true;
}
