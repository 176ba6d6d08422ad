/*
 * Works out what a command acts on, from the selected items, the current item of each kind and the
 * groups they belong to. The functions differ in how the current item counts: some add it to the
 * selection, others use it only when the selection gives nothing. They also differ in whether dead
 * ids are dropped and whether the result is sorted, so one cannot simply replace another. The
 * arrangement functions build on the simpler queries, and apart from widen_by_groups, which
 * extends its caller's lists, the queries leave selection and document as they were.
 */
#include "workspace/commands/command_targets.h"

#include <algorithm>
#include <set>

#include "depict/object_bounds.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"

using quorvane::MoleculeGraph;
using quorvane::PlacedFragment;
using quorvane::Sheet;
using quorvane::SheetObject;

namespace {

// Every type the object can hold must have a group member of the same type, or this does not
// compile. Zero means ungrouped.
int32_t object_group(const SheetObject& o) {
  return std::visit([](const auto& x) { return x.group; }, o.value);
}

// std::unique removes only neighbouring repeats, so the sort must come first: 5, 2, 5 becomes 2,
// 5, 5 and then 2, 5. The order of selection is lost.
void sort_unique(std::vector<int32_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

// Selected atoms come back in stored order and are not tested for being live; only the fallback to
// the current atom is.
std::vector<int32_t> selection_scope_atoms(const AppState& app) {
  if (!selection_of(app).atoms.empty()) return selection_of(app).atoms.order;
  if (editor_of(app).graph.is_atom_live(selection_of(app).current_atom)) return {selection_of(app).current_atom};
  return {};
}

// The current atom and bond are added to the selected ones, not used as a fallback. With atoms 7
// and 4 selected and 7 current, the result is 4, 7. Earlier contents of both output lists are
// discarded.
void selected_atoms_and_bonds(const AppState& app, std::vector<int32_t>& atoms,
                              std::vector<int32_t>& bonds) {
  const MoleculeGraph& g = editor_of(app).graph;
  atoms.clear();
  bonds.clear();
  for (int32_t a : selection_of(app).atoms)
    if (g.is_atom_live(a)) atoms.push_back(a);
  if (g.is_atom_live(selection_of(app).current_atom)) atoms.push_back(selection_of(app).current_atom);
  for (int32_t b : selection_of(app).bonds)
    if (g.is_bond_live(b)) bonds.push_back(b);
  if (g.is_bond_live(selection_of(app).current_bond)) bonds.push_back(selection_of(app).current_bond);
  sort_unique(atoms);
  sort_unique(bonds);
}

std::vector<int32_t> selected_live_atoms(const AppState& app) {
  std::vector<int32_t> out;
  for (int32_t a : selection_of(app).atoms)
    if (editor_of(app).graph.is_atom_live(a)) out.push_back(a);
  return out;
}

// Here the current bond is only a fallback, also used when every selected bond is dead.
std::vector<int32_t> selected_bond_ids(const AppState& app) {
  std::vector<int32_t> out;
  for (int32_t b : selection_of(app).bonds)
    if (editor_of(app).graph.is_bond_live(b)) out.push_back(b);
  if (out.empty() && editor_of(app).graph.is_bond_live(selection_of(app).current_bond))
    out.push_back(selection_of(app).current_bond);
  return out;
}

// Arrow ids count from 1, so 0 or less means no current arrow. The ids are not looked up on the
// sheet.
std::vector<int32_t> selected_arrow_ids(const AppState& app) {
  std::vector<int32_t> out = selection_of(app).arrows.order;
  if (selection_of(app).current_arrow > 0) out.push_back(selection_of(app).current_arrow);
  sort_unique(out);
  return out;
}

// Selecting one member of a group brings in the rest. If object 3 is selected and shares group 8
// with object 5, the result is 3, 5: the selected ids first, then the added ones in sheet order.
// Without a sheet the ids come back unwidened.
std::vector<int32_t> selected_object_ids(const AppState& app) {
  std::vector<int32_t> out = selection_of(app).objects.order;
  if (selection_of(app).current_object > 0 && !selection_of(app).objects.contains(selection_of(app).current_object))
    out.push_back(selection_of(app).current_object);
  const Sheet* s = document_of(app).current_sheet();
  if (!s) return out;
  std::set<int32_t> groups, have(out.begin(), out.end());
  for (int32_t id : out)
    if (const SheetObject* o = s->object_by_id(id))
      if (object_group(*o) != 0) groups.insert(object_group(*o));
  if (groups.empty()) return out;
  // Group 0 was never put into the set, so ungrouped objects cannot match. An object has one group
  // number, so a single pass finds every member.
  for (const SheetObject& o : s->objects)
    if (o.id() > 0 && groups.count(object_group(o)) && have.insert(o.id()).second) out.push_back(o.id());
  return out;
}

// Gives one list per molecule, holding all its atoms and not just those passed in. For atoms 1, 2
// and 9 with 1 bonded to 2 and 9 apart, atom 2 is skipped as covered and two lists result.
std::vector<std::vector<int32_t>> molecules_of_atoms(const AppState& app,
                                                     const std::vector<int32_t>& atoms) {
  std::vector<std::vector<int32_t>> out;
  std::set<int32_t> covered;
  for (int32_t a : atoms) {
    if (!editor_of(app).graph.is_atom_live(a) || covered.count(a)) continue;
    std::vector<int32_t> m = quorvane::component_atoms(editor_of(app).graph, a);
    // Must come before the move below, which takes the contents of m.
    covered.insert(m.begin(), m.end());
    out.push_back(std::move(m));
  }
  return out;
}

// The scope widens step by step: the live selected atoms alone, else the whole molecule of the
// current atom, else that of the current bond, else the whole structure. A command therefore acts
// on everything when nothing is picked.
std::vector<int32_t> command_atoms(const AppState& app) {
  std::vector<int32_t> live = selected_live_atoms(app);
  if (!live.empty()) return live;
  const MoleculeGraph& g = editor_of(app).graph;
  if (g.is_atom_live(selection_of(app).current_atom))
    return quorvane::component_atoms(g, selection_of(app).current_atom);
  // Either end would do, since both atoms of a bond lie in the same molecule.
  if (g.is_bond_live(selection_of(app).current_bond))
    return quorvane::component_atoms(g, g.bonds[size_t(selection_of(app).current_bond)].atom1);
  for (int32_t x : g.atom_slots()) live.push_back(x);
  return live;
}

// Atoms and objects share one set of group numbers, so an atom in group 3 also pulls in the sheet
// objects of group 3. Both lists are extended in place.
void widen_by_groups(const AppState& app, std::vector<int32_t>& atoms,
                     std::vector<int32_t>& objects) {
  const MoleculeGraph& g = editor_of(app).graph;
  const Sheet* s = document_of(app).current_sheet();
  std::set<int32_t> groups;
  for (int32_t a : atoms)
    if (g.is_atom_live(a) && g.atoms[size_t(a)].group != 0) groups.insert(g.atoms[size_t(a)].group);
  if (s)
    for (int32_t id : objects)
      if (const SheetObject* o = s->object_by_id(id))
        if (object_group(*o) != 0) groups.insert(object_group(*o));
  // With no group involved the lists are left untouched, neither sorted nor freed of repeats.
  if (groups.empty()) return;
  for (int32_t a : g.atom_slots())
    if (groups.count(g.atoms[size_t(a)].group)) atoms.push_back(a);
  if (s)
    for (const SheetObject& o : s->objects)
      if (o.id() > 0 && groups.count(object_group(o))) objects.push_back(o.id());
  // The loops above append members that were already listed; this removes the repeats.
  sort_unique(atoms);
  sort_unique(objects);
}

// Null when there is no current sheet, when the edited id names no object on it, or when that
// object is not a fragment, so callers must test the result.
const PlacedFragment* edited_placement(const AppState& app) {
  const Sheet* s = document_of(app).current_sheet();
  const SheetObject* o = s ? s->object_by_id(edited_fragment_id_of(app)) : nullptr;
  return o ? o->as_fragment() : nullptr;
}

PlacedFragment* edited_placement(AppState& app) {
  Sheet* s = document_of(app).current_sheet();
  SheetObject* o = s ? s->object_by_id(edited_fragment_id_of(app)) : nullptr;
  return o ? o->as_fragment() : nullptr;
}

quorvane::ArrangeBox arrange_box(const quorvane::ObjectBounds& b) { return {b.x0, b.y0, b.x1, b.y1, b.valid}; }

// A missing placement, or a scale of zero or below, gives 1, so the result is always positive and
// can be divided by.
float edited_scale(const AppState& app) {
  const PlacedFragment* f = edited_placement(app);
  return f && f->scale > 0 ? f->scale : 1.0f;
}

// Lists sheet objects and arrows first, then the selected molecules. Ids that name no object and
// objects without valid bounds are left out, so there can be fewer items than selected ids.
std::vector<ArrangeItem> arrangement_items(const AppState& app) {
  std::vector<ArrangeItem> out;
  const Sheet* s = document_of(app).current_sheet();
  if (!s) return out;
  std::vector<int32_t> ids = selected_object_ids(app);
  const std::vector<int32_t> arrows = selected_arrow_ids(app);
  ids.insert(ids.end(), arrows.begin(), arrows.end());
  std::set<int32_t> listed;  // a grouped arrow is also among the selected objects
  for (int32_t id : ids) {
    if (!listed.insert(id).second) continue;
    const SheetObject* o = s->object_by_id(id);
    if (!o) continue;
    // The fragment being edited is measured with the editor's graph; other objects get null here.
    const MoleculeGraph* over =
        (o->as_fragment() && id == edited_fragment_id_of(app)) ? &editor_of(app).graph : nullptr;
    const quorvane::ObjectBounds b = quorvane::sheet_object_bounds(o, over, text_measurer_of(app));
    if (!b.valid) continue;
    out.push_back({id, {}, b});
  }
  std::vector<ArrangeItem> mols = selection_molecule_items(app);
  out.insert(out.end(), mols.begin(), mols.end());
  return out;
}

// Unlike arrangement_items, this reduces any selected part of the structure to the id of the
// edited fragment, added last. Repeats are dropped by search, not by sorting, which keeps the
// order.
std::vector<int32_t> arrange_target_ids(const AppState& app) {
  std::vector<int32_t> ids = selected_object_ids(app);
  auto add = [&](int32_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  for (int32_t id : selected_arrow_ids(app)) add(id);
  const Selection& sel = selection_of(app);
  const bool structure = !sel.atoms.empty() || !sel.bonds.empty() || sel.current_atom >= 0 || sel.current_bond >= 0;
  if (structure && edited_fragment_id_of(app) > 0) add(edited_fragment_id_of(app));
  return ids;
}

// Atom and bond indexes start at 0, but arrow and object ids at 1, hence the two kinds of test.
// Nothing is checked for being live, so true does not promise that a command finds a target.
bool anything_selected(const AppState& app) {
  const Selection& s = selection_of(app);
  return !s.atoms.empty() || !s.bonds.empty() || !s.arrows.empty() || !s.objects.empty() ||
         s.current_atom >= 0 || s.current_bond >= 0 || s.current_arrow >= 1 || s.current_object >= 1;
}
