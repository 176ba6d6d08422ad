// What the canvas paints over and beside the structure: the sheet's arrows, the
// previews of gestures in progress, the selection and hover marks, the selection box
// with its rotation handle, the status band and the cursor badges. The only state
// written is the hover result.
#include <algorithm>
#include <cmath>

#include "depict/arrows.h"
#include "gui/canvas/canvas_frame.h"
#include "gui/canvas/imdrawlist_painter.h"
#include "gui/canvas/picking.h"
#include "gui/canvas/selection_helpers.h"
#include "gui/canvas/sheet_geometry.h"
#include "workspace/app_state.h"
#include "workspace/placement.h"

using namespace quorvane;

namespace {

constexpr ImU32 kBlue = IM_COL32(0x4A, 0x90, 0xD9, 0xFF);
constexpr uint32_t kInkArgb = 0xFF1A1A1A;

ViewTransform sheet_transform(const CanvasFrame& f) {
  ViewTransform t;
  t.scale = f.app.view_zoom > 0 ? f.app.view_zoom : 1.0f;
  t.dx = f.origin.x + f.app.view_pan.x;
  t.dy = f.origin.y + f.app.view_pan.y;
  return t;
}

float arrow_width_px(float stroke, float zoom) { return std::max(std::max(stroke, 0.05f) * 0.21166667f * zoom, 0.5f); }

bool selection_screen_bounds(const CanvasFrame& f, ImVec2& lo, ImVec2& hi) {
  const MoleculeGraph& g = f.app.editor.graph;
  lo = ImVec2(1e30f, 1e30f);
  hi = ImVec2(-1e30f, -1e30f);
  bool any = false;
  auto add = [&](int a) {
    if (!g.is_atom_live(a)) return;
    const ImVec2 p = f.map(g.atoms[size_t(a)].x, g.atoms[size_t(a)].y);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    lo = ImVec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
    hi = ImVec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    any = true;
  };
  for (int a : selected_atoms_incl_bond_ends(f.app)) add(a);
  return any;
}

}  // namespace

void paint_sheet_arrows(CanvasFrame& f) {
  AppState& app = f.app;
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet) return;
  ImDrawListPainter painter(f.list);
  const ViewTransform t = sheet_transform(f);
  for (int id : arrow_object_ids(app)) {
    const SheetObject* o = sheet->object_by_id(id);
    if (!o) continue;
    const PlacedArrow& a = o->get<PlacedArrow>();
    const bool selected = app.selection.current_arrow == id || app.selection.arrows.contains(id);
    const std::vector<VecPt> path = arrow_path_points(a, t);
    const float w = arrow_width_px(a.stroke, app.view_zoom);
    const uint32_t colour = a.color ? 0xFF000000u | (a.color & 0xFFFFFF) : kInkArgb;
    draw_arrow_object(painter, path, a.type, w, colour);
    if (a.tails.size() >= 4) draw_arrow_tails(painter, a, t, w, colour);
    ObjectBounds box;
    if (selected && !path.empty() && arrow_bounds(app, a, box))
      f.list->AddRect(sheet_to_screen(app, f.origin, box.x0, box.y0), sheet_to_screen(app, f.origin, box.x1, box.y1),
                      IM_COL32(0x4A, 0x90, 0xD9, 0xE1), 3, 0, 1.4f);
  }
}

void paint_tool_previews(CanvasFrame& f) {
  AppState& app = f.app;
  if (!app.arrow_drag_out.active) return;
  ImDrawListPainter painter(f.list);
  const VecPt a = app.arrow_drag_out.start, b = app.arrow_drag_out.current;
  draw_arrow_object(painter, {a, b}, uint8_t(app.arrow_kind), arrow_width_px(app.arrow_width, app.view_zoom),
                    kInkArgb);
}

void paint_interaction_overlays(CanvasFrame& f) {
  AppState& app = f.app;
  const MoleculeGraph& g = app.editor.graph;
  ImDrawList* list = f.list;
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  const ImVec2 local(mouse.x - f.origin.x, mouse.y - f.origin.y);
  const bool inside = local.x >= 0 && local.y >= 0 && local.x < f.size.x && local.y < f.size.y;

  // Selection rings of partly selected molecules.
  std::vector<int> ring = partly_selected_atoms(app);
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
    auto bond_marks = [&](ImVec2 a, ImVec2 b) {
      list->AddLine(a, b, IM_COL32(0x4A, 0x90, 0xD9, 0x2D), 8);
      list->AddLine(a, b, IM_COL32(0x4A, 0x90, 0xD9, 0x78), 3);
    };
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
    VecPt e = s;
    if (bd.moved) {
      e = bd.end;
    } else if (g.is_atom_live(bd.from_atom)) {
      const VecPt d = g.free_direction(bd.from_atom);
      e = {s.x + d.x, s.y + d.y};
    }
    const bool snapped = g.is_atom_live(bd.snap_atom);
    if (snapped) e = {g.atoms[size_t(bd.snap_atom)].x, g.atoms[size_t(bd.snap_atom)].y};
    const ImVec2 S = f.map(s.x, s.y), E = f.map(e.x, e.y);
    const ImU32 c = IM_COL32(0x4A, 0x90, 0xD9, 0xDC);
    if (std::hypot(E.x - S.x, E.y - S.y) > 1) list->AddLine(S, E, c, std::max(0.6f * app.editor.style.bond_width, 1.0f));
    list->AddCircleFilled(S, 2.5f, c, 12);
    if (snapped)
      list->AddCircle(E, 21, kBlue, 24, 2.5f);
    else
      list->AddCircleFilled(E, 2.5f, c, 12);
    if (bd.target_fragment > 0)
      if (const Sheet* sheet = app.document.current_sheet())
        if (const SheetObject* o = sheet->object_by_id(bd.target_fragment))
          if (const PlacedFragment* pf = o->as_fragment(); pf && pf->graph.is_atom_live(bd.target_atom)) {
            const AtomRecord& ta = pf->graph.atoms[size_t(bd.target_atom)];
            list->AddCircle(sheet_to_screen(app, f.origin, pf->x + pf->scale * ta.x, pf->y + pf->scale * ta.y), 21, kBlue,
                            24, 2.5f);
          }
  }

  // Rubber band.
  if (app.rubber_band.active) {
    const VecPt a = app.rubber_band.start, b = app.rubber_band.current;
    const ImVec2 lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y));
    list->AddRectFilled(lo, hi, IM_COL32(0x4A, 0x90, 0xD9, 0x19));
    list->AddRect(lo, hi, IM_COL32(0x4A, 0x90, 0xD9, 0xC8), 0, 0, 1);
  }

  // Selection box and rotation handle.
  ImVec2 lo, hi;
  if (!app.rubber_band.active && selection_screen_bounds(f, lo, hi)) {
    list->AddRect(lo, hi, IM_COL32(0x4A, 0x90, 0xD9, 0xE1), 4, 0, 1.4f);
    int live = 0;
    for (int32_t a : app.selection.atoms) live += g.is_atom_live(a) ? 1 : 0;
    if (app.current_tool == 0 && live >= 2) {
      const ImVec2 c((lo.x + hi.x) / 2, lo.y - 28);
      const ImU32 k = app.rotation_drag.active ? kBlue : IM_COL32(0x78, 0x78, 0x78, 0xDC);
      list->AddLine(ImVec2(c.x, lo.y), ImVec2(c.x, c.y + 9), IM_COL32(0x78, 0x78, 0x78, 0xAA), 1.2f);
      list->AddCircleFilled(c, 9.5f, IM_COL32(0xFF, 0xFF, 0xFF, 0xEB), 20);
      list->AddCircle(c, 9.5f, k, 20, 1.6f);
      for (int i = 0; i < 12; ++i) {
        const float a0 = -0.4f + 0.4f * float(i), a1 = a0 + 0.4f;
        list->AddLine(ImVec2(c.x + 5.5f * std::cos(a0), c.y + 5.5f * std::sin(a0)),
                      ImVec2(c.x + 5.5f * std::cos(a1), c.y + 5.5f * std::sin(a1)), k, 1.5f);
      }
      auto polar = [&](float a, float r) { return ImVec2(c.x + r * std::cos(a), c.y + r * std::sin(a)); };
      list->AddTriangleFilled(polar(4.4f, 5.5f), polar(3.95f, 8), polar(3.85f, 3), k);
    }
  }

  // Status band.
  if (!f.capture && !app.status_text.empty() && app.status_until > ImGui::GetTime()) {
    list->AddRectFilled(f.origin, ImVec2(f.origin.x + f.size.x, f.origin.y + 24), IM_COL32(0xFF, 0xEB, 0xEB, 0xFF));
    list->AddText(ImVec2(f.origin.x + 8, f.origin.y + 5), IM_COL32(0xC8, 0x1E, 0x1E, 0xFF), app.status_text.c_str());
  }

  // Fuse target.
  if (g.is_atom_live(app.atom_press.fuse_target)) {
    const AtomRecord& a = g.atoms[size_t(app.atom_press.fuse_target)];
    const ImVec2 p = f.map(a.x, a.y);
    list->AddCircleFilled(p, 21, IM_COL32(0x4A, 0x90, 0xD9, 0x37), 24);
    list->AddCircle(p, 21, kBlue, 24, 2.5f);
  }

  // The count badge of hand numbering.
  if (!f.capture && inside && app.number_atoms_by_click) {
    const std::string t = std::to_string(app.next_atom_number);
    const ImVec2 s = ImGui::CalcTextSize(t.c_str());
    const float r = std::max(s.x / 2 + 5, 10.0f);
    const ImVec2 c(mouse.x + 16 + r, mouse.y + 16 + r);
    list->AddCircleFilled(c, r, IM_COL32(0x4A, 0x90, 0xD9, 0xEB), 24);
    list->AddCircle(c, r, IM_COL32(0x1E, 0x1E, 0x1E, 0xC8), 24, 1.2f);
    list->AddText(ImVec2(c.x - s.x / 2, c.y - s.y / 2), IM_COL32_WHITE, t.c_str());
  }
}
