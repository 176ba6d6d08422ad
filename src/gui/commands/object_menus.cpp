/*
 * Draws the context menus of arrows, other sheet objects, the bare sheet and catalytic cycles, and
 * holds the geometry edits that the arrow menu applies. Each menu takes its target from
 * app.context_target; those for objects and cycles look it up on the current sheet and draw
 * nothing when it is gone. The geometry functions change only the arrow they are given, so undo
 * steps and rebuilding the spline are left to the menu. Nodes, tails and spline points are flat
 * lists of floats, x and y in turn, and have to be handled in pairs.
 */
#include "gui/commands/object_menus.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/key_bindings.h"
#include "app/settings.h"
#include "gui/canvas/colour_menu.h"
#include "gui/canvas/menu_trace.h"
#include "gui/clipboard/clipboard_commands.h"
#include "gui/commands/command_table.h"
#include "gui/commands/cycle_menus.h"
#include "gui/menus/condition_icon_menu.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/commands/cycle_commands.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/undo_history.h"

using quorvane::PlacedArrow;
using quorvane::Sheet;
using quorvane::SheetObject;
namespace ik = quorvane::imgui_compat;

namespace {

void flip_items(AppState& app, int32_t id) {
  if (menu_trace::item("Flip Horizontal")) flip_object(app, id, true);
  if (menu_trace::item("Flip Vertical")) flip_object(app, id, false);
}

void copy_item(AppState& app) { command_menu_item(app, "edit.copy"); }

}  // namespace

// Straight means that the control point lies less than 0.1 from the midpoint, compared as squares.
// For ends (0, 0) and (10, 0), a control point at (5, 0.05) gives 0.0025 and passes, while (5,
// 0.2) gives 0.04 and does not.
bool arrow_is_straight(const PlacedArrow& a) {
  const float mx = (a.x1 + a.x2) / 2 - a.cx, my = (a.y1 + a.y2) / 2 - a.cy;
  return mx * mx + my * my < 0.01f;
}

// Puts a node in the middle of the longest segment, the first one on a tie. For an arrow from (0,
// 0) to (10, 0) with a node at (2, 0) the segments are 2 and 8 long, so (6, 0) is inserted after
// the old node. The caller rebuilds the spline.
void add_arrow_node(PlacedArrow& a) {
  std::vector<float> pts{a.x1, a.y1};
  // A stray last float without a partner is left out, so that the end point appended next stays
  // aligned as a pair.
  pts.insert(pts.end(), a.nodes.begin(), a.nodes.end() - ptrdiff_t(a.nodes.size() % 2));
  pts.push_back(a.x2);
  pts.push_back(a.y2);
  size_t best = 0;
  float best_len = -1;
  for (size_t i = 0; i + 3 < pts.size(); i += 2) {
    const float len = std::hypot(pts[i + 2] - pts[i], pts[i + 3] - pts[i + 1]);
    if (len > best_len) best_len = len, best = i;
  }
  // Segment best/2 runs from point best/2 to the next; node k sits at point k + 1.
  const size_t node_index = best / 2;  // insert before the node that ends the segment
  const float mx = (pts[best] + pts[best + 2]) / 2, my = (pts[best + 1] + pts[best + 3]) / 2;
  a.nodes.insert(a.nodes.begin() + ptrdiff_t(2 * node_index), {mx, my});
}

// The first call adds two tails at once, behind the start and 6 to either side; later calls add
// one, 12 beyond the outermost. An arrow from (0, 0) to (20, 0) gets (-10, -6) and (-10, 6), then
// (-10, 18).
void add_arrow_tail(PlacedArrow& a) {
  const float dx = a.x2 - a.x1, dy = a.y2 - a.y1;
  // The lower bound keeps the division defined for an arrow whose ends coincide.
  const float L = std::max(std::hypot(dx, dy), 0.001f);
  const float ux = dx / L, uy = dy / L, px = -uy, py = ux;
  if (a.tails.size() / 2 < 2) {
    const float back = std::max(L / 2, 6.0f);
    const float bx = a.x1 - back * ux, by = a.y1 - back * uy;
    a.tails = {bx - 6 * px, by - 6 * py, bx + 6 * px, by + 6 * py};
    return;
  }
  size_t best = 0;
  float best_side = -1e30f;
  for (size_t i = 0; i + 1 < a.tails.size(); i += 2) {
    const float side = (a.tails[i] - a.x1) * px + (a.tails[i + 1] - a.y1) * py;
    if (side > best_side) best_side = side, best = i;
  }
  const float tx = a.tails[best] + 12 * px, ty = a.tails[best + 1] + 12 * py;
  a.tails.push_back(tx);
  a.tails.push_back(ty);
}

// Keeps the rule that an arrow has no tails or at least two: three become two, but two become
// none, since a single one left over is cleared.
void remove_arrow_tail(PlacedArrow& a) {
  if (a.tails.size() >= 2) a.tails.resize(a.tails.size() - 2);
  if (a.tails.size() / 2 < 2) a.tails.clear();
}

void reverse_arrow(PlacedArrow& a) {
  const float sx = a.x1 + a.x2, sy = a.y1 + a.y2;
  std::swap(a.x1, a.x2);
  std::swap(a.y1, a.y2);
  // Tails are mirrored through the arrow's midpoint and so end up behind the new start. With ends
  // (0, 0) and (20, 0), a tail at (-10, 6) moves to (30, -6).
  for (size_t i = 0; i + 1 < a.tails.size(); i += 2) a.tails[i] = sx - a.tails[i], a.tails[i + 1] = sy - a.tails[i + 1];
  std::vector<float> nodes;
  // Nodes are taken from last to first, pair by pair; reversing the plain float list would swap x
  // with y.
  for (size_t i = a.nodes.size() / 2; i-- > 0;) {
    nodes.push_back(a.nodes[2 * i]);
    nodes.push_back(a.nodes[2 * i + 1]);
  }
  a.nodes = std::move(nodes);
  if (a.spline.size() >= 8) {
    // The list holds one start point and three more points per segment, 2 + 6k floats: 8 floats
    // are one segment, 14 are two.
    const size_t k = (a.spline.size() - 2) / 6;
    const std::vector<float>& s = a.spline;
    std::vector<float> r{s[6 * k], s[6 * k + 1]};
    for (size_t j = k; j-- > 0;) {
      const size_t b = 6 * j;
      // Each segment's points are written backwards, so P0 P1 P2 P3 becomes P3 P2 P1 P0. The
      // result is built apart, because s still refers to the old list.
      r.insert(r.end(), {s[b + 4], s[b + 5], s[b + 2], s[b + 3], s[b], s[b + 1]});
    }
    a.spline = std::move(r);
  }
}

// Removes the object and every mention of its id in the selection, so nothing selected points to a
// missing object. An unknown id changes nothing. The undo step is the caller's, taken before the
// call.
void delete_sheet_object(AppState& app, int32_t id) {
  Sheet* s = app.document.current_sheet();
  if (!s) return;
  const int at = s->object_index(id);
  if (at < 0) return;
  s->objects.erase(s->objects.begin() + at);
  Selection& sel = app.selection;
  sel.objects.erase(id);
  sel.arrows.erase(id);
  if (sel.current_object == id) sel.current_object = -1;
  if (sel.current_arrow == id) sel.current_arrow = -1;
  ++app.sheet_change_counter;
}

void arrow_context_menu(AppState& app) {
  const int32_t id = app.context_target.id;
  PlacedArrow* a = arrow_by_id(app, id);
  if (!a) return;
  if (menu_trace::begin_menu("Arrow Type")) {
    for (uint8_t t = 0; t <= 10; ++t)
      if (menu_trace::item(quorvane::arrow_type_label(t), nullptr, a->type == t)) {
        push_undo(app);
        a->type = t;
        // The type picked here is also stored as the arrow_kind setting and saved, so it outlasts
        // this arrow.
        app.settings.arrow_kind = t;
        save_settings(app);
      }
    ImGui::EndMenu();
  }
  if (menu_trace::item("Add Node")) {
    push_undo(app);
    add_arrow_node(*a);
    a->rebuild_spline();
  }
  // Looked up afresh by id, since the entries above may have run commands; the rest of the menu is
  // dropped if the arrow is gone.
  if (!(a = arrow_by_id(app, id))) return;
  if (!a->nodes.empty() && menu_trace::item("Clear Nodes")) {
    push_undo(app);
    // Both lists go together: a spline left behind would still count as one below and keep
    // Straighten and Add Tail hidden.
    a->nodes.clear();
    a->spline.clear();
  }
  const bool spline = a->spline.size() >= 8;
  // Only a bent arrow without a spline gets this entry. Moving the control point to the midpoint
  // makes arrow_is_straight true.
  if (!spline && !arrow_is_straight(*a) && menu_trace::item("Straighten")) {
    a->cx = (a->x1 + a->x2) / 2;
    a->cy = (a->y1 + a->y2) / 2;
  }
  // add_arrow_tail works from the line between the two ends alone, so it is offered only where the
  // arrow really follows that line.
  if (!spline && a->nodes.empty() && arrow_is_straight(*a) && menu_trace::item("Add Tail")) {
    push_undo(app);
    add_arrow_tail(*a);
  }
  if (a->tails.size() / 2 >= 2 && menu_trace::item("Remove Tail")) {
    push_undo(app);
    remove_arrow_tail(*a);
  }
  if (menu_trace::begin_menu("Color")) {
    uint32_t colour = 0;
    if (color_picker_menu(app.settings, &colour)) {
      if (PlacedArrow* live = arrow_by_id(app, id)) live->color = colour;
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndMenu();
  }
  if (!(a = arrow_by_id(app, id))) return;
  if (menu_trace::item("Reverse Direction")) {
    push_undo(app);
    reverse_arrow(*a);
  }
  flip_items(app, id);
  ImGui::Separator();
  copy_item(app);
  if (menu_trace::begin_menu("Insert Condition Icon Above")) {
    // The icon menu is given only app, so the arrow is made current first. An arrow that is
    // already current keeps the selection as it is, as this runs each frame the submenu is open.
    if (app.selection.current_arrow != id) {
      app.selection.clear();
      app.selection.current_arrow = id;
    }
    draw_condition_icon_menu(app);
    ImGui::EndMenu();
  }
  if (menu_trace::item("Delete Arrow", "Del")) {
    push_undo(app);
    // Stays the last entry: a must not be used once the object is erased.
    delete_sheet_object(app, id);
  }
}

void object_context_menu(AppState& app) {
  const int32_t id = app.context_target.id;
  Sheet* s = app.document.current_sheet();
  const SheetObject* o = s ? s->object_by_id(id) : nullptr;
  if (!o) return;
  if (o->as_fragment() && menu_trace::item("Edit Fragment")) set_edited_fragment(app, id);
  flip_items(app, id);
  ImGui::Separator();
  copy_item(app);
  if (menu_trace::item("Delete Object", "Del")) {
    push_undo(app);
    delete_sheet_object(app, id);
  }
}

void sheet_context_menu(AppState& app) {
  command_menu_item(app, "context.paste");
  // Pastes at the point stored for this menu, not where the mouse is when the entry is clicked.
  if (menu_trace::item("Paste SMILES (text)")) paste_clipboard_text_at(app, app.context_target.sheet_point);
  ImGui::Separator();
  command_menu_item(app, "edit.select_all");
}

void cycle_context_menu(AppState& app) {
  const ContextTarget& t = app.context_target;
  const Sheet* s = app.document.current_sheet();
  if (!s || t.cycle < 0 || size_t(t.cycle) >= s->cycles.size()) return;
  const int cycle = t.cycle, step = t.step, branch = t.branch;
  const int n = int(s->cycles[size_t(cycle)].nodes.size());
  char header[80];
  // Steps count from 0 inside and from 1 on screen, and the last one leads back to the first: with
  // 4 nodes, step 3 reads "4 -> 1". A cycle without nodes shows 0 and avoids a remainder by zero.
  std::snprintf(header, sizeof header, "Catalytic cycle, step %d -> %d", step + 1, n > 0 ? (step + 1) % n + 1 : 0);
  menu_trace::text_disabled(header);
  ImGui::Separator();
  float position = t.arc_position;
  if (branch >= 0) {
    if (menu_trace::item("Remove Side Arrow")) remove_cycle_branch(app, cycle, branch);
    ik::set_item_tooltip("Its text stays, as an ordinary text");
    ImGui::Separator();
    // For a side arrow the step menu gets -1 in place of a position along the arc.
    position = -1;
  }
  cycle_step_menu(app, cycle, step, position);
  ImGui::Separator();
  if (menu_trace::item("Tidy Cycle")) tidy_cycle(app, cycle);
  if (menu_trace::item("Reverse Cycle")) reverse_cycle(app, cycle);
  if (menu_trace::item("Remove Cycle")) remove_cycle(app, cycle);
}
