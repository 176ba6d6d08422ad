// The Chain tool: a zig-zag carbon chain dragged out from an atom or from empty
// canvas, its length following the drag, added on release.
#include "gui/tools/chain_tool.h"

#include <algorithm>
#include <cstdio>

#include "edit/chain_builder.h"
#include "edit/edit_frame.h"
#include "gui/canvas/picking.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/editor_states.h"
#include "workspace/state/status_line.h"
#include "workspace/state/tool_records.h"
#include "workspace/state/undo_history.h"
#include "workspace/state/view_state.h"

using namespace quorvane;

ChainToolState& chain_tool(const AppState& app) { return tools_of(app).get<ChainToolState>(); }

namespace {

// Draws the plan as it would be added, blue when it can be and red when it is refused, with the
// number of points beside the chain's end. The start point is not part of that number.
void draw_chain_preview(AppState& app, ToolContext& ctx, const ChainPlan& plan) {
  if (plan.points.empty() || !ctx.draw_list) return;
  ImDrawList* list = ctx.draw_list;
  const ViewState& view = view_of(app);
  auto map = [&](VecPt p) {
    return ImVec2(ctx.origin.x + view.graph_offset.x + view.graph_scale * p.x,
                  ctx.origin.y + view.graph_offset.y + view.graph_scale * p.y);
  };
  const ImU32 colour = plan.ok ? IM_COL32(74, 144, 217, 220) : IM_COL32(200, 60, 60, 220);
  // Follows the structure's bond width but stays at least one pixel wide.
  const float w = std::max(0.6f * editor_of(app).style.bond_width, 1.0f);
  ImVec2 prev = map(plan.start_point);
  for (const VecPt& p : plan.points) {
    const ImVec2 q = map(p);
    list->AddLine(prev, q, colour, w);
    list->AddCircleFilled(q, 2.5f, colour, 12);
    prev = q;
  }
  char count[16];
  std::snprintf(count, sizeof count, "%d", int(plan.points.size()));
  list->AddText(ImVec2(prev.x + 10, prev.y - 8), colour, count);
}

}  // namespace

// The drag record carries the gesture from frame to frame: a press fills it, each later frame
// rebuilds the plan from it, and a release commits that same plan, so what is added is what the
// preview showed.
bool chain_tool_frame(ToolContext& ctx) {
  AppState& app = *ctx.app;
  ChainDrag& d = chain_tool(app).chain_drag;
  const MoleculeGraph& g = editor_of(app).graph;
  if (ctx.hovered && ctx.left_pressed) {
    const AtomBondPick h = pick_atom_or_bond(app, ctx.local.x, ctx.local.y, 16, 10);
    d.start_atom = h.atom;
    // Starting on an atom takes the atom's own position instead of the pointer's, so the chain
    // begins exactly there.
    d.start = h.atom >= 0 ? VecPt{g.atoms[size_t(h.atom)].x, g.atoms[size_t(h.atom)].y}
                          : VecPt{ctx.graph_pos.x, ctx.graph_pos.y};
    d.end = {ctx.graph_pos.x, ctx.graph_pos.y};
    d.active = true;
  }
  if (d.active) {
    // Follows the pointer just while the button is held; on the release frame the last held
    // position stands.
    if (ctx.left_down) d.end = {ctx.graph_pos.x, ctx.graph_pos.y};
    const ChainPlan plan = build_chain_plan(g, d.start_atom, d.start, d.end, d.zigzag, 1.0f);
    draw_chain_preview(app, ctx, plan);
    if (ctx.released) {
      if (!plan.points.empty()) {
        if (plan.ok) {
          // Pushed before the graph changes, and for an accepted plan only, so a refused chain
          // adds no undo entry here.
          push_undo(app);
          const int32_t last = commit_chain_plan(editor_of(app), plan);
          refresh_double_bond_stereo(editor_of(app));
          if (last >= 0) {
            // Cleared first, so that the atom returned by the commit is left as the current one.
            selection_of(app).clear();
            selection_of(app).current_atom = last;
          }
        } else {
          set_status(app, plan.error, 2.5);
        }
      } else if (!plan.ok) {
        // A plan without points can still carry an error; one without points or error ends
        // silently.
        set_status(app, plan.error, 2.5);
      }
      d.active = false;
    }
  }
  if (ctx.hovered && ctx.right_pressed) {
    // Gives up a running chain with nothing added. It comes after the release branch, so a chain
    // released in this same frame is already in.
    d.active = false;
    current_tool_of(app) = TOOL_SELECT;
  }
  return true;
}
