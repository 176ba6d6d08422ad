/*
 * Finds what lies under a pointer position, in the edited structure, in fragments placed on the
 * sheet, or as a bare sheet position. The picking functions gather candidates, from a spatial grid
 * or from all slots, and score_pick_candidates alone decides between atom and bond in screen
 * pixels. Positions given to them are relative to the canvas origin, whereas canvas_point_to_sheet
 * takes a screen point and subtracts that origin itself.
 */
#include "gui/canvas/picking.h"

#include <algorithm>
#include <cmath>

#include "gui/canvas/sheet_geometry.h"
#include "workspace/state/app_state.h"

using namespace quorvane;

namespace quorvane {

namespace {

bool hidden_member(const MoleculeGraph& g, int32_t a) { return g.atom_hidden_by_contraction(a); }

}  // namespace

// Bonds are scored first, because the bond found sets how close an atom must be to win. The offset
// and scale map graph coordinates to pixels, so the radii are in pixels at any zoom. A result of
// -1 means none, and an atom may come back together with a bond.
AtomBondPick score_pick_candidates(const MoleculeGraph& g, const std::vector<int32_t>& bonds,
                                   const std::vector<int32_t>& atoms, float ox, float oy, float s, float x, float y,
                                   float atom_radius, float bond_radius) {
  auto sp = [&](int32_t a) {
    return ImVec2(s * g.atoms[size_t(a)].x + ox, s * g.atoms[size_t(a)].y + oy);
  };
  float m = bond_radius, e0 = 1e9f, best_len = 0;
  int best_bond = -1, end_atom = -1;
  for (int32_t b : bonds) {
    if (!g.is_bond_live(b) || g.bond_hidden_by_contraction(b) || g.bond_in_skip_set(b)) continue;
    const BondRecord& r = g.bonds[size_t(b)];
    const ImVec2 A = sp(r.atom1), B = sp(r.atom2);
    const float dx = B.x - A.x, dy = B.y - A.y, l2 = dx * dx + dy * dy;
    // Bonds under 0.1 px long are skipped before the division by l2; the negated test also drops
    // NaN coordinates.
    if (!(l2 >= 0.01f)) continue;
    const float t = ((x - A.x) * dx + (y - A.y) * dy) / l2;
    const float tc = std::clamp(t, 0.0f, 1.0f);
    const float H = std::hypot(x - (A.x + tc * dx), y - (A.y + tc * dy));
    // Beyond the pick radius a bond never counts. (Testing against the best distance
    // so far instead would let the first of two near-equal bonds win whatever is drawn
    // on top, which the 2 px rule below is there to decide.)
    if (!(H < bond_radius)) continue;
    // The outer quarters of a bond stand for their end atoms: on a 40 px bond, a pointer within 10
    // px of an end along the bond proposes that atom instead of the bond.
    if (t < 0.25f) {
      const float d = std::hypot(x - A.x, y - A.y);
      if (d < e0) e0 = d, end_atom = r.atom1;
    } else if (t > 0.75f) {
      const float d = std::hypot(x - B.x, y - B.y);
      if (d < e0) e0 = d, end_atom = r.atom2;
    } else {
      bool wins;
      if (best_bond >= 0 && std::fabs(H - m) <= 2)
        wins = g.bond_drawn_over(b, best_bond);
      else
        wins = H < m;
      if (wins) {
        best_bond = b;
        // The smallest distance is kept even when a farther bond wins by drawing order. With 3 px
        // and then 4.5 px the upper bond wins but m stays 3, so a third at 5.5 px is out of the 2
        // px range and loses.
        m = std::min(m, H);
        best_len = std::sqrt(l2);
      }
    }
  }
  float r = atom_radius;
  int best_atom = -1;
  for (int32_t a : atoms) {
    if (!g.is_atom_live(a) || hidden_member(g, a)) continue;
    const ImVec2 p = sp(a);
    const float d = std::hypot(x - p.x, y - p.y);
    if (!std::isfinite(d)) continue;
    if (best_atom >= 0 && std::fabs(d - r) <= 2) {
      // Atoms within 2 px of the best distance are decided by the larger z; unusable or nearly
      // equal z values fall through to plain distance.
      const float za = g.atoms[size_t(a)].z, zb = g.atoms[size_t(best_atom)].z;
      if (std::isfinite(za) && std::isfinite(zb) && std::fabs(za - zb) > 0.01f) {
        if (za > zb) best_atom = a;
        r = std::min(r, d);
        continue;
      }
    }
    if (d < r) {
      best_atom = a;
      r = d;
    }
  }
  // Over a bond's middle, an atom must be nearer than 30 percent of the bond's length, so short
  // bonds stay pickable: with a radius of 12 and a 15 px bond the limit is 4.5, not 6.
  const float limit = best_bond >= 0 ? std::min(0.3f * best_len, atom_radius * 0.5f) : atom_radius * 0.5f;
  if (best_atom >= 0 && r < limit) return {best_atom, best_bond};
  if (best_bond >= 0) return {-1, best_bond};
  // With no bond middle hit, an end atom comes before a merely nearby atom, which may lie anywhere
  // within the full atom radius.
  if (end_atom >= 0) return {end_atom, -1};
  return {best_atom, -1};
}

AtomBondPick pick_in_placed_structure(const MoleculeGraph& g, float ox, float oy, float s, float x, float y,
                                      float atom_radius, float bond_radius) {
  thread_local std::vector<int32_t> atoms, bonds;
  atoms.clear();
  bonds.clear();
  for (int32_t a : g.atom_slots()) atoms.push_back(a);
  for (int32_t b : g.bond_slots()) bonds.push_back(b);
  return score_pick_candidates(g, bonds, atoms, ox, oy, s, x, y, atom_radius, bond_radius);
}


}  // namespace quorvane

AtomBondPick pick_atom_or_bond(AppState& app, float x, float y, float atom_radius, float bond_radius) {
  const MoleculeGraph& g = app.editor.graph;
  AtomBondGrid& grid = app.graph_grid;
  // The grid must match the graph before it is queried, or edits since the last build would give
  // stale candidates.
  if (!grid.is_current(g)) grid.build(g, 0);
  const float s = app.view.graph_scale;
  const float ox = app.view.graph_offset.x, oy = app.view.graph_offset.y;
  if (!(s > 0) || !grid.built) return pick_in_placed_structure(g, ox, oy, s, x, y, atom_radius, bond_radius);
  thread_local std::vector<int32_t> atoms, bonds;
  // The grid works in graph units, so position and radii are divided by the scale: 8 px at scale 2
  // searches 4 units.
  const float qx = (x - ox) / s, qy = (y - oy) / s;
  grid.query_bonds(qx, qy, bond_radius / s, bonds);
  grid.query_atoms(qx, qy, atom_radius / s, atoms);
  return score_pick_candidates(g, bonds, atoms, ox, oy, s, x, y, atom_radius, bond_radius);
}

StructurePick pick_structure_item(AppState& app, float x, float y, float atom_radius, float bond_radius,
                                  bool skip_working) {
  // The edited structure has precedence and is reported with id -1; placed fragments are tried
  // only when it gives no hit or is skipped.
  if (!skip_working) {
    const AtomBondPick p = pick_atom_or_bond(app, x, y, atom_radius, bond_radius);
    if (p.atom >= 0 || p.bond >= 0) return {-1, p.atom, p.bond};
  }
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet) return {};
  refresh_sheet_object_index(app);
  const float z = app.view.view_zoom;
  const float zs = std::max(z, 1e-6f);
  std::vector<int32_t> ids;
  app.sheet_object_index.query_radius((x - app.view.view_pan.x) / zs, (y - app.view.view_pan.y) / zs,
                                      z > 0 ? atom_radius / z : atom_radius, ids);
  for (int32_t id : ids) {
    // The fragment being edited is passed over, so that its placed copy is not picked in place of
    // the working graph.
    if (id == app.edited_fragment_id) continue;
    const SheetObject* o = app.sheet_object_index.object_of(*sheet, id);
    const PlacedFragment* f = o ? o->as_fragment() : nullptr;
    if (!f) continue;
    // Sheet placement and zoom combine into one offset and scale: zoom 2, pan 10, fragment x 30
    // and scale 0.5 put an atom at x 4 on 2 * 30 + 10 + 1 * 4 = 74 px.
    const AtomBondPick p = pick_in_placed_structure(f->graph, z * f->x + app.view.view_pan.x, z * f->y + app.view.view_pan.y,
                                                    z * f->scale, x, y, atom_radius, bond_radius);
    if (p.atom >= 0 || p.bond >= 0) return {id, p.atom, p.bond};
  }
  return {};
}

// The radius is exclusive and the first of equally near atoms wins; -1 means none lies within it.
int nearest_atom_within(AppState& app, float x, float y, int excluded, float radius) {
  const MoleculeGraph& g = app.editor.graph;
  int best = -1;
  float best_d = radius;
  for (int32_t a : g.atom_slots()) {
    if (a == excluded || g.atom_hidden_by_contraction(a)) continue;
    const float px = app.view.graph_scale * g.atoms[size_t(a)].x + app.view.graph_offset.x;
    const float py = app.view.graph_scale * g.atoms[size_t(a)].y + app.view.graph_offset.y;
    const float d = std::hypot(px - x, py - y);
    if (d < best_d) {
      best_d = d;
      best = a;
    }
  }
  return best;
}

// On false the outputs are left untouched. The right and bottom edges count as outside. With
// origin 100, pan 20 and zoom 4, a point at x 200 gives (200 - 100 - 20) / 4 = 20 mm.
bool canvas_point_to_sheet(const AppState& app, const ImVec2* p, float& x_mm, float& y_mm) {
  if (!p || app.view.view_3d || !app.view.canvas_visible || !(app.view.view_zoom > 0)) return false;
  const VecPt o = app.view.canvas_origin, s = app.view.canvas_size;
  if (p->x < o.x || p->y < o.y || p->x >= o.x + s.x || p->y >= o.y + s.y) return false;
  x_mm = (p->x - o.x - app.view.view_pan.x) / app.view.view_zoom;
  y_mm = (p->y - o.y - app.view.view_pan.y) / app.view.view_zoom;
  return true;
}
