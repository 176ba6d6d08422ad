// The Eraser: while the button is held, the atom, bond, arrow or sheet object under
// the brush goes, one item per frame; the whole stroke is one undo step.
#include <algorithm>

#include "gui/canvas/picking.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/tools/eraser_tool.h"
#include "gui/tools/pointer_gestures.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/delete_commands.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

EraserToolState& eraser_tool(const AppState& app) { return app.tools.get<EraserToolState>(); }

namespace {

// The stroke's one undo step, recorded before its first erasure, so that a stroke
// that erases nothing records none.
void record_stroke_step(AppState& app) {
  if (eraser_tool(app).eraser_recorded) return;
  eraser_tool(app).eraser_recorded = true;
  push_undo(app);
}

// Tries atom, bond, arrow and then sheet object, and returns after the first one it erases.
void erase_under_brush(ToolContext& ctx) {
  AppState& app = *ctx.app;
  const float r = eraser_tool(app).eraser_radius;
  // The second reach is 0.8 of the first: 10.4 pixels at the default radius of 13.
  const AtomBondPick h = pick_atom_or_bond(app, ctx.local.x, ctx.local.y, r, 0.8f * r);
  if (h.atom >= 0 || h.bond >= 0) record_stroke_step(app);
  if (h.atom >= 0) {
    delete_atom(app, h.atom);
    // Label texts are keyed by atom number, so the entry must go with the atom.
    app.atom_label_texts.erase(h.atom);
    return;
  }
  if (h.bond >= 0) {
    delete_bond(app, h.bond);
    return;
  }
  const int arrow = arrow_at_screen_point(app, ctx.origin, ctx.local.x, ctx.local.y, r);
  if (arrow > 0) {
    record_stroke_step(app);
    // If the arrow is not deleted, the search goes on to the sheet objects.
    if (delete_arrow_object(app, arrow)) return;
  }
  // No radius here: the object has to lie under the pointer itself, not just under the brush.
  const int id = object_at_screen_point(app, ctx.origin, ctx.local.x, ctx.local.y);
  Sheet* sheet = app.document.current_sheet();
  if (!sheet || id <= 0 || id == app.edited_fragment_id) return;
  const int index = sheet->object_index(id);
  // Fragments are left alone, so a brush stroke does not remove a whole molecule object at once.
  if (index < 0 || sheet->objects[size_t(index)].as_fragment()) return;
  record_stroke_step(app);
  sheet->objects.erase(sheet->objects.begin() + index);
  // The selection holds ids, so the erased object has to be taken out of both the set and the
  // current object.
  app.selection.objects.remove(id);
  if (app.selection.current_object == id) app.selection.current_object = -1;
  ++app.sheet_change_counter;
  ++app.sheet_object_generation;
}

}  // namespace

// Does nothing without a stroke, so each end_undo_step here matches one begin_undo_step and
// callers need not check first.
void end_eraser_stroke(AppState& app) {
  if (!eraser_tool(app).eraser_active) return;
  eraser_tool(app).eraser_active = false;
  end_undo_step(app);
}

bool eraser_tool_frame(ToolContext& ctx) {
  AppState& app = *ctx.app;
  // The eraser_active test keeps a second press from opening another undo step inside a running
  // stroke.
  if (ctx.hovered && ctx.left_pressed && !eraser_tool(app).eraser_active) {
    begin_undo_step(app);
    eraser_tool(app).eraser_active = true;
    eraser_tool(app).eraser_recorded = false;
    app.selection.clear();
  }
  if (eraser_tool(app).eraser_active && ctx.left_down) erase_under_brush(ctx);
  // Does not ask for hovered, so letting go outside the canvas also ends the stroke. It comes
  // after the erasing, which already starts in the frame of the press.
  if (eraser_tool(app).eraser_active && ctx.released) end_eraser_stroke(app);
  if (ctx.hovered && ctx.draw_list) {
    ctx.draw_list->AddCircleFilled(ctx.mouse, eraser_tool(app).eraser_radius, IM_COL32(220, 80, 80, 30), 24);
    ctx.draw_list->AddCircle(ctx.mouse, eraser_tool(app).eraser_radius, IM_COL32(200, 60, 60, 200), 24, 1.4f);
  }
  if (ctx.hovered && ctx.right_pressed) {
    // Ends the stroke before the tool changes; this handler would otherwise no longer be the one
    // to see the release, and the undo step would stay open.
    end_eraser_stroke(app);
    app.current_tool = TOOL_SELECT;
  }
  return true;
}
