// The pointer tools' held button: drawing a bond, dragging an atom, the selection,
// an arrow or its handles and sheet objects; and the rotation handle above a
// selection of atoms.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "document/cycle_layout.h"
#include "document/sheet_arrangement.h"
#include "edit/atom_geometry.h"
#include "edit/edit_frame.h"
#include "gui/canvas/arrow_handles.h"
#include "gui/canvas/picking.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/objects/handle_drag.h"
#include "gui/tools/drag_engine.h"
#include "gui/tools/pointer_gestures.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/command_targets.h"
#include "workspace/commands/cycle_commands.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

namespace {

constexpr float kPi = 3.14159265358979f;

float beyond(ImVec2 p, VecPt q) { return std::hypot(p.x - q.x, p.y - q.y); }

// Brings an angle into the range above -pi up to pi. When the pointer crosses the negative x axis
// from 3.1 to -3.1, the raw difference of -6.2 becomes about 0.08, so the item turns a little
// instead of nearly a full circle.
float wrap_angle(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a <= -kPi) a += 2 * kPi;
  return a;
}

// Applies one frame of movement to the arrow named by arrow_handle_drag. The arrow is looked up by
// id each time, and a missing one ends the drag.
void drag_arrow_handle(ToolContext& ctx) {
  AppState& app = *ctx.app;
  ArrowHandleDrag& d = app.arrow_handle_drag;
  PlacedArrow* a = arrow_by_id(app, d.arrow);
  if (!a) {
    d.arrow = -1;
    d.handle = 0;
    return;
  }
  const ImVec2 p = ctx.local;
  const float zoom = app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f;
  const VecPt s{(p.x - app.view.view_pan.x) / zoom, (p.y - app.view.view_pan.y) / zoom};
  const int h = d.handle;
  if (h == ARROW_HANDLE_START || h == ARROW_HANDLE_END) {
    const bool start = h == ARROW_HANDLE_START;
    const VecPt fixed = start ? VecPt{a->x2, a->y2} : VecPt{a->x1, a->y1};
    const VecPt moving = start ? VecPt{a->x1, a->y1} : VecPt{a->x2, a->y2};
    if (app.settings.fixed_bonds) {
      const float shaft = std::hypot(moving.x - fixed.x, moving.y - fixed.y);
      const float want = std::hypot(s.x - fixed.x, s.y - fixed.y);
      // With fixed bonds the whole arrow turns and scales about its other end instead of moving
      // one end alone: a shaft of 40 pulled to 60 scales by 1.5. Near-zero lengths are skipped
      // because they give no direction and would divide by almost zero.
      if (shaft > 1e-4f && want > 1e-4f) {
        const float target = round_angle_15(std::atan2(s.y - fixed.y, s.x - fixed.x));
        const float now = std::atan2(moving.y - fixed.y, moving.x - fixed.x);
        const float turn = target - now;
        a->transform(fixed.x, fixed.y, std::cos(turn), std::sin(turn), want / shaft);
      }
    } else {
      VecPt q = s;
      const ImVec2 fs = sheet_to_screen(app, ImVec2(0, 0), fixed.x, fixed.y);
      if (ctx.shift && std::hypot(p.x - fs.x, p.y - fs.y) >= 0.1f) snap_angle_15(fixed.x, fixed.y, q.x, q.y);
      (start ? a->x1 : a->x2) = q.x;
      (start ? a->y1 : a->y2) = q.y;
      a->rebuild_spline();
    }
  } else if (h == ARROW_HANDLE_ROTATE) {
    const VecPt c = app.arrow_rotation_centre;
    const ImVec2 cs = sheet_to_screen(app, ImVec2(0, 0), c.x, c.y);
    const float angle = std::atan2(p.y - cs.y, p.x - cs.x);
    // The turn is taken frame by frame from the last pointer angle, not from the press.
    float delta = wrap_angle(angle - d.last_angle);
    d.last_angle = angle;
    if (ctx.shift || app.settings.fixed_bonds) {
      const float shaft = std::atan2(a->y2 - a->y1, a->x2 - a->x1);
      delta = round_angle_15(shaft + delta) - shaft;
    }
    if (std::fabs(delta) > 1e-6f) a->transform(c.x, c.y, std::cos(delta), std::sin(delta), 1);
  } else if (h == ARROW_HANDLE_BODY) {
    a->translate((p.x - d.last_point.x) / zoom, (p.y - d.last_point.y) / zoom);
  } else if (h == ARROW_HANDLE_BEND) {
    // Puts the control point so that the pointer lies halfway between it and the middle of the
    // shaft, where a quadratic curve passes: ends at y = 0 and the pointer at y = 3 give cy = 6.
    a->cx = 2 * s.x - 0.5f * (a->x1 + a->x2);
    a->cy = 2 * s.y - 0.5f * (a->y1 + a->y2);
  } else if (h == ARROW_HANDLE_WIDTH) {
    const ImVec2 p1 = sheet_to_screen(app, ImVec2(0, 0), a->x1, a->y1);
    const ImVec2 p2 = sheet_to_screen(app, ImVec2(0, 0), a->x2, a->y2);
    const float dx = p2.x - p1.x, dy = p2.y - p1.y, len = std::hypot(dx, dy);
    if (len > 0.1f) {
      // off is the pointer's distance from the shaft line in screen pixels. The first 14 count for
      // nothing and each further 8 add 1 to the width: 30 pixels give 2, and the clamp holds it
      // from 0.3 to 10.
      const float off = std::fabs((p.x - p1.x) * dy - (p.y - p1.y) * dx) / len;
      a->stroke = std::clamp((off - 14) / 8, 0.3f, 10.0f);
      app.settings.arrow_width = a->stroke;
    }
  } else if (h >= ARROW_HANDLE_NODE && h < ARROW_HANDLE_TAIL) {
    // nodes is a flat list of x, y pairs, so node 2 is at 4 and 5; a handle past the end of the
    // list changes nothing.
    const size_t i = size_t(h - ARROW_HANDLE_NODE) * 2;
    if (i + 1 < a->nodes.size()) {
      a->nodes[i] = s.x;
      a->nodes[i + 1] = s.y;
      a->rebuild_spline();
    }
  } else if (h >= ARROW_HANDLE_TAIL) {
    const size_t i = size_t(h - ARROW_HANDLE_TAIL) * 2;
    if (i + 1 < a->tails.size()) {
      a->tails[i] = s.x;
      a->tails[i + 1] = s.y;
    }
  }
  // The body drag measures from here in the next frame; without this update the distance already
  // covered would be added again each frame.
  d.last_point = {p.x, p.y};
  ++app.sheet_change_counter;
  ++app.sheet_object_generation;
}

}  // namespace

// Moves the gesture records that are active by one frame; the records, not the tool, decide what
// is dragged. p is relative to the canvas, m to the screen, and gp is in graph units, so they must
// not be mixed.
void pointer_tool_drag(ToolContext& ctx) {
  AppState& app = *ctx.app;
  const ImVec2 p = ctx.local, m = ctx.mouse, gp = ctx.graph_pos;
  const MoleculeGraph& g = app.editor.graph;
  if (!ctx.held) {
    // A handle drag whose button went up ends here.
    if (app.object_handle_drag != 0) end_object_drag(app);
    return;
  }
  BondDraw& bd = app.bond_draw;
  if (bd.active) {
    if (beyond(p, bd.press_point) > 5) bd.dragged = true;
    bd.end = {gp.x, gp.y};
    // A fixed bond has length 1 in graph units, so only the pointer's direction counts.
    if (app.settings.fixed_bonds) {
      const float t = round_angle_15(std::atan2(gp.y - bd.start.y, gp.x - bd.start.x));
      bd.end = {bd.start.x + std::cos(t), bd.start.y + std::sin(t)};
    }
    bd.target_atom = bd.dragged ? nearest_atom_within(app, p.x, p.y, bd.start_atom, 18) : -1;
    bd.target_fragment = bd.target_fragment_atom = -1;
    // Another structure is looked at only when no atom of the edited one is near, so an atom of
    // this graph wins.
    if (bd.dragged && bd.target_atom < 0) {
      const StructurePick other = pick_structure_item(app, p.x, p.y, 18, 8, true);
      if (other.object > 0 && other.atom >= 0) {
        bd.target_fragment = other.object;
        bd.target_fragment_atom = other.atom;
      }
    }
  }
  AtomPress& ap = app.atom_press;
  if (ap.atom >= 0) {
    if (beyond(p, ap.press_point) > 5) ap.moved = true;
    if (ap.moved && g.is_atom_live(ap.atom)) {
      float x = gp.x, y = gp.y;
      snap_dragged_atom(app, ap.atom, x, y);
      // The step closes at the end of this block, so it must be opened before move_atom. Later
      // moves open none, which keeps the whole drag to one undo step.
      std::optional<UndoStep> step;  // the drag's step, taken at its first move
      if (!ap.first_move_done) step.emplace(app);
      move_atom(app.editor, ap.atom, x, y, !ap.first_move_done);
      ap.first_move_done = true;
      ap.press_point = {p.x, p.y};
      ap.fuse_target = nearest_atom_within(app, p.x, p.y, ap.atom, 18);
    }
  }
  // A pressed bond of the selection turns into a selection drag after 5 pixels. first_move_done is
  // cleared so that the next move counts as the first of this drag.
  if (ap.bond_drags_selection && ap.bond >= 0 && beyond(p, ap.press_point) > 5) {
    ap.bond = -1;
    ap.bond_drags_selection = false;
    app.selection.absorb_current();
    app.selection_drag_active = true;
    ap.first_move_done = false;
  }
  if (app.selection_drag_active) {
    if (!ap.moved && beyond(p, ap.press_point) > 5) {
      ap.moved = true;
      start_align_guides(app, ap.press_point.x + ctx.origin.x, ap.press_point.y + ctx.origin.y, -1);
    }
    if (ap.moved) {
      const VecPt d = drag_delta_with_guides(app, m.x, m.y, ctx.alt);
      move_selection_by_screen_delta(app, d.x, d.y, !ap.first_move_done);
      ap.first_move_done = true;
      ap.press_point = {p.x, p.y};
    }
  }
  if (app.pressed_arrow > 0 && ctx.left_down && app.arrow_handle_drag.arrow <= 0 &&
      beyond(p, ap.press_point) > 4) {
    // The drag starts from the present pointer, so the few pixels spent passing the threshold do
    // not make the arrow jump.
    app.arrow_handle_drag = {app.pressed_arrow, ARROW_HANDLE_BODY, {p.x, p.y}, 0};
    app.pressed_arrow = -1;
  }
  if (app.arrow_handle_drag.arrow > 0) drag_arrow_handle(ctx);
  if (app.object_handle_drag != 0) {
    const float zoom = app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f;
    drag_handle(app, (p.x - app.view.view_pan.x) / zoom, (p.y - app.view.view_pan.y) / zoom);
  }
  ObjectPress& op = app.object_press;
  if (op.object > 0) {
    const std::vector<int> objects = selected_object_ids(app);
    const bool in_selection = std::find(objects.begin(), objects.end(), op.object) != objects.end();
    // A pressed object takes the rest along only if it is selected and something else is too;
    // otherwise it moves alone and the selection stays put.
    const bool whole = in_selection && (objects.size() > 1 || !app.selection.atoms.empty() ||
                                        app.selection.current_atom >= 0 || !selected_arrow_ids(app).empty());
    if (!op.moved && beyond(p, op.press_point) > 4) {
      op.moved = true;
      // One undo step at the threshold covers the whole drag, so a plain click adds none here.
      push_undo(app);
      start_align_guides(app, op.press_point.x + ctx.origin.x, op.press_point.y + ctx.origin.y,
                         whole ? -1 : op.object);
    }
    if (op.moved) {
      const VecPt d = drag_delta_with_guides(app, m.x, m.y, ctx.alt);
      if (whole)
        move_selection_by_screen_delta(app, d.x, d.y, false);
      else
        move_sheet_object_by_screen_delta(app, op.object, d.x, d.y);
      ++app.sheet_change_counter;
      op.press_point = {p.x, p.y};
    }
  }
  if (app.rubber_band.active) app.rubber_band.current = {m.x, m.y};
  if (app.arrow_drag_out.active) {
    app.arrow_drag_out.end = {m.x, m.y};
    if (ctx.shift || app.settings.fixed_bonds)
      snap_angle_15(app.arrow_drag_out.start.x, app.arrow_drag_out.start.y, app.arrow_drag_out.end.x,
                    app.arrow_drag_out.end.y);
  }
}

// Returns true for as long as the rotation is active, the release frame included. total_angle is
// the turn already applied, so each frame rotates by the difference alone: 0.50 after 0.45 turns
// by 0.05.
bool drag_rotation_handle(ToolContext& ctx) {
  AppState& app = *ctx.app;
  RotationDrag& r = app.rotation_drag;
  if (!r.active) return false;
  if (ctx.held) {
    const float a = std::atan2(ctx.mouse.y - r.pivot.y, ctx.mouse.x - r.pivot.x);
    const float delta = wrap_angle(a - r.last_angle);
    r.last_angle = a;
    float t = r.total_angle + delta;
    if (ctx.shift) t = round_angle_15(t);
    if (std::fabs(t - r.total_angle) > 1e-6f) {
      const std::vector<int> live = selected_live_atoms(app);
      const std::vector<int32_t> atoms(live.begin(), live.end());
      std::vector<int> objects = selected_object_ids(app);
      for (int id : selected_arrow_ids(app)) objects.push_back(id);
      // The pivot is on the screen; taking off the canvas origin and graph offset and dividing by
      // the scale gives graph units for rotate_atoms.
      const float px = (r.pivot.x - ctx.origin.x - app.view.graph_offset.x) / app.view.graph_scale;
      const float py = (r.pivot.y - ctx.origin.y - app.view.graph_offset.y) / app.view.graph_scale;
      if (!r.moved && !objects.empty()) push_undo(app);
      rotate_atoms(app.editor, atoms, px, py, t - r.total_angle, !r.moved);
      Sheet* sheet = app.document.current_sheet();
      const SheetObject* home = sheet ? sheet->object_by_id(app.edited_fragment_id) : nullptr;
      if (const PlacedFragment* f = home ? home->as_fragment() : nullptr; f && !objects.empty()) {
        // Sheet objects need the same pivot in sheet units, found through the edited fragment:
        // with scale 20, x = 100 and px = 3, sx is 160. Without that fragment they are not turned.
        const float sx = f->scale * px + f->x, sy = f->scale * py + f->y;
        for (int id : objects)
          if (SheetObject* o = sheet->object_by_id(id)) rotate_sheet_object(*o, sx, sy, t - r.total_angle, app.text_measurer);
        ++app.sheet_change_counter;
        ++app.sheet_object_generation;
      }
      r.moved = true;
      r.total_angle = t;
    }
  }
  if (ctx.released) {
    r.active = false;
    r.moved = false;
    refresh_double_bond_stereo(app.editor);
  }
  return true;
}

// The focused arc of a catalytic cycle shows its three handles: the pointer over
// a step's main arc focuses it, and the focus stays while the pointer is near
// one of its handles. A press on a handle records one undo step and drags it: the
// start and end gaps and the bow of that step follow the pointer.
bool drag_cycle_arc_handles(ToolContext& ctx, const EditorTool* tool) {
  AppState& app = *ctx.app;
  CycleHandleFocus& f = app.cycle_handle_focus;
  const Sheet* sheet = app.document.current_sheet();
  if (!tool || !tool->grabs_objects() || !sheet || sheet->cycles.empty()) {
    f = CycleHandleFocus{};
    return false;
  }
  const float zoom = app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f;
  const float sx = ctx.sheet_pos.x, sy = ctx.sheet_pos.y;
  // A drag under way comes before the focus logic, so the arc keeps following even when the
  // pointer leaves it. The frame that ends the drag returns true as well.
  if (f.drag_handle >= 0) {
    Sheet* edited = app.document.current_sheet();
    if (!ctx.held || f.drag_cycle < 0 || size_t(f.drag_cycle) >= edited->cycles.size()) {
      f.drag_cycle = f.drag_step = f.drag_handle = -1;
      return true;
    }
    CatalyticCycle& cycle = edited->cycles[size_t(f.drag_cycle)];
    // Steps can be fewer than nodes; growing the list lets the dragged step be written by index.
    if (cycle.steps.size() < cycle.nodes.size()) cycle.steps.resize(cycle.nodes.size());
    for (const CycleArcGeometry& arc : catalytic_cycle_layouts(app))
      if (arc.cycle == f.drag_cycle && arc.step == f.drag_step && size_t(arc.step) < cycle.steps.size()) {
        apply_arc_handle_drag(arc, f.drag_handle, sx, sy, 4 / zoom, cycle.steps[size_t(arc.step)]);
        ++app.sheet_change_counter;
        break;
      }
    return true;
  }
  f.drag_cycle = f.drag_step = -1;
  if (!ctx.hovered || pointer_gesture_in_progress(app)) return false;
  static constexpr const char* kTips[3] = {"Drag: space after the intermediate (the arc's start)",
                                           "Drag: space before the next intermediate (the arc's end)",
                                           "Drag: bow the arc out or in"};
  int near_handle = -1, near_cycle = -1, near_step = -1;
  // Distances are in sheet units, so dividing by the zoom keeps the reach at 7 and 21 pixels; at
  // zoom 2 they are 3.5 and 10.5. The nearest handle within 7 is taken, and the focus holds within
  // 21.
  float best = 7 / zoom, keep = 21 / zoom;
  bool keep_focus = false;
  for (const CycleArcGeometry& arc : catalytic_cycle_layouts(app)) {
    if (!arc.visible || arc.cycle != f.focus_cycle || arc.step != f.focus_step) continue;
    const float hx[3] = {arc.start_x, arc.end_x, arc.bow_x}, hy[3] = {arc.start_y, arc.end_y, arc.bow_y};
    for (int k = 0; k < 3; ++k) {
      const float d = std::hypot(hx[k] - sx, hy[k] - sy);
      if (d < best) best = d, near_handle = k, near_cycle = arc.cycle, near_step = arc.step;
      keep_focus = keep_focus || d <= keep;
    }
  }
  // Handles win over arcs, so a handle lying on top of another arc does not lose the focus to it.
  if (near_handle >= 0) {
    if (ctx.clicked) {
      push_undo(app);
      f.drag_cycle = near_cycle;
      f.drag_step = near_step;
      f.drag_handle = near_handle;
      return true;
    }
    ImGui::SetTooltip("%s", kTips[near_handle]);
    return false;
  }
  CycleArrowRole hit;
  float fraction = 0;
  if (pick_cycle_arc(app, ctx.local.x, ctx.local.y, &hit, &fraction) && hit.branch < 0) {
    f.focus_cycle = hit.cycle;
    f.focus_step = hit.step;
  } else if (!keep_focus) {
    f.focus_cycle = f.focus_step = -1;
  }
  return false;
}
