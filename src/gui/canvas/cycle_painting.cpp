/*
 * Paints the arcs of the sheet's catalytic cycles, then, with the select tool, three handles on
 * one arc. Arcs come as placed arrows and are mapped to the screen by the view's zoom and pan;
 * handles come from the cycle layouts, and the focus record says which step has them and which
 * handle is being dragged. Handles are painted last so that they lie over the arcs.
 */
#include "gui/canvas/cycle_painting.h"

#include <algorithm>

#include "depict/arrows.h"
#include "gui/canvas/canvas_frame.h"
#include "gui/canvas/draw_list_painter.h"
#include "gui/canvas/sheet_geometry.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/cycle_commands.h"

using namespace quorvane;

namespace {

constexpr ImU32 kHandleBlue = IM_COL32(0xE6, 0x78, 0x28, 0xFF);  // 0xFF2878E6
constexpr ImU32 kWhite = IM_COL32(0xFF, 0xFF, 0xFF, 0xFF);
constexpr uint32_t kInkArgb = 0xFF1A1A1A;

void round_handle(ImDrawList* list, ImVec2 p, bool dragged) {
  list->AddCircleFilled(p, 4, dragged ? kHandleBlue : kWhite);
  list->AddCircle(p, 4, kHandleBlue, 0, 1.5f);
}

void diamond_handle(ImDrawList* list, ImVec2 p, bool dragged) {
  // Clockwise on the screen, so that the anti-aliased fringe lies outside.
  const ImVec2 left(p.x - 5, p.y), above(p.x, p.y - 5), right(p.x + 5, p.y), below(p.x, p.y + 5);
  list->AddQuadFilled(left, above, right, below, dragged ? kHandleBlue : kWhite);
  list->AddQuad(left, above, right, below, kHandleBlue, 1.5f);
}

}  // namespace

void paint_cycle_arcs(CanvasFrame& f) {
  AppState& app = f.app;
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet || sheet->cycles.empty()) return;
  DrawListPainter painter(f.list);
  const ViewTransform t{app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f, f.origin.x + app.view.view_pan.x,
                        f.origin.y + app.view.view_pan.y};
  for (const PlacedArrow& a : sheet_cycle_arcs(app, nullptr)) {
    const std::vector<VecPt> path = arrow_path_points(a, t);
    // Two floors keep thin arcs visible: a stroke below 0.05 counts as 0.05, and the result is at
    // least half a pixel. Stroke 2 at zoom 10 gives about 4.2 pixels.
    const float w = std::max(std::max(a.stroke, 0.05f) * 0.21166667f * app.view.view_zoom, 0.5f);
    // A colour of 0 stands for the default ink; any other is made opaque whatever its top byte
    // holds.
    draw_arrow_object(painter, path, a.type, w, a.color ? 0xFF000000u | (a.color & 0xFFFFFF) : kInkArgb);
  }

  if (app.current_tool != TOOL_SELECT) return;
  const CycleHandleFocus& focus = app.cycle_handle_focus;
  // During a drag the dragged step keeps its handles even if the focus names another one; a
  // negative cycle means there is none to show.
  const bool dragging = focus.drag_handle >= 0;
  const int cycle = dragging ? focus.drag_cycle : focus.focus_cycle;
  const int step = dragging ? focus.drag_step : focus.focus_step;
  if (cycle < 0) return;
  for (const CycleArcGeometry& arc : catalytic_cycle_layouts(app)) {
    if (arc.cycle != cycle || arc.step != step || !arc.visible) continue;
    // Handle 0 is the start, 1 the end and 2 the bow point; the one being dragged is filled.
    round_handle(f.list, sheet_to_screen(app, f.origin, arc.start_x, arc.start_y), dragging && focus.drag_handle == 0);
    round_handle(f.list, sheet_to_screen(app, f.origin, arc.end_x, arc.end_y), dragging && focus.drag_handle == 1);
    diamond_handle(f.list, sheet_to_screen(app, f.origin, arc.bow_x, arc.bow_y), dragging && focus.drag_handle == 2);
  }
}
