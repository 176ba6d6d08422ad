/*
 * Removes atoms, bonds and sheet objects, and joins two atoms, keeping the records around the
 * working graph in step with it. The single deletions take bonds out of the selection before the
 * graph edit. Deleting the whole selection copies the live ids into local lists, opens an undo
 * step, removes arrows, other objects, then atoms and bonds, and clears the selection last.
 * Joining restyles a bond that is already there, or adds one and then styles it.
 */
#include "workspace/commands/delete_commands.h"

#include <algorithm>
#include <vector>

#include "edit/atom_edits.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/bond_styles.h"
#include "workspace/commands/command_targets.h"
#include "workspace/state/document_state.h"
#include "workspace/state/drawing_choices.h"
#include "workspace/state/editor_ids.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/sheets/sheet_objects.h"
#include "workspace/state/status_line.h"
#include "workspace/commands/structure_helpers.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

void delete_atom(AppState& app, int atom) {
  MoleculeGraph& g = editor_of(app).graph;
  if (!g.is_atom_live(atom)) return;
  // The bonds are read off the atom before the graph edit below, because afterwards it no longer
  // has them to list.
  for (int32_t b : g.incident_bonds(atom, true)) selection_of(app).bonds.remove(b);
  quorvane::delete_atom(editor_of(app), atom);
}

void delete_bond(AppState& app, int bond) {
  if (!editor_of(app).graph.is_bond_live(bond)) return;
  selection_of(app).bonds.remove(bond);
  quorvane::delete_bond(editor_of(app), bond);
}

void cmd_delete_selection(AppState& app) {
  const MoleculeGraph& g = editor_of(app).graph;
  const Selection& s = selection_of(app);
  const std::vector<int> arrows = selected_sheet_arrow_ids(app);
  const std::vector<int> objects = selected_sheet_object_ids(app);
  // Ids that are no longer live are left out, so that a selection of dead ids
  // records no undo step.
  std::vector<int> atoms, bonds;
  for (int32_t a : s.atoms)
    if (g.is_atom_live(a)) atoms.push_back(a);
  // The current atom counts only when the atom selection is empty.
  if (s.atoms.empty() && s.current_atom >= 0 && g.is_atom_live(s.current_atom)) atoms.push_back(s.current_atom);
  for (int32_t b : s.bonds)
    if (g.is_bond_live(b)) bonds.push_back(b);
  // The current bond is added even beside selected bonds and may be one of them: 4 and 7 with
  // current bond 7 give 4, 7, 7, which the sort and unique reduce to 4, 7.
  if (s.current_bond >= 0 && g.is_bond_live(s.current_bond)) bonds.push_back(s.current_bond);
  std::sort(bonds.begin(), bonds.end());
  bonds.erase(std::unique(bonds.begin(), bonds.end()), bonds.end());
  if (arrows.empty() && objects.empty() && atoms.empty() && bonds.empty()) return;
  // Every edit below belongs to this step.
  UndoStep step(app);
  push_undo(app);
  for (int id : arrows) delete_arrow_object(app, id);
  if (Sheet* sheet = document_of(app).current_sheet()) {
    bool removed = false;
    for (int id : objects) {
      if (id <= 0) continue;
      // The index is looked up afresh for each id, since an erase shifts the objects behind it:
      // once index 2 is gone, index 5 becomes 4.
      const int index = sheet->object_index(id);
      if (index < 0) continue;
      sheet->objects.erase(sheet->objects.begin() + index);
      removed = true;
    }
    if (removed) {
      ++sheet_change_counter_of(app);
      ++sheet_object_generation_of(app);
    }
  }
  // One edit for all of them: the structure is perceived once, not per item.
  quorvane::delete_atoms_and_bonds(editor_of(app), bonds, atoms);
  for (int a : atoms) editor_ids_of(app).atom_label_texts.erase(a);
  selection_of(app).clear();
}

void connect_atoms(AppState& app, int a, int b) {
  UndoStep step(app);
  GraphWithStyle& ed = editor_of(app);
  const int32_t existing = any_bond_between(ed.graph, a, b);
  if (existing >= 0) {
    apply_bond_style(app, existing, drawing_of(app).draw_bond_style);
  } else {
    // Style 11 is the hydrogen bond, which gets its own bond type at creation; other styles start
    // as a single bond and are styled afterwards.
    const bool hydrogen = drawing_of(app).draw_bond_style == 11;
    if (!add_bond_between(ed, a, b, hydrogen ? BT_HYDROGEN : BT_SINGLE)) {
      set_status(app, "could not draw a bond between those atoms", 2.5);
      return;
    }
    const int32_t bond = any_bond_between(ed.graph, a, b);
    if (bond < 0 || hydrogen)
      warn_if_over_valence(app, a, b);
    else
      apply_bond_style(app, bond, drawing_of(app).draw_bond_style);
  }
  refresh_double_bond_stereo(ed);
}

