// The pointer tools' release: where nearly every edit a click or a drag makes
// happens, when the left button goes up anywhere.
#include <algorithm>
#include <cmath>

#include "edit/atom_edits.h"
#include "edit/atom_geometry.h"
#include "edit/bond_edits.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"
#include "gui/canvas/arrow_handles.h"
#include "gui/canvas/picking.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/commands/atom_number_labels.h"
#include "gui/commands/rgroup_windows.h"
#include "gui/tools/drag_engine.h"
#include "gui/tools/pointer_gestures.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/bond_styles.h"
#include "workspace/commands/delete_commands.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/state/status_line.h"
#include "workspace/commands/structure_helpers.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

namespace {

// Edges count as inside. The corners must be ordered, lo holding the smaller x and y.
bool inside(ImVec2 p, ImVec2 lo, ImVec2 hi) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }

// A click on a bond with a tool that does not draw bonds (case I step 2).
void select_bond_click(AppState& app, int bond, bool additive) {
  Selection& s = app.selection;
  if (additive) {
    // Shift-style clicks toggle the bond and leave the rest alone. A plain click on the current
    // bond lets go of it, and on another bond replaces the whole selection.
    s.toggle_bond(bond);
  } else if (s.current_bond == bond) {
    s.current_bond = -1;
  } else {
    s.clear();
    s.current_bond = bond;
  }
}

// The Draw tool's click on a bond: its style, or what a second click of the style does.
void draw_tool_bond_click(AppState& app, int b) {
  GraphWithStyle& ed = app.editor;
  const int style = app.drawing.draw_bond_style;
  // The first click gives the bond the chosen style and stops there; the switch below runs when
  // the bond already has it.
  if (!bond_has_style(app, b, style)) {
    apply_bond_style(app, b, style);
    refresh_double_bond_stereo(ed);
    return;
  }
  switch (style) {
    case 3:
    case 4:
    case 9: reverse_stereo_bond(ed, b); break;
    case 1: announce_double_bond_position(app, cycle_double_bond_position(ed, b)); break;
    case 10: reverse_dative_bond(ed, b); break;
    case 12:
      // Zero means the order was not toggled. The message reads the order after the toggle, so it
      // names the new state.
      if (toggle_mixed_bond_order(ed, b) != 0) {
        set_status(app,
                   ed.graph.bonds[size_t(b)].order == 2 ? "mixed bond: counted as DOUBLE (click again for single)"
                                                        : "mixed bond: counted as SINGLE (click again for double)",
                   2.5);
        warn_if_over_valence(app, ed.graph.bonds[size_t(b)].atom1, ed.graph.bonds[size_t(b)].atom2);
      } else {
        set_status(app, "aromatic bond: the ring decides its Kekule form", 2.5);
      }
      break;
    default:
      // Styles with no second-click action just select the bond.
      app.selection.clear();
      app.selection.current_bond = b;
      break;
  }
}

// Covers four cases: click or drag, starting on empty canvas or on an atom. The drag record is
// copied out and reset first, so every return leaves the gesture finished.
void release_bond_draw(ToolContext& ctx) {
  AppState& app = *ctx.app;
  GraphWithStyle& ed = app.editor;
  const MoleculeGraph& g = ed.graph;
  BondDraw& bd = app.bond_draw;
  const bool dragged = bd.dragged;
  int target = -1;
  if (dragged) target = nearest_atom_within(app, ctx.local.x, ctx.local.y, bd.start_atom, 18);
  int32_t start_atom = bd.start_atom;
  const VecPt start = bd.start;
  VecPt end = bd.end;
  bd = BondDraw{};
  // Read once before anything disarms the element, so both atoms of a bond drawn from empty canvas
  // get the same one.
  const int element = draw_element_number(app);
  // Captures by reference: start_atom and end are changed further down, before the call, and the
  // lambda has to see the new values.
  auto grow = [&] {
    if (!g.is_atom_live(start_atom)) return;
    // Releasing near another live atom joins the two instead of adding a new atom on top.
    if (target >= 0 && g.is_atom_live(target) && target != start_atom) {
      connect_atoms(app, start_atom, target);
      return;
    }
    const bool hydrogen = app.drawing.draw_bond_style == 11;
    const int32_t atom = add_bonded_atom(ed, end.x, end.y, element, start_atom, hydrogen ? BT_HYDROGEN : BT_SINGLE);
    if (atom >= 0) {
      const int32_t b = any_bond_between(g, start_atom, atom);
      // Style 11 is complete once the bond is created as BT_HYDROGEN, so it gets the valence check
      // without a style being applied.
      if (b < 0 || hydrogen)
        warn_if_over_valence(app, start_atom, -1);
      else
        apply_bond_style(app, b, app.drawing.draw_bond_style);
      disarm_element(app);
    } else {
      set_status(app, "could not grow a bond from that atom", 2.5);
    }
  };
  // A click on empty canvas places a lone atom; there is no bond to grow.
  if (!dragged && start_atom < 0) {
    add_bonded_atom(ed, start.x, start.y, element, -1, 0);
    disarm_element(app);
    return;
  }
  if (!dragged) {
    // The first of these to accept the click ends it, so their order is their priority. If none
    // does, the click grows a bond.
    if (apply_armed_element(app, start_atom) || pick_attachment_point(app, start_atom) ||
        number_atom_by_hand(app, start_atom))
      return;
    // A click has no end point of its own, so it is the start plus a chosen direction: start (2,
    // 1) and direction (1, 0) give (3, 1).
    const VecPt d = new_bond_direction(g, start_atom);
    end = {start.x + d.x, start.y + d.y};
    grow();
  } else if (start_atom < 0) {
    // The drag needs an atom to grow from. When none could be added the index stays negative and
    // no bond is tried.
    start_atom = add_bonded_atom(ed, start.x, start.y, element, -1, 0);
    if (start_atom >= 0) grow();
    disarm_element(app);
  } else {
    grow();
  }
  app.selection.current_atom = -1;
  refresh_double_bond_stereo(ed);
}

void release_arrow_drag_out(ToolContext& ctx) {
  AppState& app = *ctx.app;
  // Copied and reset up front, so a drag too short to make an arrow is ended as well.
  ArrowDragOut d = app.arrow_drag_out;
  app.arrow_drag_out = ArrowDragOut{};
  const float zoom = app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f;
  auto sheet = [&](VecPt s) {
    return VecPt{(s.x - ctx.origin.x - app.view.view_pan.x) / zoom, (s.y - ctx.origin.y - app.view.view_pan.y) / zoom};
  };
  const VecPt a = sheet(d.start), b = sheet(d.end);
  const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  // Measured in sheet units, after zoom is divided out. Returning before push_undo keeps a tiny
  // drag out of the undo history.
  if (len <= 2) return;
  push_undo(app);
  PlacedArrow arrow;
  arrow.type = uint8_t(app.settings.arrow_kind);
  arrow.stroke = app.settings.arrow_width;
  arrow.x1 = a.x, arrow.y1 = a.y, arrow.x2 = b.x, arrow.y2 = b.y;
  arrow.cx = 0.5f * (a.x + b.x);
  arrow.cy = 0.5f * (a.y + b.y);
  // Types 7 and 8 get their middle point pushed sideways by a quarter of the length. From (0, 0)
  // to (40, 0) it moves from (20, 0) to (20, -10), above the line on screen, where y grows
  // downwards.
  if ((arrow.type == 7 || arrow.type == 8) && len >= 0.001f) {
    arrow.cx += 0.25f * dy;
    arrow.cy -= 0.25f * dx;
  }
  const int id = add_arrow_to_sheet(app, arrow);
  if (id > 0) app.selection.current_arrow = id;
  app.selection.current_atom = app.selection.current_bond = -1;
  app.selection.atoms.clear();
}

// Acts on a press that did not move; after a drag it just clears the two press records.
void release_object_press(ToolContext& ctx) {
  AppState& app = *ctx.app;
  Selection& s = app.selection;
  const int o = app.object_press.object;
  const ObjectPress press = app.object_press;
  app.object_press = ObjectPress{};
  if (!press.moved) {
    if (ctx.shift) {
      // True when the object was added. When it was removed, its pair members and its group leave
      // with it, so no part of them stays selected.
      if (s.toggle_object(o)) {
        s.current_object = o;
      } else {
        for (int m : pair_member_ids(app, o)) s.objects.remove(m);
        if (const Sheet* sheet = app.document.current_sheet())
          if (const SheetObject* obj = sheet->object_by_id(o))
            for (int32_t m : sheet->object_ids_in_group(obj->group_number())) {
              s.objects.remove(m);
              if (s.current_object == m) s.current_object = -1;
            }
        if (s.current_object == o) s.current_object = -1;
      }
    } else if (!press.grabbed_selection && find_placed_fragment(app, o)) {
      // The atom and bond noted at the press count only if they were noted for this same fragment;
      // -1 otherwise.
      const int atom = app.fragment_press.fragment == o ? app.fragment_press.atom : -1;
      const int bond = app.fragment_press.fragment == o ? app.fragment_press.bond : -1;
      // Makes the fragment the edited one before its atom or bond is selected, as those indices
      // are looked up in the editor's graph.
      set_edited_fragment(app, o);
      s.arrows.clear();
      s.objects.clear();
      s.bonds.clear();
      if (app.editor.graph.is_atom_live(atom))
        s.current_atom = atom;
      else if (app.editor.graph.is_bond_live(bond))
        s.current_bond = bond;
    }
  }
  app.fragment_press = FragmentPress{};
}

void release_fragment_press(ToolContext& ctx) {
  AppState& app = *ctx.app;
  const FragmentPress fp = app.fragment_press;
  app.fragment_press = FragmentPress{};
  const VecPt press = app.atom_press.press_point;
  if (!find_placed_fragment(app, fp.fragment)) return;
  // Still a click up to 5 pixels from the press: an offset of (3, 4) passes, (4, 4) does not.
  if (std::hypot(ctx.local.x - press.x, ctx.local.y - press.y) > 5) return;
  set_edited_fragment(app, fp.fragment);
  // If the switch did not take place, the stored indices would point into a different graph.
  if (app.edited_fragment_id != fp.fragment) return;
  const MoleculeGraph& g = app.editor.graph;
  if (fp.atom >= 0 && g.is_atom_live(fp.atom))
    app.selection.current_atom = fp.atom;
  else if (fp.bond >= 0 && g.is_bond_live(fp.bond))
    app.selection.current_bond = fp.bond;
}

// An unmoved press is a click, offered to the armed element, the attachment point and the hand
// numbering before it changes the selection. A moved one ends a drag: the atom is fused with its
// target or put down where it was released.
void release_atom_press(ToolContext& ctx, const EditorTool* tool) {
  AppState& app = *ctx.app;
  GraphWithStyle& ed = app.editor;
  const MoleculeGraph& g = ed.graph;
  Selection& s = app.selection;
  AtomPress& ap = app.atom_press;
  const int atom = ap.atom;
  if (!ap.moved) {
    if (ctx.additive) {
      s.toggle_atom(atom);
    } else if (!(apply_armed_element(app, atom) || pick_attachment_point(app, atom) ||
                 number_atom_by_hand(app, atom)) &&
               tool->click_toggles()) {
      if (s.current_atom == atom) {
        s.current_atom = -1;
      } else {
        s.clear();
        s.current_atom = atom;
      }
    }
  } else if (g.is_atom_live(atom)) {
    float x = ctx.graph_pos.x, y = ctx.graph_pos.y;
    snap_dragged_atom(app, atom, x, y);
    const int target = ap.fuse_target;
    bool fused = false;
    if (target >= 0 && g.is_atom_live(target)) {
      if (merge_atoms(ed, atom, target, false)) {
        fused = true;
        // The dragged atom survives the merge. It takes over the target's label text only if it
        // has none: an empty label and "R1" give "R1", while "X" and "R1" keep "X".
        const auto mine = app.atom_label_texts.find(atom);
        const auto theirs = app.atom_label_texts.find(target);
        if ((mine == app.atom_label_texts.end() || mine->second.empty()) && theirs != app.atom_label_texts.end() &&
            !theirs->second.empty())
          app.atom_label_texts[atom] = theirs->second;
        app.atom_label_texts.erase(target);
        // The target no longer exists, so the selection and the label editor must not go on
        // referring to it.
        if (s.current_atom == target) s.current_atom = -1;
        s.atoms.remove(target);
        if (app.label_edit_atom == target) app.label_edit_atom = -1;
      } else {
        set_status(app, "could not fuse those two atoms", 2.5);
      }
    }
    // Also reached when a merge was refused: the atom is then moved to the drop point like any
    // other.
    if (!fused) {
      move_atom(ed, atom, x, y, false);
      refresh_double_bond_stereo(ed);
    }
  }
  // Reset last, because the code above still reads the record through ap.
  ap.atom = -1;
  ap.moved = false;
  ap.fuse_target = -1;
  ap.first_move_done = false;
}

void release_rubber_band(ToolContext& ctx, const EditorTool* tool) {
  AppState& app = *ctx.app;
  Selection& s = app.selection;
  const RubberBand band = app.rubber_band;
  app.rubber_band = RubberBand{};
  // Sorts the corners, so the band works in any direction: (120, 80) to (40, 150) gives lo (40,
  // 80) and hi (120, 150).
  const ImVec2 lo(std::min(band.start.x, band.current.x), std::min(band.start.y, band.current.y));
  const ImVec2 hi(std::max(band.start.x, band.current.x), std::max(band.start.y, band.current.y));
  // One side over 5 pixels is enough, so a flat 30 by 2 band selects. A 4 by 4 one counts as a
  // click on empty canvas.
  if (!(hi.x - lo.x > 5 || hi.y - lo.y > 5)) {
    if (tool->click_toggles()) s.clear();
    return;
  }
  // Points are tested one by one, while arrows and objects need both corners of their box in the
  // band.
  select_in_screen_region(
      ctx, [&](ImVec2 p) { return inside(p, lo, hi); },
      [&](ImVec2 a, ImVec2 b) { return inside(a, lo, hi) && inside(b, lo, hi); });
}

void release_bond_press(ToolContext& ctx, const EditorTool* tool) {
  AppState& app = *ctx.app;
  const int b = app.atom_press.bond;
  app.atom_press.bond = -1;
  app.atom_press.bond_drags_selection = false;
  // The bond may have gone since the press, so the index is tested before use.
  if (!app.editor.graph.is_bond_live(b)) return;
  // Alt comes first, whatever the tool. The order after it lets a tool that draws bonds still
  // toggle one with an additive click.
  if (ctx.alt) {
    select_bond_side(app, b, ctx.local.x, ctx.local.y);
  } else if (!tool->draws_bonds()) {
    select_bond_click(app, b, ctx.additive);
  } else if (ctx.additive) {
    app.selection.toggle_bond(b);
  } else {
    draw_tool_bond_click(app, b);
  }
}

void release_pressed_arrow(ToolContext& ctx) {
  AppState& app = *ctx.app;
  const int id = app.pressed_arrow;
  app.pressed_arrow = -1;
  if (!arrow_by_id(app, id)) return;
  Selection& s = app.selection;
  if (ctx.additive) {
    s.toggle_arrow(id);
  } else if (s.current_arrow != id) {
    s.clear();
    s.current_arrow = id;
  } else {
    s.current_arrow = -1;
  }
}

// A press and release in one frame that recorded no gesture.
void release_plain_click(ToolContext& ctx, const EditorTool* tool) {
  AppState& app = *ctx.app;
  GraphWithStyle& ed = app.editor;
  Selection& s = app.selection;
  // Fine picking narrows the reach of atoms from 16 to 10 pixels and widens that of bonds from 10
  // to 12.
  const float ra = tool->fine_pick() ? 10.0f : 16.0f, rb = tool->fine_pick() ? 12.0f : 10.0f;
  const AtomBondPick h = pick_atom_or_bond(app, ctx.local.x, ctx.local.y, ra, rb);
  const int arrow = arrow_at_screen_point(app, ctx.origin, ctx.local.x, ctx.local.y, 8);
  // Atoms win over bonds and bonds over arrows where they overlap.
  if (h.atom >= 0) {
    const int a = h.atom;
    if (ctx.additive) {
      s.toggle_atom(a);
    } else if (apply_armed_element(app, a) || pick_attachment_point(app, a)) {
    } else if (tool->click_toggles()) {
      if (s.current_atom == a) {
        s.current_atom = -1;
      } else {
        s.clear();
        s.current_atom = a;
      }
    } else if (s.current_atom == a) {
      // With a tool that does not toggle, clicking the current atom again gives it the draw
      // element and lets go of it.
      const int z = draw_element_number(app);
      if (ed.graph.atoms[size_t(a)].elem != z) set_atom_element(ed, a, z);
      s.current_atom = -1;
    } else if (s.current_atom >= 0 && s.atoms.empty()) {
      // Second half of a bond made by two clicks: the first click makes an atom current, the next
      // one on another atom joins them. A multiple selection turns this off.
      connect_atoms(app, s.current_atom, a);
      s.current_atom = -1;
    } else {
      s.clear();
      s.current_atom = a;
    }
  } else if (h.bond >= 0) {
    select_bond_click(app, h.bond, ctx.additive);
  } else if (arrow > 0) {
    if (ctx.additive) {
      s.toggle_arrow(arrow);
    } else if (tool->click_toggles()) {
      if (s.current_arrow == arrow) {
        s.current_arrow = -1;
      } else {
        s.clear();
        s.current_arrow = arrow;
      }
    }
  }
}

}  // namespace

// Takes the region as two tests, so the walk over atoms, bonds, arrows and objects does not depend
// on its shape.
void select_in_screen_region(ToolContext& ctx, const std::function<bool(ImVec2)>& holds_point,
                             const std::function<bool(ImVec2, ImVec2)>& holds_box) {
  AppState& app = *ctx.app;
  const MoleculeGraph& g = app.editor.graph;
  Selection& s = app.selection;
  // Shift extends the selection, so the current item is first folded into the sets; otherwise they
  // start empty.
  if (ctx.shift)
    s.absorb_current();
  else
    s.clear();
  // Marks the atoms caught in this pass. Bonds are judged by these marks, not by the selected set,
  // so an atom kept by Shift does not pull in a bond whose other end alone is in the region.
  std::vector<uint8_t> caught(size_t(g.atom_slot_count), 0);
  for (int32_t a : g.atom_slots()) {
    if (g.atom_hidden_by_contraction(a)) continue;
    const AtomRecord& r = g.atoms[size_t(a)];
    const ImVec2 p(ctx.origin.x + app.view.graph_scale * r.x + app.view.graph_offset.x,
                   ctx.origin.y + app.view.graph_scale * r.y + app.view.graph_offset.y);
    if (holds_point(p)) {
      s.atoms.insert(a);
      caught[size_t(a)] = 1;
    }
  }
  for (int32_t b : g.bond_slots())
    if (caught[size_t(g.bonds[size_t(b)].atom1)] && caught[size_t(g.bonds[size_t(b)].atom2)]) s.bonds.insert(b);
  for (int id : arrow_object_ids(app))
    if (const PlacedArrow* arrow = arrow_by_id(app, id)) {
      ImVec2 a, b;
      if (arrow_screen_bounds(app, ctx.origin, *arrow, a, b) && holds_box(a, b)) s.arrows.insert(id);
    }
  if (const Sheet* sheet = app.document.current_sheet())
    for (const SheetObject& o : sheet->objects) {
      // Arrows were handled above, and the edited fragment was already tested atom by atom, so
      // neither is taken again as a whole object.
      if (o.kind() == SheetObject::ARROW || o.id() == app.edited_fragment_id) continue;
      ImVec2 a, b;
      if (sheet_object_screen_rect(app, ctx.origin, o.id(), a, b) && holds_box(a, b)) s.objects.insert(o.id());
    }
  // Once the sets hold something, the matching current item is dropped, so that the two forms of
  // selection do not stand side by side.
  if (!s.atoms.empty() || !s.bonds.empty()) s.current_atom = s.current_bond = -1;
  if (!s.arrows.empty()) s.current_arrow = -1;
  if (!s.objects.empty()) s.current_object = -1;
  enter_selected_fragment(app);
}

// Finishes one gesture per release: the first record found active wins, so the order of the tests
// is a priority. The object press comes before the fragment press because it reads and clears that
// record itself. A plain click is left for a release that matches none of them.
void handle_click_edit(ToolContext& ctx, const EditorTool* tool) {
  AppState& app = *ctx.app;
  if (!ctx.released) return;
  if (app.bond_draw.active) {
    release_bond_draw(ctx);
  } else if (app.arrow_handle_drag.arrow > 0) {
    // Letting go of a handle just ends the drag; no arrow is changed here.
    app.arrow_handle_drag.arrow = -1;
    app.arrow_handle_drag.handle = 0;
  } else if (app.arrow_drag_out.active) {
    release_arrow_drag_out(ctx);
  } else if (app.object_press.object >= 1) {
    release_object_press(ctx);
  } else if (app.fragment_press.fragment > 0) {
    release_fragment_press(ctx);
  } else if (app.selection_drag_active) {
    app.selection_drag_active = false;
    app.atom_press.moved = false;
    app.atom_press.first_move_done = false;
    // Double bond stereo is brought up to date once, at the end of the drag.
    refresh_double_bond_stereo(app.editor);
  } else if (app.atom_press.atom >= 0) {
    release_atom_press(ctx, tool);
  } else if (app.rubber_band.active) {
    release_rubber_band(ctx, tool);
  } else if (app.atom_press.bond >= 0) {
    release_bond_press(ctx, tool);
  } else if (app.pressed_arrow >= 1) {
    release_pressed_arrow(ctx);
  } else if (ctx.clicked) {
    release_plain_click(ctx, tool);
  }
}
