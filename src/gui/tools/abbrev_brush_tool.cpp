// The Abbreviation brush: the left button contracts the known groups under the
// brush into their labels, the right button expands contracted groups; a stroke is
// one undo step.
#include "gui/tools/abbrev_brush_tool.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "edit/group_contraction.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/status_line.h"
#include "workspace/state/tool_records.h"
#include "workspace/state/undo_history.h"
#include "workspace/state/view_state.h"

using namespace quorvane;

AbbrevToolState& abbrev_tool(const AppState& app) { return tools_of(app).get<AbbrevToolState>(); }

namespace {

// Collects the atoms under the brush first and changes the graph afterwards, so the walk over the
// atom slots is not disturbed. Distances are measured in view pixels and compared squared: with a
// radius of 26, an atom 10 across and 24 down gives 676 and is just inside.
void brush_step(ToolContext& ctx) {
  AppState& app = *ctx.app;
  GraphWithStyle& ed = editor_of(app);
  const MoleculeGraph& g = ed.graph;
  const ViewState& view = view_of(app);
  const float r2 = abbrev_tool(app).abbrev_radius * abbrev_tool(app).abbrev_radius;
  std::vector<std::pair<float, int32_t>> under;
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    const float dx = view.graph_offset.x + view.graph_scale * r.x - ctx.local.x;
    const float dy = view.graph_offset.y + view.graph_scale * r.y - ctx.local.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 <= r2) under.emplace_back(d2, a);
  }
  // Nearest atoms go first, and equal distances are settled by the lower index.
  std::sort(under.begin(), under.end());
  int changed = 0;
  std::string label;
  for (const auto& [d2, a] : under) {
    // Checked again here because an earlier turn of this loop may have changed the graph.
    if (!g.is_atom_live(a)) continue;
    if (abbrev_tool(app).abbrev_stroke < 0) {
      if (expand_contracted_group(ed, a)) ++changed;
      continue;
    }
    // The step repeats on each frame the button is held, so atoms already contracted or hidden by
    // a contraction are passed over.
    if (g.atom_hidden_by_contraction(a) || g.find_contraction(a)) continue;
    if (contract_group_at_atom(ed, a)) {
      ++changed;
      if (const Contraction* c = g.find_contraction(a)) label = c->label;
    }
  }
  if (changed == 0) return;
  push_undo(app);
  if (abbrev_tool(app).abbrev_stroke < 0)
    set_status(app, "expanded a group", 2.5);
  else
    set_status(app, label.empty() ? std::string("contracted a group") : "contracted " + label, 2.5);
}

// The direction is 1 to contract and -1 to expand; 0 is reserved for no stroke.
void start_stroke(AppState& app, int direction) {
  begin_undo_step(app);
  abbrev_tool(app).abbrev_stroke = direction;
}

}  // namespace

// Does nothing without a running stroke, so an extra call cannot close an undo step that was not
// begun here.
void end_abbrev_stroke(AppState& app) {
  if (abbrev_tool(app).abbrev_stroke == 0) return;
  abbrev_tool(app).abbrev_stroke = 0;
  end_undo_step(app);
}

bool abbrev_brush_frame(ToolContext& ctx) {
  AppState& app = *ctx.app;
  // A stroke starts only over the canvas and when none is running, so the other button is ignored
  // until it ends. If both are pressed in one frame, the left one wins.
  if (abbrev_tool(app).abbrev_stroke == 0 && ctx.hovered && ctx.left_pressed)
    start_stroke(app, 1);
  else if (abbrev_tool(app).abbrev_stroke == 0 && ctx.hovered && ctx.right_pressed)
    start_stroke(app, -1);
  if ((abbrev_tool(app).abbrev_stroke > 0 && ctx.left_down) || (abbrev_tool(app).abbrev_stroke < 0 && ctx.right_down)) brush_step(ctx);
  // Does not ask for hover, so a release outside the canvas still ends the stroke.
  if ((abbrev_tool(app).abbrev_stroke > 0 && ctx.released) || (abbrev_tool(app).abbrev_stroke < 0 && ctx.right_released))
    end_abbrev_stroke(app);
  if (ctx.hovered && ctx.draw_list) {
    ImDrawList* list = ctx.draw_list;
    const bool expanding = abbrev_tool(app).abbrev_stroke < 0;
    const ImU32 fill = expanding ? IM_COL32(210, 140, 60, 34) : IM_COL32(70, 140, 210, 34);
    const ImU32 ring = expanding ? IM_COL32(210, 140, 60, 210) : IM_COL32(70, 140, 210, 210);
    const ImVec2 m = ctx.mouse;
    list->AddCircleFilled(m, abbrev_tool(app).abbrev_radius, fill, 28);
    list->AddCircle(m, abbrev_tool(app).abbrev_radius, ring, 28, 1.4f);
    for (const float side : {-1.0f, 1.0f}) {
      const ImVec2 inner(m.x + side * 3, m.y), outer(m.x + side * 8, m.y);
      // The heads point outwards for expanding and inwards for contracting. With the mouse at x =
      // 100 the right-hand arrow runs from 103 to 108, and its tip is at 103 when contracting.
      const ImVec2 tip = expanding ? outer : inner, tail = expanding ? inner : outer;
      list->AddLine(inner, outer, ring, 1.6f);
      list->AddLine(tip, ImVec2(tail.x, tail.y - 3.4f), ring, 1.4f);
      list->AddLine(tip, ImVec2(tail.x, tail.y + 3.4f), ring, 1.4f);
    }
  }
  return true;
}
