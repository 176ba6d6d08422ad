// The Ring tool: a regular ring of ring_size on empty canvas, through an atom or
// fused onto a bond, planned for the mouse every frame and committed on a click.
#include "gui/tools/ring_tool.h"

#include "edit/edit_frame.h"
#include "edit/ring_builder.h"
#include "gui/canvas/picking.h"
#include "gui/canvas/tool_previews.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_states.h"
#include "workspace/state/status_line.h"
#include "workspace/state/tool_records.h"

using namespace quorvane;

// Takes a const AppState yet returns a mutable reference, which is how the frame code below stores
// its plan.
RingToolState& ring_tool(const AppState& app) { return tools_of(app).get<RingToolState>(); }

// The plan is rebuilt before the click is tested, so a commit uses the ring just planned for this
// mouse position and not one from an earlier frame.
bool ring_tool_frame(ToolContext& ctx) {
  AppState& app = *ctx.app;
  const MoleculeGraph& g = editor_of(app).graph;
  const AtomBondPick h = pick_atom_or_bond(app, ctx.local.x, ctx.local.y, 16, 10);
  // An atom takes precedence over a bond, and only a miss on both gives a free ring centred on the
  // mouse position passed in.
  if (h.atom >= 0)
    ring_tool(app).ring_plan = build_spiro_ring_plan(g, h.atom, ring_tool(app).ring_size, ring_tool(app).ring_aromatic, 1.0f);
  else if (h.bond >= 0)
    ring_tool(app).ring_plan = build_fused_ring_plan(g, h.bond, ring_tool(app).ring_size, ring_tool(app).ring_aromatic);
  else
    ring_tool(app).ring_plan = build_free_ring_plan({ctx.graph_pos.x, ctx.graph_pos.y}, ring_tool(app).ring_size, ring_tool(app).ring_aromatic, 1.0f);
  if (ctx.inside && ctx.draw_list) draw_ring_preview(app, ctx.origin, ring_tool(app).ring_plan);
  if (ctx.hovered && ctx.left_pressed) {
    // A plan that failed is never committed; its own error text is shown instead.
    if (!ring_tool(app).ring_plan.ok) {
      set_status(app, ring_tool(app).ring_plan.error, 2.5);
    } else if (commit_ring_plan(editor_of(app), ring_tool(app).ring_plan)) {
      // Double-bond stereo is refreshed only after a successful commit, since nothing has been
      // added otherwise.
      refresh_double_bond_stereo(editor_of(app));
    }
  }
  if (ctx.hovered && ctx.right_pressed) current_tool_of(app) = TOOL_SELECT;
  return true;
}
