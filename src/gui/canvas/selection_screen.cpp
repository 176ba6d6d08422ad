/*
 * Turns the current selection into screen boxes and answers which selected object lies under a
 * point. Each box is gathered in a ScreenUnion, and the frame starts from the atom box before
 * adding arrows and objects. Object boxes come from sheet_object_screen_rect_padded for the frame
 * as well as for the hit test, so a point inside an object's share of the frame also hits that
 * object.
 */
#include "gui/canvas/selection_screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gui/canvas/arrow_handles.h"
#include "gui/canvas/sheet_geometry.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/command_targets.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_queries.h"

using namespace quorvane;

namespace {

void sort_unique(std::vector<int>& ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

ImVec2 atom_screen(const AppState& app, ImVec2 origin, int atom) {
  const AtomRecord& a = app.editor.graph.atoms[size_t(atom)];
  return ImVec2(origin.x + app.view.graph_offset.x + app.view.graph_scale * a.x,
                origin.y + app.view.graph_offset.y + app.view.graph_scale * a.y);
}

// Starts inverted, so the first add replaces both corners: adding (5, 7) to (9, 8) gives exactly
// that box. While any is false, lo and hi still hold the starting values and must not be used.
struct ScreenUnion {
  ImVec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  bool any = false;
  void add(ImVec2 a, ImVec2 b) {
    lo = ImVec2(std::min(lo.x, a.x), std::min(lo.y, a.y));
    hi = ImVec2(std::max(hi.x, b.x), std::max(hi.y, b.y));
    any = true;
  }
};

}  // namespace

bool selection_screen_bounds(const AppState& app, ImVec2 origin, ImVec2& min, ImVec2& max) {
  std::vector<int> atoms = selected_atoms_incl_bond_ends(app);
  sort_unique(atoms);
  if (atoms.size() < 2) return false;
  ScreenUnion u;
  for (int a : atoms) {
    const ImVec2 p = atom_screen(app, origin, a);
    // One NaN or infinite coordinate would spoil the whole box, so such atoms are left out.
    if (std::isfinite(p.x) && std::isfinite(p.y)) u.add(p, p);
  }
  if (!u.any) return false;
  min = ImVec2(u.lo.x - 16, u.lo.y - 16);
  max = ImVec2(u.hi.x + 16, u.hi.y + 16);
  return true;
}

bool selection_screen_frame(AppState& app, ImVec2 origin, ImVec2& min, ImVec2& max) {
  ScreenUnion u;
  ImVec2 a, b;
  if (selection_screen_bounds(app, origin, a, b)) u.add(a, b);
  for (int id : selected_arrow_ids(app))
    if (const PlacedArrow* arrow = arrow_by_id(app, id))
      if (arrow_screen_bounds(app, origin, *arrow, a, b)) u.add(a, b);
  for (int id : selected_object_ids(app))
    if (sheet_object_screen_rect_padded(app, origin, id, a, b)) u.add(a, b);
  if (!u.any) return false;
  min = u.lo;
  max = u.hi;
  return true;
}

int selected_object_at(AppState& app, ImVec2 origin, float x, float y) {
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet) return -1;
  const ImVec2 p(origin.x + x, origin.y + y);
  int best = -1, best_z = 0;
  for (int id : selected_object_ids(app)) {
    ImVec2 lo, hi;
    if (!sheet_object_screen_rect_padded(app, origin, id, lo, hi)) continue;
    if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) continue;
    // object_by_id finds the object here, because the padded rectangle above is given for objects
    // of this same sheet.
    const int z = sheet->object_by_id(id)->z_order();
    if (best < 0 || z >= best_z) best = id, best_z = z;  // ids ascend: a tie goes to the later id
  }
  return best;
}

