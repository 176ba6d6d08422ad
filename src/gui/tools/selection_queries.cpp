/*
 * Resolves the stored selection into lists of ids that still exist, into screen rectangles and
 * into new selections. Stored ids may be stale, so atoms and bonds are checked against the working
 * graph and sheet items against the current sheet. The atom bounds feed the whole selection frame,
 * which then adds the rectangles of arrows and objects. Two functions replace the selection
 * itself: one on entering a placed fragment, one on taking one side of a bond.
 */
#include "gui/tools/selection_queries.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "edit/builtin_groups.h"
#include "gui/commands/command_targets.h"
#include "gui/canvas/selection_helpers.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/tools/arrow_handles.h"
#include "workspace/app_state.h"
#include "workspace/editor_document.h"
#include "workspace/placement.h"
#include "workspace/status_line.h"

using namespace quorvane;

namespace {

// std::unique drops only neighbouring equals, so the sort must come first: {5, 2, 5} becomes {2,
// 5}.
void sort_unique(std::vector<int>& ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// Scales the atom's graph position, then shifts it by the graph offset and the canvas origin. The
// atom indexes the array unchecked, so callers must pass an existing slot.
ImVec2 atom_screen(const AppState& app, ImVec2 origin, int atom) {
  const AtomRecord& a = app.editor.graph.atoms[size_t(atom)];
  return ImVec2(origin.x + app.graph_offset.x + app.graph_scale * a.x,
                origin.y + app.graph_offset.y + app.graph_scale * a.y);
}

// Starts inverted, so the first add sets both corners; until any is true the corners hold only the
// 1e30 fillers.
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

// A selected bond adds both its ends, so an atom can be listed more than once; sort the result
// before counting it.
std::vector<int> selected_atoms_incl_bond_ends(const AppState& app) {
  const MoleculeGraph& g = app.editor.graph;
  std::vector<int> out;
  for (int32_t a : app.selection.atoms)
    if (g.is_atom_live(a)) out.push_back(a);
  for (int32_t b : app.selection.bonds)
    if (g.is_bond_live(b)) {
      out.push_back(g.bonds[size_t(b)].atom1);
      out.push_back(g.bonds[size_t(b)].atom2);
    }
  return out;
}

std::vector<int> selected_sheet_arrow_ids(const AppState& app) {
  std::vector<int> ids = selected_arrow_ids(app);
  const Sheet* sheet = app.document.current_sheet();
  // With no current sheet every id fails the test and the list comes back empty.
  std::erase_if(ids, [&](int id) {
    const SheetObject* o = sheet ? sheet->object_by_id(id) : nullptr;
    return !o || o->kind() != SheetObject::ARROW;
  });
  return ids;
}

std::vector<int> selected_sheet_object_ids(const AppState& app) {
  std::vector<int> initial = selected_object_ids(app);
  std::vector<int> ids;
  // Selecting two members of one pair can yield the same ids twice, hence the sort_unique that
  // follows.
  for (int id : initial)
    for (int m : pair_member_ids(app, id)) ids.push_back(m);
  sort_unique(ids);
  const Sheet* sheet = app.document.current_sheet();
  std::erase_if(ids, [&](int id) {
    const SheetObject* o = sheet && id > 0 ? sheet->object_by_id(id) : nullptr;
    return !o || o->kind() == SheetObject::ARROW || id == app.edited_fragment_id;
  });
  return ids;
}

// Replaces both output lists with sorted, unique live ids, counting the current atom and bond as
// selected.
void selection_atoms_and_bonds(const AppState& app, std::vector<int>& atoms, std::vector<int>& bonds) {
  const MoleculeGraph& g = app.editor.graph;
  const Selection& s = app.selection;
  atoms.clear();
  bonds.clear();
  for (int32_t a : s.atoms)
    if (g.is_atom_live(a)) atoms.push_back(a);
  if (g.is_atom_live(s.current_atom)) atoms.push_back(s.current_atom);
  sort_unique(atoms);
  for (int32_t b : s.bonds)
    if (g.is_bond_live(b)) bonds.push_back(b);
  if (g.is_bond_live(s.current_bond)) bonds.push_back(s.current_bond);
  // A bond whose two ends are both listed is taken too: atoms 1, 2 and 3 in a chain bring bonds
  // 1-2 and 2-3 even if neither was picked. Repeats go in the final sort.
  if (!atoms.empty()) {
    const std::set<int> in(atoms.begin(), atoms.end());
    for (int32_t b : g.bond_slots())
      if (in.count(g.bonds[size_t(b)].atom1) && in.count(g.bonds[size_t(b)].atom2)) bonds.push_back(b);
  }
  sort_unique(bonds);
}

bool selection_has_atoms_or_bonds(const AppState& app) {
  std::vector<int> atoms, bonds;
  selection_atoms_and_bonds(app, atoms, bonds);
  return !atoms.empty() || !bonds.empty();
}

// The current bond is only a fallback, used when no live bond is in the selected set.
std::vector<int> selected_live_bonds(const AppState& app) {
  const MoleculeGraph& g = app.editor.graph;
  std::vector<int> out;
  for (int32_t b : app.selection.bonds)
    if (g.is_bond_live(b)) out.push_back(b);
  if (out.empty() && g.is_bond_live(app.selection.current_bond)) out.push_back(app.selection.current_bond);
  return out;
}

// Needs two distinct live atoms and writes min and max only on success. The sort matters to the
// count, since a bond and its own end atom would otherwise repeat.
bool selection_screen_bounds(const AppState& app, ImVec2 origin, ImVec2& min, ImVec2& max) {
  std::vector<int> atoms = selected_atoms_incl_bond_ends(app);
  sort_unique(atoms);
  if (atoms.size() < 2) return false;
  ScreenUnion u;
  for (int a : atoms) {
    const ImVec2 p = atom_screen(app, origin, a);
    // An infinite or NaN position would spoil the union, so that atom is left out; a single
    // remaining atom still gives a 32 by 32 px box.
    if (std::isfinite(p.x) && std::isfinite(p.y)) u.add(p, p);
  }
  if (!u.any) return false;
  min = ImVec2(u.lo.x - 16, u.lo.y - 16);
  max = ImVec2(u.hi.x + 16, u.hi.y + 16);
  return true;
}

// Any one kind of item is enough for a frame, so a single selected object gets one although a
// single atom does not.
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
    const int z = sheet->object_by_id(id)->z_order();
    if (best < 0 || z >= best_z) best = id, best_z = z;  // ids ascend: a tie goes to the later id
  }
  return best;
}

void enter_selected_fragment(AppState& app) {
  Selection& s = app.selection;
  const Sheet* sheet = app.document.current_sheet();
  if (!sheet || !s.atoms.empty() || !s.bonds.empty()) return;
  int target = -1, count = 0;
  std::vector<int32_t> others;
  // Fragments are counted while other ids are kept aside, because the selection is cleared further
  // down.
  for (int32_t id : s.objects) {
    const SheetObject* o = sheet->object_by_id(id);
    if (o && o->as_fragment()) {
      target = id;
      ++count;
    } else {
      others.push_back(id);
    }
  }
  if (count != 1) return;
  // The arrows are copied before the switch and the clear, then put back. If the switch did not
  // take effect, the function returns before the clear.
  const IdSet arrows = s.arrows;
  set_edited_fragment(app, target);
  if (app.edited_fragment_id != target) return;
  s.clear();
  for (int32_t a : app.editor.graph.atom_slots()) s.atoms.insert(a);
  s.arrows = arrows;
  for (int32_t id : others) s.objects.insert(id);
}

// Each piece is the whole connected component, including atoms the caller did not list; reached
// stops a second listed atom from repeating it.
std::vector<std::vector<int>> atom_components(const AppState& app, const std::vector<int>& atoms) {
  const MoleculeGraph& g = app.editor.graph;
  std::vector<std::vector<int>> out;
  std::set<int> reached;
  for (int a : atoms) {
    if (!g.is_atom_live(a) || reached.count(a)) continue;
    std::vector<int32_t> piece = component_atoms(g, a);
    reached.insert(piece.begin(), piece.end());
    out.emplace_back(piece.begin(), piece.end());
  }
  return out;
}

void select_bond_side(AppState& app, int bond, float x, float y) {
  const MoleculeGraph& g = app.editor.graph;
  if (!g.is_bond_live(bond)) return;
  const BondRecord& r = g.bonds[size_t(bond)];
  // A zero origin gives canvas-local points, the same space as x and y.
  const ImVec2 a = atom_screen(app, ImVec2(0, 0), r.atom1), b = atom_screen(app, ImVec2(0, 0), r.atom2);
  const float da = std::hypot(x - a.x, y - a.y), db = std::hypot(x - b.x, y - b.y);
  // The nearer end decides the side; equal distances go to atom1.
  const int32_t end = db < da ? r.atom2 : r.atom1;
  const std::vector<int32_t> side = atoms_on_side_of_bond(g, bond, end);
  // Returning before the clear keeps the old selection when the bond cannot split the structure.
  if (side.empty()) {
    set_status(app, "that bond is in a ring \xE2\x80\x94 it has no two sides", 2.5);
    return;
  }
  Selection& s = app.selection;
  s.clear();
  const std::set<int32_t> in(side.begin(), side.end());
  for (int32_t atom : side) s.atoms.insert(atom);
  for (int32_t other : g.bond_slots())
    if (other != bond && in.count(g.bonds[size_t(other)].atom1) && in.count(g.bonds[size_t(other)].atom2))
      s.bonds.insert(other);
  set_status(app, "selected " + std::to_string(side.size()) + " atoms", 2.5);
}
