// What the canvas paints over and beside the structure: the sheet's arrows, the
// previews of gestures in progress (with the Select tool the handles of the
// selection box), the selection and hover marks, the selection box with its
// rotation handle, the status band and the cursor badges. The only state
// written is the hover result.
#include <algorithm>
#include <cmath>

#include "depict/arrows.h"
#include "gui/canvas/canvas_frame.h"
#include "gui/canvas/canvas_painting.h"
#include "gui/canvas/draw_list_painter.h"
#include "gui/canvas/picking.h"
#include "gui/canvas/selection_box.h"
#include "gui/canvas/selection_screen.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/canvas/tool_previews.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/command_targets.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/state/status_line.h"

using namespace quorvane;

// Finds the guide state by its type in app.tools, and hands out a mutable reference even for a
// const AppState.
DragGuideState& drag_guides(const AppState& app) { return app.tools.get<DragGuideState>(); }

namespace {

// The two constants differ in format: this one is ImGui's packed colour, the ink below has alpha
// in the top byte followed by red, green and blue, as the arrow painter is given it.
constexpr ImU32 kBlue = IM_COL32(0x4A, 0x90, 0xD9, 0xFF);
constexpr uint32_t kInkArgb = 0xFF1A1A1A;

// Maps sheet units to screen pixels: window origin plus pan, then the zoom. An unfitted view,
// whose zoom is 0, is drawn at scale 1 so that paths do not collapse to a point.
ViewTransform sheet_transform(const CanvasFrame& f) {
  ViewTransform t;
  t.scale = f.app.view.view_zoom > 0 ? f.app.view.view_zoom : 1.0f;
  t.dx = f.origin.x + f.app.view.view_pan.x;
  t.dy = f.origin.y + f.app.view.view_pan.y;
  return t;
}

// Stroke 1 at zoom 4 gives 0.85 px; at zoom 1 it would be 0.21 px and is raised to 0.5 so the line
// stays visible.
float arrow_width_px(float stroke, float zoom) { return std::max(std::max(stroke, 0.05f) * 0.21166667f * zoom, 0.5f); }

}  // namespace

void paint_sheet_arrows(CanvasFrame& f) {
  AppState& app = f.app;
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet) return;
  DrawListPainter painter(f.list);
  const ViewTransform t = sheet_transform(f);
  for (const SheetObject& o : sheet->objects) {
    if (o.kind() != SheetObject::ARROW) continue;
    const PlacedArrow& a = o.get<PlacedArrow>();
    const int id = a.id;
    // Either the current arrow or a member of the selected set gets the box.
    const bool selected = app.selection.current_arrow == id || app.selection.arrows.contains(id);
    const std::vector<VecPt> path = arrow_path_points(a, t);
    const float w = arrow_width_px(a.stroke, app.view.view_zoom);
    // A colour of 0 means none was chosen and takes the default ink. Otherwise the alpha byte is
    // forced to opaque, so 0x00FF0000 becomes 0xFFFF0000; a stored alpha is ignored.
    const uint32_t colour = a.color ? 0xFF000000u | (a.color & 0xFFFFFF) : kInkArgb;
    draw_arrow_object(painter, path, a.type, w, colour);
    if (a.tails.size() >= 4) draw_arrow_tails(painter, a, t, w, colour);
    ObjectBounds box;
    // The bounds are worked out last in the condition, and so just for selected arrows that have a
    // path.
    if (selected && !path.empty() && arrow_bounds(app, a, box)) {
      f.list->AddRect(sheet_to_screen(app, f.origin, box.x0, box.y0), sheet_to_screen(app, f.origin, box.x1, box.y1),
                      IM_COL32(0x4A, 0x90, 0xD9, 0xE1), 3, 0, 1.4f);
      // Handles belong to tool 0 and are kept out of a captured picture.
      if (app.current_tool == 0 && !f.capture) draw_arrow_handles(app, f.origin, a);
    }
  }
}

void paint_tool_previews(CanvasFrame& f) {
  AppState& app = f.app;
  if (app.current_tool == TOOL_SELECT) draw_selection_handles(app, f.origin);
  // What follows depends on the pointer or on a drag, so a captured picture ends here.
  if (f.capture) return;
  // The preset preview follows the pointer, hence the hover test; the flag keeps it alive while an
  // item holds the mouse.
  if (app.current_tool == 2 && app.pending_arrow_preset >= 0 &&
      ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem))
    draw_arrow_preview(f.list, ImGui::GetIO().MousePos, app.view.view_zoom, app.pending_arrow_preset, app.settings.arrow_kind,
                       app.settings.arrow_width, IM_COL32(0x4A, 0x90, 0xD9, 0xAA));
  if (!app.arrow_drag_out.active) return;
  // These points are already in screen pixels and are drawn without a mapping.
  const VecPt a = app.arrow_drag_out.start, b = app.arrow_drag_out.end;
  draw_arrow_path(f.list, {ImVec2(a.x, a.y), ImVec2(b.x, b.y)}, app.settings.arrow_kind,
                  std::max(app.settings.arrow_width * 0.21166667f * app.view.view_zoom, 0.5f), IM_COL32(0x1A, 0x1A, 0x1A, 0xFF));
}

void draw_status_band(AppState& app, ImVec2 origin, float width) {
  // The message runs out by ImGui's clock: once status_until is no longer ahead of GetTime the
  // band is not drawn, though the text stays stored.
  if (app.status_text.empty() || !(app.status_until > ImGui::GetTime())) return;
  // Errors in red, warnings in amber, the rest in a quiet blue.
  struct Colours {
    ImU32 band, text;
  };
  const StatusTone tone = shown_status_tone(app);
  const Colours c = tone == StatusTone::error     ? Colours{IM_COL32(0xFF, 0xEB, 0xEB, 0xFF), IM_COL32(0xC8, 0x1E, 0x1E, 0xFF)}
                    : tone == StatusTone::warning ? Colours{IM_COL32(0xFF, 0xF4, 0xD6, 0xFF), IM_COL32(0x8A, 0x5A, 0x00, 0xFF)}
                                                  : Colours{IM_COL32(0xE6, 0xF0, 0xFA, 0xFF), IM_COL32(0x1F, 0x4E, 0x79, 0xFF)};
  // A message longer than the band is wide goes on over more lines: what an
  // import skipped and why stands at its end.
  const float wrap = std::max(width - 16, 1.0f);
  // Measured with the same wrap width as the drawing below, or the band would not fit its text.
  // Three lines of 16 px give 48 + 10 = 58 px, while a single line keeps the minimum of 24. The
  // floor of 1 on the wrap matters because ImGui takes 0 as no wrapping.
  const float text_h = ImGui::CalcTextSize(app.status_text.c_str(), nullptr, false, wrap).y;
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->AddRectFilled(origin, ImVec2(origin.x + width, origin.y + std::max(24.0f, text_h + 10)), c.band);
  list->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(origin.x + 8, origin.y + 5), c.text,
                app.status_text.c_str(), nullptr, wrap);
}

// Paints in layers, later marks over earlier ones. Selection rings come first because the hover
// test looks in the same list. Working graph coordinates go through f.map, other fragments through
// sheet_to_screen, and the rubber band and guides are used as screen points directly.
void paint_interaction_overlays(CanvasFrame& f) {
  AppState& app = f.app;
  const MoleculeGraph& g = app.editor.graph;
  ImDrawList* list = f.list;
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  const ImVec2 local(mouse.x - f.origin.x, mouse.y - f.origin.y);
  const bool inside = local.x >= 0 && local.y >= 0 && local.x < f.size.x && local.y < f.size.y;

  // Selection rings of partly selected molecules.
  std::vector<int> ring = partly_selected_atoms(app);
  // With tools other than 0 the current atom is ringed too, even when its molecule is not partly
  // selected.
  if (app.current_tool != 0 && g.is_atom_live(app.selection.current_atom)) ring.push_back(app.selection.current_atom);
  for (int a : ring)
    if (g.is_atom_live(a)) list->AddCircle(f.map(g.atoms[size_t(a)].x, g.atoms[size_t(a)].y), 14, IM_COL32(0xE8, 0x8A, 0x2A, 0xEB), 24, 2);

  // Hover.
  app.hovered_atom = app.hovered_bond = -1;
  if (app.current_tool != 3 && app.current_tool != 15 && !app.gesture_in_progress() && inside && !f.capture) {
    const AtomBondPick p = pick_atom_or_bond(app, local.x, local.y, 16, 10);
    app.hovered_atom = p.atom;
    app.hovered_bond = p.bond;
    const bool ringed = std::find(ring.begin(), ring.end(), p.atom) != ring.end();
    // A wide faint line under a narrow stronger one makes the glow around a hovered bond.
    auto bond_marks = [&](ImVec2 a, ImVec2 b) {
      list->AddLine(a, b, IM_COL32(0x4A, 0x90, 0xD9, 0x2D), 8);
      list->AddLine(a, b, IM_COL32(0x4A, 0x90, 0xD9, 0x78), 3);
    };
    // An atom that is current or already ringed gets no hover circle on top of its mark.
    if (p.atom >= 0 && p.atom != app.selection.current_atom && !ringed) {
      list->AddCircle(f.map(g.atoms[size_t(p.atom)].x, g.atoms[size_t(p.atom)].y), 15, IM_COL32(0x4A, 0x90, 0xD9, 0x82),
                      16, 1.5f);
    } else if (g.is_bond_live(p.bond) && p.bond != app.selection.current_bond) {
      const BondRecord& r = g.bonds[size_t(p.bond)];
      bond_marks(f.map(g.atoms[size_t(r.atom1)].x, g.atoms[size_t(r.atom1)].y),
                 f.map(g.atoms[size_t(r.atom2)].x, g.atoms[size_t(r.atom2)].y));
    } else if (p.atom < 0 && p.bond < 0) {
      const StructurePick q = pick_structure_item(app, local.x, local.y, 16, 10, true);
      const Sheet* sheet = app.document.current_sheet();
      const SheetObject* o = sheet && q.object > 0 ? sheet->object_by_id(q.object) : nullptr;
      if (const PlacedFragment* pf = o ? o->as_fragment() : nullptr) {
        auto sp = [&](int a) {
          return sheet_to_screen(app, f.origin, pf->x + pf->scale * pf->graph.atoms[size_t(a)].x,
                                 pf->y + pf->scale * pf->graph.atoms[size_t(a)].y);
        };
        if (pf->graph.is_atom_live(q.atom)) {
          list->AddCircle(sp(q.atom), 15, IM_COL32(0x4A, 0x90, 0xD9, 0x82), 16, 1.5f);
        } else if (pf->graph.is_bond_live(q.bond)) {
          const BondRecord& r = pf->graph.bonds[size_t(q.bond)];
          bond_marks(sp(r.atom1), sp(r.atom2));
        }
      }
    }
  }

  // The bond being drawn.
  const BondDraw& bd = app.bond_draw;
  if (bd.active) {
    const VecPt s = bd.start;
    // The end falls back in steps: the pointer once dragged, else one free direction out from a
    // live start atom, else the start itself. A live target atom overrides them all.
    VecPt e = s;
    if (bd.dragged) {
      e = bd.end;
    } else if (g.is_atom_live(bd.start_atom)) {
      const VecPt d = g.free_direction(bd.start_atom);
      e = {s.x + d.x, s.y + d.y};
    }
    const bool snapped = g.is_atom_live(bd.target_atom);
    if (snapped) e = {g.atoms[size_t(bd.target_atom)].x, g.atoms[size_t(bd.target_atom)].y};
    const ImVec2 S = f.map(s.x, s.y), E = f.map(e.x, e.y);
    const ImU32 c = IM_COL32(0x4A, 0x90, 0xD9, 0xDC);
    // Ends that coincide within a pixel give no line, just the dots.
    if (std::hypot(E.x - S.x, E.y - S.y) > 1) list->AddLine(S, E, c, std::max(0.6f * app.editor.style.bond_width, 1.0f));
    list->AddCircleFilled(S, 2.5f, c, 12);
    if (snapped)
      list->AddCircle(E, 21, kBlue, 24, 2.5f);
    else
      list->AddCircleFilled(E, 2.5f, c, 12);
    // A target in another fragment is ringed where it lies; the line's end is not moved to it.
    if (bd.target_fragment > 0)
      if (const Sheet* sheet = app.document.current_sheet())
        if (const SheetObject* o = sheet->object_by_id(bd.target_fragment))
          if (const PlacedFragment* pf = o->as_fragment(); pf && pf->graph.is_atom_live(bd.target_fragment_atom)) {
            const AtomRecord& ta = pf->graph.atoms[size_t(bd.target_fragment_atom)];
            list->AddCircle(sheet_to_screen(app, f.origin, pf->x + pf->scale * ta.x, pf->y + pf->scale * ta.y), 21, kBlue,
                            24, 2.5f);
          }
  }

  // Rubber band.
  if (app.rubber_band.active) {
    const VecPt a = app.rubber_band.start, b = app.rubber_band.current;
    // Sorted per axis, so a drag up or to the left gives the same rectangle.
    const ImVec2 lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y));
    list->AddRectFilled(lo, hi, IM_COL32(0x4A, 0x90, 0xD9, 0x19));
    list->AddRect(lo, hi, IM_COL32(0x4A, 0x90, 0xD9, 0xC8), 0, 0, 1);
  }

  // Alignment guides of a drag under way.
  if (app.settings.auto_align && drag_guides(app).guides_ready &&
      ((app.selection_drag_active && app.atom_press.moved) || (app.object_press.object > 0 && app.object_press.moved)))
    for (const AlignGuide& guide : drag_guides(app).align_guides) {
      const ImU32 c = IM_COL32(0x78, 0x36, 0xE2, 0xE6);
      // A vertical guide at position 120 from 40 to 200 runs from (120, 40) to (120, 200); a
      // horizontal one swaps the axes.
      const ImVec2 a = guide.vertical ? ImVec2(guide.position, guide.from) : ImVec2(guide.from, guide.position);
      const ImVec2 b = guide.vertical ? ImVec2(guide.position, guide.to) : ImVec2(guide.to, guide.position);
      list->AddLine(a, b, c, 1);
      if (guide.ticks)
        for (const ImVec2& e : {a, b}) {
          // Ticks cross the guide at both ends, 4 px to either side.
          const ImVec2 d = guide.vertical ? ImVec2(4, 0) : ImVec2(0, 4);
          list->AddLine(ImVec2(e.x - d.x, e.y - d.y), ImVec2(e.x + d.x, e.y + d.y), c, 1);
        }
    }

  // Selection box and rotation handle.
  ImVec2 lo, hi;
  // Left out while a rubber band is drawn, so two rectangles do not compete.
  if (!app.rubber_band.active && selection_screen_bounds(app, f.origin, lo, hi)) {
    list->AddRect(lo, hi, IM_COL32(0x4A, 0x90, 0xD9, 0xE1), 4, 0, 1.4f);
    // Turning needs at least two live atoms, since one atom has nothing to turn about.
    if (app.current_tool == 0 && selected_live_atoms(app).size() >= 2)
      draw_rotation_knob(list, rotation_knob_anchor(lo, hi.x),
                         app.rotation_drag.active ? kBlue : IM_COL32(0x78, 0x78, 0x78, 0xDC));
  }

  if (!f.capture) draw_status_band(app, f.origin, f.size.x);

  // Fuse target.
  if (g.is_atom_live(app.atom_press.fuse_target)) {
    const AtomRecord& a = g.atoms[size_t(app.atom_press.fuse_target)];
    const ImVec2 p = f.map(a.x, a.y);
    list->AddCircleFilled(p, 21, IM_COL32(0x4A, 0x90, 0xD9, 0x37), 24);
    list->AddCircle(p, 21, kBlue, 24, 2.5f);
  }

  // The count badge of hand numbering.
  if (!f.capture && inside && app.drawing.number_atoms_by_click) {
    const std::string t = std::to_string(app.drawing.next_atom_number);
    const ImVec2 s = ImGui::CalcTextSize(t.c_str());
    // The radius grows with the number's width and has a floor of 10. Adding it to the offset
    // keeps the circle's near edges 16 px from the pointer: a text 24 wide gives r 17 and a centre
    // 33 px away.
    const float r = std::max(s.x / 2 + 5, 10.0f);
    const ImVec2 c(mouse.x + 16 + r, mouse.y + 16 + r);
    list->AddCircleFilled(c, r, IM_COL32(0x4A, 0x90, 0xD9, 0xEB), 24);
    list->AddCircle(c, r, IM_COL32(0x1E, 0x1E, 0x1E, 0xC8), 24, 1.2f);
    list->AddText(ImVec2(c.x - s.x / 2, c.y - s.y / 2), IM_COL32_WHITE, t.c_str());
  }
}
