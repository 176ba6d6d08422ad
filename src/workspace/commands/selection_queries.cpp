/*
 * Turns the raw selection, its id sets and single current items, into lists that callers can act
 * on. Ids are checked against the live graph and the active sheet, since the sets may still hold
 * dead ones. Most functions only read; enter_selected_fragment and select_bond_side rewrite the
 * selection, and the first also switches the edited structure, after which atom ids must be read
 * from the editor's graph again.
 */
#include "workspace/commands/selection_queries.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "edit/builtin_groups.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/command_targets.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/editor_ids.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/sheets/sheet_objects.h"
#include "workspace/state/status_line.h"
#include "workspace/state/view_state.h"

using namespace quorvane;

namespace {

void sort_unique(std::vector<int>& ids) {
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

}  // namespace

std::vector<int> selected_atoms_incl_bond_ends(const AppState& app) {
  const MoleculeGraph& g = editor_of(app).graph;
  std::vector<int> out;
  for (int32_t a : selection_of(app).atoms)
    if (g.is_atom_live(a)) out.push_back(a);
  for (int32_t b : selection_of(app).bonds)
    if (g.is_bond_live(b)) {
      out.push_back(g.bonds[size_t(b)].atom1);
      out.push_back(g.bonds[size_t(b)].atom2);
    }
  return out;
}

std::vector<int> selected_sheet_arrow_ids(const AppState& app) {
  std::vector<int> ids = selected_arrow_ids(app);
  const Sheet* sheet = document_of(app).current_sheet();
  // Without an active sheet no id can be confirmed as an arrow, so the list comes back empty.
  std::erase_if(ids, [&](int id) {
    const SheetObject* o = sheet ? sheet->object_by_id(id) : nullptr;
    return !o || o->kind() != SheetObject::ARROW;
  });
  return ids;
}

std::vector<int> selected_sheet_object_ids(const AppState& app) {
  std::vector<int> initial = selected_object_ids(app);
  std::vector<int> ids;
  // Partners are added before the filter so that they pass the same tests as the ids picked
  // directly. When both halves of a pair are selected an id can arrive twice, which sort_unique
  // removes.
  for (int id : initial)
    for (int m : pair_member_ids(app, id)) ids.push_back(m);
  sort_unique(ids);
  const Sheet* sheet = document_of(app).current_sheet();
  std::erase_if(ids, [&](int id) {
    const SheetObject* o = sheet && id > 0 ? sheet->object_by_id(id) : nullptr;
    return !o || o->kind() == SheetObject::ARROW || id == edited_fragment_id_of(app);
  });
  return ids;
}

void selection_atoms_and_bonds(const AppState& app, std::vector<int>& atoms, std::vector<int>& bonds) {
  const MoleculeGraph& g = editor_of(app).graph;
  const Selection& s = selection_of(app);
  atoms.clear();
  bonds.clear();
  for (int32_t a : s.atoms)
    if (g.is_atom_live(a)) atoms.push_back(a);
  if (g.is_atom_live(s.current_atom)) atoms.push_back(s.current_atom);
  sort_unique(atoms);
  for (int32_t b : s.bonds)
    if (g.is_bond_live(b)) bonds.push_back(b);
  if (g.is_bond_live(s.current_bond)) bonds.push_back(s.current_bond);
  if (!atoms.empty()) {
    const std::set<int> in(atoms.begin(), atoms.end());
    // With atoms 4, 5 and 6 in a chain, bonds 4-5 and 5-6 join even if no bond was selected. The
    // reverse does not hold: a selected bond does not bring its end atoms into the atom list.
    // Bonds found twice are removed by the final sort.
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

void enter_selected_fragment(AppState& app) {
  Selection& s = selection_of(app);
  const Sheet* sheet = document_of(app).current_sheet();
  if (!sheet || !s.atoms.empty() || !s.bonds.empty()) return;
  int target = -1, count = 0;
  std::vector<int32_t> others;
  for (int32_t id : s.objects) {
    const SheetObject* o = sheet->object_by_id(id);
    if (o && o->as_fragment()) {
      target = id;
      ++count;
    } else {
      // Ids that are not on the sheet also land here and are put back unchanged after the switch.
      others.push_back(id);
    }
  }
  if (count != 1) return;
  // Copied before the switch and the clear, so that the arrows can be restored afterwards.
  const IdSet arrows = s.arrows;
  set_edited_fragment(app, target);
  // The edited id is read back to see whether the switch took place; if not, the selection is not
  // rebuilt. The atom loop below must follow the switch because it takes its ids from the new
  // working graph.
  if (edited_fragment_id_of(app) != target) return;
  s.clear();
  for (int32_t a : editor_of(app).graph.atom_slots()) s.atoms.insert(a);
  s.arrows = arrows;
  for (int32_t id : others) s.objects.insert(id);
}

void select_bond_side(AppState& app, int bond, float x, float y) {
  const MoleculeGraph& g = editor_of(app).graph;
  if (!g.is_bond_live(bond)) return;
  const BondRecord& r = g.bonds[size_t(bond)];
  const ViewState& view = view_of(app);
  // Canvas-local positions of the bond's ends.
  auto local = [&](int32_t atom) {
    const AtomRecord& p = g.atoms[size_t(atom)];
    // Scale first, then shift: with offset 100 and scale 40, an atom at x = 2.5 lies at 200.
    return VecPt{view.graph_offset.x + view.graph_scale * p.x,
                 view.graph_offset.y + view.graph_scale * p.y};
  };
  const VecPt a = local(r.atom1), b = local(r.atom2);
  const float da = std::hypot(x - a.x, y - a.y), db = std::hypot(x - b.x, y - b.y);
  // A point equally far from both ends takes the side of atom1.
  const int32_t end = db < da ? r.atom2 : r.atom1;
  const std::vector<int32_t> side = atoms_on_side_of_bond(g, bond, end);
  // Tested before the selection is cleared, so a ring bond leaves the selection as it was.
  if (side.empty()) {
    set_status(app, "that bond is in a ring \xE2\x80\x94 it has no two sides", 2.5);
    return;
  }
  Selection& s = selection_of(app);
  s.clear();
  const std::set<int32_t> in(side.begin(), side.end());
  for (int32_t atom : side) s.atoms.insert(atom);
  for (int32_t other : g.bond_slots())
    if (other != bond && in.count(g.bonds[size_t(other)].atom1) && in.count(g.bonds[size_t(other)].atom2))
      s.bonds.insert(other);
  set_status(app, "selected " + std::to_string(side.size()) + " atoms", 2.5);
}

int selected_graphics(AppState& app, std::vector<quorvane::PlacedGraphic*>& out) {
  quorvane::Sheet* sheet = document_of(app).current_sheet();
  if (!sheet) return 0;
  int count = 0;
  // Skips a graphic that is already in out, including those the caller put there, since out is not
  // cleared. The count therefore covers only new entries, and the pointers lead to the sheet's own
  // graphics, not to copies.
  auto take = [&](int32_t id) {
    quorvane::SheetObject* o = sheet->object_by_id(id);
    quorvane::PlacedGraphic* g = o ? o->as_graphic() : nullptr;
    if (!g || std::find(out.begin(), out.end(), g) != out.end()) return;
    out.push_back(g);
    ++count;
  };
  for (int32_t id : selection_of(app).objects) take(id);
  if (selection_of(app).current_object > 0 && !selection_of(app).objects.contains(selection_of(app).current_object))
    take(selection_of(app).current_object);
  return count;
}
