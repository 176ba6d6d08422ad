// The pointer tools' press, double-click and right-click, switching the working
// structure under the mouse, and the helpers these share with the release.
#include <algorithm>
#include <cmath>
#include <set>

#include "chem/ring_cache.h"
#include "chem/ring_hits.h"
#include "core/elements.h"
#include "depict/arrow_presets.h"
#include "edit/atom_edits.h"
#include "edit/atom_geometry.h"
#include "gui/canvas/arrow_handles.h"
#include "gui/canvas/picking.h"
#include "gui/canvas/selection_box.h"
#include "gui/canvas/selection_screen.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/canvas/stoich_canvas.h"
#include "gui/commands/label_editing.h"
#include "gui/objects/handle_drag.h"
#include "gui/tools/pointer_gestures.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/arrow_drop.h"
#include "workspace/commands/command_targets.h"
#include "workspace/commands/cycle_commands.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

namespace {

// The projection factor t is clamped to 0..1, so a point beyond an end is measured to that end.
// With a = (0, 0), b = (10, 0) and p = (13, 4), t = 1.3 becomes 1 and the distance is 5, not 4. A
// segment shorter than 0.1 px counts as a point, which keeps l2 from being a near-zero divisor.
float segment_distance(ImVec2 p, ImVec2 a, ImVec2 b) {
  const float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  if (std::sqrt(l2) < 0.1f) return screen_distance(p, a);
  const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0f, 1.0f);
  return screen_distance(p, ImVec2(a.x + t * dx, a.y + t * dy));
}

bool is_fragment_id(const AppState& app, int id) {
  const Sheet* sheet = app.document.current_sheet();
  const SheetObject* o = sheet ? sheet->object_by_id(id) : nullptr;
  return o && o->as_fragment();
}

// Inverts the view transform of the working structure: local.x 150 with offset 50 and scale 20
// gives 5. It must run again whenever another structure becomes the edited one, as the old
// graph_pos belongs to the previous offset and scale.
void refresh_graph_pos(ToolContext& ctx) {
  const AppState& app = *ctx.app;
  ctx.graph_pos = ImVec2((ctx.local.x - app.view.graph_offset.x) / app.view.graph_scale,
                         (ctx.local.y - app.view.graph_offset.y) / app.view.graph_scale);
}

}  // namespace

// ---- helpers -------------------------------------------------------------------

int draw_element_number(const AppState& app) {
  const int z = element_number(app.drawing.draw_element);
  return z > 0 ? z : 6;
}

// An unknown symbol or a dead atom disarms the element but returns false, so the caller still
// handles the click as an ordinary one.
bool apply_armed_element(AppState& app, int atom) {
  if (!app.drawing.element_armed) return false;
  const int z = element_number(app.drawing.draw_element);
  if (z == 0 || !app.editor.graph.is_atom_live(atom)) {
    app.drawing.element_armed = false;
    return false;
  }
  // An atom that already is this element is left unedited, yet the click still counts as used and
  // the function returns true.
  if (app.editor.graph.atoms[size_t(atom)].elem != z) set_atom_element(app.editor, atom, z);
  app.drawing.element_armed = false;
  // In the Draw tool with bond style 0 the armed element was good for one atom only, so drawing
  // goes back to carbon.
  if (app.current_tool == TOOL_DRAW_ATOM && app.drawing.draw_bond_style == 0) app.drawing.draw_element = "C";
  app.selection.current_atom = -1;
  return true;
}

void disarm_element(AppState& app) {
  if (!app.drawing.element_armed) return;
  app.drawing.element_armed = false;
  if (app.current_tool == TOOL_DRAW_ATOM && app.drawing.draw_bond_style == 0) app.drawing.draw_element = "C";
}

// A position outside 1..3 leaves the current status text standing.
void announce_double_bond_position(AppState& app, int position) {
  const char* text = position == 1   ? "double bond: second line on the right (press again: left)"
                     : position == 2 ? "double bond: second line on the left (press again: centred)"
                     : position == 3 ? "double bond: centred (press again: right)"
                                     : nullptr;
  if (text) set_status(app, text, 2.5);
}

// Ids of 0 and below mean no object, so a caller may pass an unset -1 and get null. The result
// points at the sheet's own object and is valid only as long as that object stays in place.
PlacedFragment* find_placed_fragment(AppState& app, int id) {
  Sheet* sheet = app.document.current_sheet();
  if (!sheet || id <= 0) return nullptr;
  for (SheetObject& o : sheet->objects)
    if (PlacedFragment* f = o.as_fragment(); f && f->id == id) return f;
  return nullptr;
}

// Goes from structure units to the sheet, then to the screen: a.x = 3 with scale 2 and f.x = 10 is
// 16 on the sheet; zoom 4, origin 100 and pan 5 make it 169. The atom index is used unchecked, so
// it must belong to f.graph.
ImVec2 placed_atom_screen_point(AppState& app, ImVec2 origin, const PlacedFragment& f, int atom) {
  const AtomRecord& a = f.graph.atoms[size_t(atom)];
  return ImVec2((f.scale * a.x + f.x) * app.view.view_zoom + origin.x + app.view.view_pan.x,
                (f.scale * a.y + f.y) * app.view.view_zoom + origin.y + app.view.view_pan.y);
}

int arrow_at_screen_point(AppState& app, ImVec2 origin, float x, float y, float radius) {
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet) return -1;
  const ImVec2 p(origin.x + x, origin.y + y);
  int best = -1;
  float best_d = 1e30f;
  for (const SheetObject& o : sheet->objects) {
    const PlacedArrow* a = o.get_if<PlacedArrow>();
    if (!a) continue;
    const std::vector<ImVec2> path = arrow_screen_polyline(app, origin, *a);
    // An arrow is hit along its shaft polyline and, where it has them, its tail feet and the bar
    // they stand on. The bar's coordinates are read only when tail_feet returns true.
    std::vector<std::pair<ImVec2, ImVec2>> segments;
    for (size_t i = 0; i + 1 < path.size(); ++i) segments.emplace_back(path[i], path[i + 1]);
    std::vector<std::pair<VecPt, VecPt>> feet;
    float bx0, by0, bx1, by1;
    if (a->tail_feet(feet, bx0, by0, bx1, by1)) {
      for (const auto& [tail, foot] : feet)
        segments.emplace_back(sheet_to_screen(app, origin, tail.x, tail.y), sheet_to_screen(app, origin, foot.x, foot.y));
      segments.emplace_back(sheet_to_screen(app, origin, bx0, by0), sheet_to_screen(app, origin, bx1, by1));
    }
    // Thick arrows get a wider catch zone: with radius 8, a stroke of 1 gives max(7.5, 8) = 8 px
    // and a stroke of 2 gives 11 px.
    const float limit = std::max(3.5f * a->stroke + 4, radius);
    for (const auto& [s, e] : segments) {
      const float d = segment_distance(p, s, e);
      // Being strict, the comparison keeps the earlier arrow on the sheet when two are equally
      // near.
      if (d < limit && d < best_d) {
        best_d = d;
        best = a->id;
      }
    }
  }
  return best;
}

// Collects the groups first and adds their members afterwards. One pass is enough, because an atom
// or object carries a single group number and so a new member cannot bring in a further group.
// Group 0 means ungrouped and is never collected; otherwise one loose atom would pull in all the
// others.
void widen_by_groups(AppState& app, std::vector<int>& atoms, std::vector<int>& objects) {
  const MoleculeGraph& g = app.editor.graph;
  const Sheet* sheet = app.document.current_sheet();
  std::set<int> groups;
  for (int a : atoms)
    if (g.is_atom_live(a) && g.atoms[size_t(a)].group != 0) groups.insert(g.atoms[size_t(a)].group);
  if (sheet)
    for (int id : objects)
      if (const SheetObject* o = sheet->object_by_id(id); o && o->group_number() != 0) groups.insert(o->group_number());
  // Without a group both lists stay exactly as passed in; past this point they come back sorted
  // and free of duplicates.
  if (groups.empty()) return;
  std::set<int> a_out(atoms.begin(), atoms.end()), o_out(objects.begin(), objects.end());
  for (int32_t a : g.atom_slots())
    if (groups.count(g.atoms[size_t(a)].group)) a_out.insert(a);
  if (sheet)
    for (int group : groups)
      for (int32_t id : sheet->object_ids_in_group(group)) o_out.insert(id);
  atoms.assign(a_out.begin(), a_out.end());
  objects.assign(o_out.begin(), o_out.end());
}

bool switch_to_structure_under_mouse(ToolContext& ctx, bool by_area) {
  AppState& app = *ctx.app;
  const StructurePick r = pick_structure_item(app, ctx.local.x, ctx.local.y, 10, 12, false);
  // A hit with a negative object id lies on the working structure itself, which takes precedence
  // over any ring area of another one.
  if (r.object < 0 && (r.atom >= 0 || r.bond >= 0)) return false;
  int target = -1;
  if (r.object > 0 && (r.atom >= 0 || r.bond >= 0)) {
    target = r.object;
  } else if (by_area && app.view.view_zoom > 0 &&
             !rings_at_point(app.editor.graph, ctx.graph_pos.x, ctx.graph_pos.y, nullptr, &app.caches.ring_cache)) {
    // The index must be brought up to date before the query. It only narrows the candidates; the
    // ring test below decides, and the first structure that passes is taken.
    refresh_sheet_object_index(app);
    std::vector<int32_t> ids;
    app.sheet_object_index.query_radius(ctx.sheet_pos.x, ctx.sheet_pos.y, 0, ids);
    for (int32_t id : ids) {
      if (id == app.edited_fragment_id) continue;
      PlacedFragment* f = find_placed_fragment(app, id);
      // Written as a negation so that a NaN scale is skipped along with zero and negative ones,
      // since the scale is a divisor in the next step.
      if (!f || !(f->scale > 0)) continue;
      // The mouse is brought into the structure's own units: sheet x 30 with f->x = 10 and scale 2
      // is 10. Ring caches are keyed by topology hash, so structures with equal hashes share an
      // entry.
      if (rings_at_point(f->graph, (ctx.sheet_pos.x - f->x) / f->scale, (ctx.sheet_pos.y - f->y) / f->scale, nullptr,
                         &app.caches.placed_ring_caches[f->graph.topology_hash()])) {
        target = id;
        break;
      }
    }
  }
  if (target <= 0) return false;
  set_edited_fragment(app, target);
  // The edited id is read back because the switch may not have happened; refreshing graph_pos is
  // right only after a real change.
  if (app.edited_fragment_id != target) return false;
  refresh_graph_pos(ctx);
  return true;
}

// ---- the shared handler ----------------------------------------------------------

bool builtin_tool_handler(ToolContext& ctx, const EditorTool* tool) {
  if (drag_rotation_handle(ctx)) return true;
  if (drag_cycle_arc_handles(ctx, tool)) return true;
  if (pointer_tool_double_click(ctx, tool)) return true;
  // A press returns true only when a handle or a drag of the selection takes it. An ordinary press
  // is merely recorded and returns false, so the drag, release and right-click steps still run in
  // this frame.
  if (pointer_tool_press(ctx, tool)) return true;
  pointer_tool_drag(ctx);
  handle_click_edit(ctx, tool);
  pointer_tool_right_click(ctx);
  return true;
}

// Tries the targets in a fixed order: handles and objects already selected, then the tool's own
// action (placing arrows or drawing bonds), then atom, bond, arrow, sheet object and empty canvas.
// The first match records its press state and returns, so moving a block changes what wins where
// items overlap.
bool pointer_tool_press(ToolContext& ctx, const EditorTool* tool) {
  AppState& app = *ctx.app;
  if (!ctx.clicked) return false;
  // A gesture still under way keeps its recorded start; a new press must not overwrite it.
  if (app.atom_press.moved || app.rubber_band.active || app.selection_drag_active || app.arrow_drag_out.active)
    return false;
  const ImVec2 p = ctx.local, m = ctx.mouse, origin = ctx.origin;
  const MoleculeGraph& g = app.editor.graph;
  Selection& sel = app.selection;

  if (tool->grabs_objects()) {
    if (PlacedArrow* arrow = arrow_by_id(app, sel.current_arrow)) {
      const int h = arrow_handle_at(app, origin, *arrow, p.x, p.y);
      if (h != ARROW_HANDLE_NONE) {
        // The undo step is taken at the press, before the handle drag can change the arrow.
        push_undo(app);
        app.arrow_handle_drag = {sel.current_arrow, h, {p.x, p.y}, 0};
        if (h == ARROW_HANDLE_ROTATE) {
          ObjectBounds box;
          // The arrow turns about the middle of its bounds, or about the midpoint of its two ends
          // when no bounds can be had.
          app.arrow_rotation_centre = arrow_bounds(app, *arrow, box)
                                          ? VecPt{0.5f * (box.x0 + box.x1), 0.5f * (box.y0 + box.y1)}
                                          : VecPt{0.5f * (arrow->x1 + arrow->x2), 0.5f * (arrow->y1 + arrow->y2)};
          // The origin is passed as zero because p is canvas-local; adding the real origin would
          // shift the centre against p and falsify the starting angle.
          const ImVec2 c = sheet_to_screen(app, ImVec2(0, 0), app.arrow_rotation_centre.x, app.arrow_rotation_centre.y);
          app.arrow_handle_drag.last_angle = std::atan2(p.y - c.y, p.x - c.x);
        }
        return true;
      }
    }
    // A press on a handle of the selection box goes to the handle drag.
    if (app.object_handle_drag == 0) {
      const int u = handle_at(app, origin, p.x, p.y);
      // When the handle drag declines to begin, the press goes on to the tests below.
      if (u != 0 && begin_handle_drag(app, u)) return true;
    }
    if (app.object_press.object < 1) {
      const int v = selected_object_at(app, origin, p.x, p.y);
      if (v >= 1) {
        bool give_up = false;
        // A selected object that is not a structure gives way to an atom, a bond or a different
        // arrow at the same spot, so a large selected box does not block what lies over it. A
        // selected structure skips this test.
        if (!is_fragment_id(app, v)) {
          const StructurePick hit = pick_structure_item(app, p.x, p.y, 10, 12, false);
          const bool structure_hit = (hit.atom >= 0 || hit.bond >= 0) && hit.object != v;
          const int arrow = arrow_at_screen_point(app, origin, p.x, p.y, 8);
          give_up = structure_hit || (arrow > 0 && arrow != v);
        }
        if (!give_up) {
          app.object_press = {v, {p.x, p.y}, false, true};
          // Clears the record of an earlier press on a structure, so that it cannot be taken for
          // part of this one.
          app.fragment_press = FragmentPress{};
          return true;
        }
      }
    }
    if (selected_live_atoms(app).size() >= 2) {
      ImVec2 lo, hi;
      if (selection_screen_bounds(app, origin, lo, hi)) {
        // The rotation handle sits 26 px above the middle of the selection's top edge and is
        // caught within 13 px. For a box from (100, 300) to (200, 360) it is at (150, 274), and
        // the pivot is the box centre (150, 330). These are screen points, hence m and not p.
        const ImVec2 handle(0.5f * (lo.x + hi.x), lo.y - 26);
        if (screen_distance(m, handle) <= 13) {
          const ImVec2 pivot(0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y));
          app.rotation_drag = {true, false, {pivot.x, pivot.y}, 0, std::atan2(m.y - pivot.y, m.x - pivot.x)};
          return true;
        }
      }
    }
  }

  // Must come before gp and the pick below are taken, as both depend on which structure is being
  // edited. An additive press stays with the current one.
  if (tool->drags_selection() && !ctx.additive) switch_to_structure_under_mouse(ctx, false);
  const ImVec2 gp = ctx.graph_pos;
  // Fine picking narrows the atom radius and slightly widens the bond radius. On a bond drawn 30
  // px long, 16 px circles around the two atoms overlap, while 10 px circles leave the middle 10
  // px free.
  const float ra = tool->fine_pick() ? 10.0f : 16.0f, rb = tool->fine_pick() ? 12.0f : 10.0f;
  const AtomBondPick h = pick_atom_or_bond(app, p.x, p.y, ra, rb);
  const int arrow = arrow_at_screen_point(app, origin, p.x, p.y, 8);

  if (tool->places_arrows()) {
    // A waiting preset is placed by this one press and used up; without one, the press starts an
    // arrow whose two ends both lie at the mouse until it is dragged.
    if (app.pending_arrow_preset >= 0) {
      add_arrow_object(app, app.pending_arrow_preset, ctx.sheet_pos.x, ctx.sheet_pos.y);
      app.pending_arrow_preset = -1;
      return false;
    }
    app.arrow_drag_out = {true, {m.x, m.y}, {m.x, m.y}};
    return false;
  }

  auto bond_press = [&](int bond) {
    const int32_t a1 = g.bonds[size_t(bond)].atom1, a2 = g.bonds[size_t(bond)].atom2;
    const std::vector<int> selected = selected_live_atoms(app);
    auto selected_atom = [&](int a) { return std::find(selected.begin(), selected.end(), a) != selected.end(); };
    app.atom_press.bond = bond;
    // Dragging the bond moves the whole selection only if both its ends are selected and no
    // modifier, armed element or click numbering gives the press another meaning.
    app.atom_press.bond_drags_selection = !ctx.additive && !app.drawing.element_armed && !app.drawing.number_atoms_by_click &&
                                          !ctx.alt && tool->drags_selection() && selected.size() >= 2 &&
                                          selected_atom(a1) && selected_atom(a2);
    app.atom_press.press_point = {p.x, p.y};
  };

  if (tool->draws_bonds()) {
    // An existing bond or arrow is only recorded as pressed; a new bond starts from an atom or
    // from empty canvas.
    if (h.atom < 0 && h.bond >= 0) {
      bond_press(h.bond);
      return false;
    }
    if (h.atom < 0 && h.bond < 0 && arrow > 0) {
      app.pressed_arrow = arrow;
      app.atom_press.press_point = {p.x, p.y};
      return false;
    }
    BondDraw& bd = app.bond_draw;
    // Resetting first drops whatever the previous bond left behind. On empty canvas start_atom
    // stays negative.
    bd = BondDraw{};
    bd.active = true;
    bd.start_atom = h.atom;
    bd.press_point = {p.x, p.y};
    if (h.atom >= 0) {
      // The new bond starts at the atom's exact centre, not at the mouse, so a slightly off-centre
      // press does not skew it.
      bd.start = {g.atoms[size_t(h.atom)].x, g.atoms[size_t(h.atom)].y};
      bd.end = {gp.x, gp.y};
      return false;
    }
    bd.start = bd.end = {gp.x, gp.y};
    const StructurePick other = pick_structure_item(app, p.x, p.y, 16, 10, false);
    if (other.object >= 1 && (other.atom >= 0 || other.bond >= 0)) {
      // The press fell on another placed structure: the bond just begun is cancelled and the press
      // is recorded against that structure instead.
      bd = BondDraw{};
      app.fragment_press = {other.object, other.atom, other.bond};
    }
    app.atom_press.press_point = {p.x, p.y};
    return false;
  }

  if (h.atom >= 0) {
    const std::vector<int> selected = selected_live_atoms(app);
    // A press on one of several selected atoms drags them all and takes the frame. A single
    // selected atom, or an additive press, goes through the ordinary atom press below.
    if (!ctx.additive && !app.drawing.element_armed && !app.drawing.number_atoms_by_click && selected.size() >= 2 &&
        std::find(selected.begin(), selected.end(), h.atom) != selected.end()) {
      app.selection_drag_active = true;
      app.atom_press.press_point = {p.x, p.y};
      app.atom_press.first_move_done = false;
      return true;
    }
    app.atom_press.atom = h.atom;
    app.atom_press.press_point = {p.x, p.y};
    app.atom_press.moved = false;
    return false;
  }
  if (h.bond >= 0) {
    bond_press(h.bond);
    return false;
  }
  if (arrow > 0) {
    app.pressed_arrow = arrow;
    app.atom_press.press_point = {p.x, p.y};
    return false;
  }
  if (tool->drags_selection()) {
    const int o = object_at_screen_point(app, origin, p.x, p.y);
    if (o < 1) {
      ImVec2 lo, hi;
      // Empty space inside the selection's frame also grabs the selection. With the additive
      // modifier it starts a rubber band instead, so more can be added from within the frame.
      if (!ctx.additive && selection_screen_frame(app, origin, lo, hi) && m.x >= lo.x && m.x <= hi.x &&
          m.y >= lo.y && m.y <= hi.y) {
        sel.absorb_current();
        app.selection_drag_active = true;
        app.atom_press.press_point = {p.x, p.y};
        app.atom_press.first_move_done = false;
        return true;
      }
      sel.current_object = -1;
      app.rubber_band = {true, {m.x, m.y}, {m.x, m.y}};
      return false;
    }
    const std::vector<int> selected = selected_object_ids(app);
    // Pressing an unselected object makes it the sole selection, while pressing a selected one
    // keeps the rest, so that they can be dragged together. An additive press leaves the selection
    // unchanged here.
    if (std::find(selected.begin(), selected.end(), o) == selected.end() && !ctx.additive) {
      sel.clear();
      sel.current_object = o;
    }
    app.object_press = {o, {p.x, p.y}, false, false};
    app.fragment_press = FragmentPress{};
    if (const PlacedFragment* f = find_placed_fragment(app, o)) {
      const float z = app.view.view_zoom;
      // Sheet placement and view are merged into one transform for the pick: zoom 4, f->x = 10,
      // pan 5 and scale 2 give an offset of 45 and 8 px per structure unit.
      const AtomBondPick in = pick_in_placed_structure(f->graph, z * f->x + app.view.view_pan.x, z * f->y + app.view.view_pan.y,
                                                       z * f->scale, p.x, p.y, 10, 12);
      app.fragment_press = {o, in.atom, in.bond};
    }
    return false;
  }
  // Reached only by tools that do not drag selections: they record the atom or bond hit on another
  // structure, or start a rubber band.
  const StructurePick s = pick_structure_item(app, p.x, p.y, 16, 10, false);
  if (s.object < 1) {
    app.rubber_band = {true, {m.x, m.y}, {m.x, m.y}};
    return false;
  }
  app.fragment_press = {s.object, s.atom, s.bond};
  app.atom_press.press_point = {p.x, p.y};
  return false;
}

bool pointer_tool_double_click(ToolContext& ctx, const EditorTool* tool) {
  AppState& app = *ctx.app;
  if (!ctx.hovered || !ctx.double_clicked) return false;
  const ImVec2 p = ctx.local;
  Selection& sel = app.selection;
  // Editing a text or a table cell comes before selecting. If no cell takes the double-click, it
  // falls through to the selection code.
  if (tool->click_toggles()) {
    const int o = object_at_screen_point(app, ctx.origin, p.x, p.y);
    const Sheet* sheet = app.document.current_sheet();
    const SheetObject* obj = sheet && o > 0 ? sheet->object_by_id(o) : nullptr;
    if (const PlacedText* t = obj ? obj->get_if<PlacedText>() : nullptr) {
      begin_text_edit(app, t->id, t->x, t->y, t->text.c_str());
      return true;
    }
    if (obj && obj->kind() == SheetObject::STOICH_TABLE) {
      const float zoom = std::max(app.view.view_zoom, 1e-6f);
      if (edit_stoich_cell_at(app, o, (p.x - app.view.view_pan.x) / zoom, (p.y - app.view.view_pan.y) / zoom)) return true;
    }
  }
  if (!tool->double_click_selects()) return false;
  const MoleculeGraph& g = app.editor.graph;
  const AtomBondPick h = pick_atom_or_bond(app, p.x, p.y, 16, 10);
  int atom = h.atom;
  // A bond stands for its molecule through its first atom; both ends belong to the same connected
  // component, so either would do.
  if (atom < 0 && g.is_bond_live(h.bond)) atom = g.bonds[size_t(h.bond)].atom1;
  if (atom >= 0) {
    if (!ctx.shift) sel.clear();
    const std::vector<int32_t> mol = component_atoms(g, atom);
    std::vector<int> atoms(mol.begin(), mol.end()), objects;
    // Groups can reach past the molecule, bringing in other atoms of this structure as well as
    // objects on the sheet.
    widen_by_groups(app, atoms, objects);
    for (int a : atoms) sel.atoms.insert(a);
    const Sheet* sheet = app.document.current_sheet();
    for (int id : objects) {
      // The working structure is skipped as an object because its members are already selected
      // atom by atom.
      if (id == app.edited_fragment_id) continue;
      const SheetObject* o = sheet ? sheet->object_by_id(id) : nullptr;
      if (!o) continue;
      (o->kind() == SheetObject::ARROW ? sel.arrows : sel.objects).insert(id);
    }
    sel.current_atom = sel.current_bond = sel.current_arrow = -1;
    return true;
  }
  const int o = object_at_screen_point(app, ctx.origin, p.x, p.y);
  if (o > 0 && o != app.edited_fragment_id) {
    if (!ctx.shift) sel.clear();
    sel.objects.insert(o);
    sel.current_object = o;
    return true;
  }
  return false;
}

// Fills context_target for the menu and adjusts the selection to match. The kind is 1 for an atom,
// bond or ring, 2 for an arrow, 3 for another object, 4 for empty canvas or the working
// structure's own box, and 5 for a cycle arc.
void pointer_tool_right_click(ToolContext& ctx) {
  AppState& app = *ctx.app;
  if (!ctx.hovered || !ctx.right_pressed) return;
  // The switch comes first so that the position, picks and rings below refer to the structure
  // under the mouse; by_area lets a click inside a ring count too.
  switch_to_structure_under_mouse(ctx, true);
  const ImVec2 p = ctx.local, gp = ctx.graph_pos;
  const MoleculeGraph& g = app.editor.graph;
  Selection& sel = app.selection;
  ContextTarget& c = app.context_target;
  const AtomBondPick h = pick_atom_or_bond(app, p.x, p.y, 16, 10);
  const int arrow = arrow_at_screen_point(app, ctx.origin, p.x, p.y, 8);
  // The target persists between clicks, so the rings and id of the last one are cleared before the
  // branches fill them.
  c.rings.clear();
  c.atom = h.atom;
  c.id = -1;
  {
    // Where the menu opens, in sheet mm (a paste from the menu lands there).
    const float zoom = app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f;
    // With p.x = 205, pan 5 and zoom 4 this is 50; a zoom of zero or less is replaced by 1 to keep
    // the division valid.
    c.sheet_point = VecPt{(p.x - app.view.view_pan.x) / zoom, (p.y - app.view.view_pan.y) / zoom};
  }
  if (h.atom < 0 && h.bond < 0) {
    // With no atom or bond hit, these are the rings that enclose the mouse; for a bond they are
    // the rings it is part of, and for an atom the list stays empty.
    rings_at_point(g, gp.x, gp.y, &c.rings, &app.caches.ring_cache);
  } else if (h.atom < 0 && g.live_atom_count > 2) {
    const int32_t a1 = g.bonds[size_t(h.bond)].atom1, a2 = g.bonds[size_t(h.bond)].atom2;
    for (const std::vector<int32_t>& ring : cached_sssr_quietly(g, app.caches.ring_cache)) {
      bool take = false;
      for (size_t i = 0; i < ring.size() && !take; ++i) {
        // The modulo pairs the last atom with the first, closing the ring: in a six-membered one,
        // i = 5 is compared with index 0. The bond is matched in both directions, and one shared
        // by two fused rings yields both.
        const int32_t x = ring[i], y = ring[(i + 1) % ring.size()];
        take = (x == a1 && y == a2) || (x == a2 && y == a1);
      }
      if (take) c.rings.push_back(ring);
    }
  }
  float fraction = 0;  // along a catalytic-cycle arc that was hit
  auto selected_atom = [&](int a) {
    const std::vector<int> s = selected_atoms_incl_bond_ends(app);
    return std::find(s.begin(), s.end(), a) != s.end();
  };
  if (h.atom >= 0) {
    // A right-click on part of the selection keeps it, so the menu can act on the whole; anything
    // else replaces it.
    if (!selected_atom(h.atom)) {
      sel.clear();
      sel.current_atom = h.atom;
    }
    c.kind = 1;
  } else if (h.bond >= 0) {
    const BondRecord& b = g.bonds[size_t(h.bond)];
    // One selected end is enough to keep the selection; only a bond with neither end selected
    // becomes the new one.
    if (!selected_atom(b.atom1) && !selected_atom(b.atom2)) {
      sel.clear();
      sel.current_bond = h.bond;
    }
    c.kind = 1;
  } else if (!c.rings.empty()) {
    c.kind = 1;
  } else if (arrow > 0) {
    sel.clear();
    sel.current_arrow = arrow;
    c.kind = 2;
    c.id = arrow;
  } else if (CycleArrowRole arc; pick_cycle_arc(app, p.x, p.y, &arc, &fraction)) {
    c.kind = 5;
    c.cycle = arc.cycle;
    c.step = arc.step;
    c.branch = arc.branch;
    c.arc_position = fraction;
  } else {
    const int o = object_at_screen_point(app, ctx.origin, p.x, p.y);
    if (o <= 0 || o == app.edited_fragment_id) {
      c.kind = 4;
    } else {
      sel.clear();
      sel.current_object = o;
      c.kind = 3;
      c.id = o;
    }
  }
  c.menu_request = true;
}
