/*
 * Turns the selection, or the whole sheet, into a list of pointers to the Style records that a
 * command then writes through. A mol_slot of 0 draws an atom in the editor's own Style, and a slot
 * k from 1 up in looks[k - 1] of the edited structure's record. Before part of a structure is
 * restyled, collect_style_targets may append looks and renumber mol_slot, so the graph and the
 * record change together. The display switches use the same styles but add no look.
 */
#include "workspace/sheets/style_targets.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/graph_components.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"

using quorvane::FragmentLook;
using quorvane::MoleculeGraph;
using quorvane::PlacedFragment;
using quorvane::Sheet;

namespace {

// The edited structure's record, else the sheet's first structure; never creates one.
PlacedFragment* edited_structure(AppState& app) {
  // An edited id that finds no structure, or an object of another kind, falls through to the first
  // structure in sheet order.
  Sheet* sheet = document_of(app).current_sheet();
  if (!sheet) return nullptr;
  if (quorvane::SheetObject* o = sheet->object_by_id(edited_fragment_id_of(app)))
    if (PlacedFragment* f = o->as_fragment()) return f;
  for (quorvane::SheetObject& o : sheet->objects)
    if (PlacedFragment* f = o.as_fragment()) return f;
  return nullptr;
}

// The looks share their structure's one scale, so each entry repeats f.scale.
void add_structure_targets(std::vector<StyleTarget>& out, PlacedFragment& f) {
  out.push_back({&f.style, f.scale});
  for (FragmentLook& look : f.looks) out.push_back({&look.style, f.scale});
}

}  // namespace

std::vector<int32_t> touched_molecule_atoms(const AppState& app) {
  const MoleculeGraph& g = editor_of(app).graph;
  const Selection& sel = selection_of(app);
  std::vector<int32_t> seeds(sel.atoms.begin(), sel.atoms.end());
  // A bond counts through its two end atoms; one no longer live adds no seed.
  auto bond_ends = [&](int32_t b) {
    if (!g.is_bond_live(b)) return;
    seeds.push_back(g.bonds[size_t(b)].atom1);
    seeds.push_back(g.bonds[size_t(b)].atom2);
  };
  for (int32_t b : sel.bonds) bond_ends(b);
  if (sel.current_atom >= 0) seeds.push_back(sel.current_atom);
  if (sel.current_bond >= 0) bond_ends(sel.current_bond);
  std::sort(seeds.begin(), seeds.end());
  std::vector<int32_t> touched;
  std::vector<uint8_t> seen;
  for (int32_t seed : seeds)
    for (int32_t a : quorvane::component_atoms(g, seed, seen)) touched.push_back(a);
  std::sort(touched.begin(), touched.end());
  return touched;
}

// Passing true takes the early return in collect_style_targets, so no look is added and no atom
// changes slot.
void set_sheet_display_switch(AppState& app, uint8_t quorvane::Style::*field, uint8_t value) {
  for (const StyleTarget& t : collect_style_targets(app, true)) t.style->*field = value;
}

// Goes by the edited id alone, without edited_structure's fallback: when the id finds no
// structure, only the editor's Style is set and the first structure on the sheet stays as it was.
void set_working_display_switch(AppState& app, uint8_t quorvane::Style::*field, uint8_t value) {
  editor_of(app).style.*field = value;
  Sheet* sheet = document_of(app).current_sheet();
  quorvane::SheetObject* o = sheet ? sheet->object_by_id(edited_fragment_id_of(app)) : nullptr;
  if (PlacedFragment* f = o ? o->as_fragment() : nullptr)
    for (FragmentLook& look : f->looks) look.style.*field = value;
}

// The pointers lead into looks vectors, so use them before anything adds a look. A caller that
// wants undo must record its step before this call, which may already change the graph.
std::vector<StyleTarget> collect_style_targets(AppState& app, bool whole_sheet) {
  std::vector<StyleTarget> out;
  PlacedFragment* g = edited_structure(app);
  const float s = g ? g->scale : document_state_of(app).new_fragment_scale;
  Sheet* sheet = document_of(app).current_sheet();
  MoleculeGraph& graph = editor_of(app).graph;

  if (whole_sheet) {
    out.push_back({&editor_of(app).style, s});
    if (g)
      for (FragmentLook& look : g->looks) out.push_back({&look.style, s});
    if (sheet)
      for (quorvane::SheetObject& o : sheet->objects)
        if (PlacedFragment* f = o.as_fragment(); f && f != g) add_structure_targets(out, *f);
    return out;
  }

  const std::vector<int32_t> touched_list = touched_molecule_atoms(app);
  const std::set<int32_t> touched(touched_list.begin(), touched_list.end());
  std::vector<PlacedFragment*> others;
  if (sheet)
    for (int32_t id : selection_of(app).objects)
      if (quorvane::SheetObject* o = sheet->object_by_id(id))
        if (PlacedFragment* f = o->as_fragment(); f && f != g) others.push_back(f);

  // With only other structures selected, by_slot stays empty: no look is added and the working
  // Style is left out of the result.
  if (g && (!touched.empty() || !others.empty())) {
    std::map<uint16_t, std::vector<int32_t>> by_slot;
    for (int32_t a : touched) by_slot[graph.atoms[size_t(a)].mol_slot].push_back(a);
    std::vector<size_t> look_of_group;
    for (auto& [slot, atoms] : by_slot) {
      // A slot past the end of looks names none; its atoms then take their style and group from
      // the record.
      const bool names_look = slot >= 1 && slot <= g->looks.size();
      bool shared = false;
      for (int32_t a : graph.atom_slots())
        if (!touched.count(a) && graph.atoms[size_t(a)].mol_slot == slot) {
          shared = true;
          break;
        }
      // A look used by touched atoms alone is restyled in place. Slot 0 is excluded even when all
      // its atoms are touched, because its Style belongs to the editor.
      if (slot != 0 && names_look && !shared) {
        look_of_group.push_back(slot - 1u);
        continue;
      }
      // The copy starts from the style the atoms are drawn in now, so the split itself changes no
      // appearance.
      FragmentLook look;
      look.style = slot == 0 ? editor_of(app).style : names_look ? g->looks[slot - 1u].style : g->style;
      look.group = names_look ? g->looks[slot - 1u].group : g->group;
      g->looks.push_back(std::move(look));
      // Read after the push, the size is the 1-based slot: with two looks and slot 1 shared, the
      // new look is looks[2] and the touched atoms get slot 3.
      const uint16_t number = uint16_t(g->looks.size());
      for (int32_t a : atoms) graph.atoms[size_t(a)].mol_slot = number;
      look_of_group.push_back(g->looks.size() - 1);
    }
    // Pointers last: the looks vector may have grown above.
    for (size_t k : look_of_group) out.push_back({&g->looks[k].style, s});
    for (PlacedFragment* f : others) add_structure_targets(out, *f);
    return out;
  }

  // Nothing is touched, so the working Style is about to change for later drawing; atoms still in
  // slot 0 move to a copy of it first. A second call finds none in slot 0 and adds no further
  // look.
  if (g) {
    bool any_own = false;
    for (int32_t a : graph.atom_slots())
      if (graph.atoms[size_t(a)].mol_slot == 0) any_own = true;
    if (any_own) {
      FragmentLook look;
      look.style = editor_of(app).style;
      // The identifiers move with the atoms: copied into the look first, then reset on the record,
      // since the other order would lose them.
      look.identifiers = g->identifiers.get();
      g->identifiers = quorvane::CompoundIdentifiers{};
      look.group = g->group;
      g->looks.push_back(std::move(look));
      const uint16_t number = uint16_t(g->looks.size());
      for (int32_t a : graph.atom_slots())
        if (graph.atoms[size_t(a)].mol_slot == 0) graph.atoms[size_t(a)].mol_slot = number;
    }
  }
  out.push_back({&editor_of(app).style, s});
  return out;
}
