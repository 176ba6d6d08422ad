/*
 * Deletes single atoms and bonds, deletes everything selected, and joins two atoms in the current
 * drawing style. The single deletions drop the affected bonds from the selection before the graph
 * changes. The deletion of the whole selection works from id lists gathered first and empties the
 * selection at the end; it alone calls push_undo here.
 */
#include "workspace/delete_commands.h"

#include <algorithm>
#include <vector>

#include "edit/atom_edits.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"
#include "workspace/app_state.h"
#include "workspace/bond_styles.h"
#include "workspace/command_targets.h"
#include "workspace/selection_queries.h"
#include "workspace/sheet_objects.h"
#include "workspace/status_line.h"
#include "workspace/structure_helpers.h"
#include "workspace/undo_history.h"

using namespace quorvane;

void delete_atom(AppState& app, int atom) {
  MoleculeGraph& g = app.editor.graph;
  if (!g.is_atom_live(atom)) return;
  // Runs while the atom is still live, because its bonds are read from the graph that the next
  // call changes.
  for (int32_t b : g.incident_bonds(atom, true)) app.selection.bonds.remove(b);
  quorvane::delete_atom(app.editor, atom);
}

void delete_bond(AppState& app, int bond) {
  if (!app.editor.graph.is_bond_live(bond)) return;
  app.selection.bonds.remove(bond);
  quorvane::delete_bond(app.editor, bond);
}

void cmd_delete_selection(AppState& app) {
  const MoleculeGraph& g = app.editor.graph;
  const Selection& s = app.selection;
  const std::vector<int> arrows = selected_sheet_arrow_ids(app);
  const std::vector<int> objects = selected_sheet_object_ids(app);
  // Ids that are no longer live are left out, so that a selection of dead ids
  // records no undo step.
  std::vector<int> atoms, bonds;
  for (int32_t a : s.atoms)
    if (g.is_atom_live(a)) atoms.push_back(a);
  // The current atom counts only when no atoms are selected, whereas the current bond below is
  // always added.
  if (s.atoms.empty() && s.current_atom >= 0 && g.is_atom_live(s.current_atom)) atoms.push_back(s.current_atom);
  for (int32_t b : s.bonds)
    if (g.is_bond_live(b)) bonds.push_back(b);
  if (s.current_bond >= 0 && g.is_bond_live(s.current_bond)) bonds.push_back(s.current_bond);
  // The current bond may also be in the selected set: 7 and 3 with current bond 7 become 3, 7.
  // unique drops only neighbouring duplicates, hence the sort.
  std::sort(bonds.begin(), bonds.end());
  bonds.erase(std::unique(bonds.begin(), bonds.end()), bonds.end());
  if (arrows.empty() && objects.empty() && atoms.empty() && bonds.empty()) return;
  push_undo(app);
  // Every edit below belongs to the step just recorded.
  ++app.undo_suppression;
  for (int id : arrows) delete_arrow_object(app, id);
  if (Sheet* sheet = app.document.current_sheet()) {
    bool removed = false;
    for (int id : objects) {
      if (id <= 0) continue;
      // Looked up afresh for each id, since every erase shifts the objects behind it.
      const int index = sheet->object_index(id);
      if (index < 0) continue;
      sheet->objects.erase(sheet->objects.begin() + index);
      removed = true;
    }
    if (removed) {
      ++app.sheet_change_counter;
      ++app.sheet_object_generation;
    }
  }
  // Liveness is tested again here and for the atoms, as an earlier deletion may have taken this
  // one along.
  for (int b : bonds)
    if (app.editor.graph.is_bond_live(b)) quorvane::delete_bond(app.editor, b);
  for (int a : atoms)
    if (app.editor.graph.is_atom_live(a)) {
      quorvane::delete_atom(app.editor, a);
      app.atom_label_texts.erase(a);
    }
  --app.undo_suppression;
  app.selection.clear();
}

void connect_atoms(AppState& app, int a, int b) {
  GraphWithStyle& ed = app.editor;
  // A hydrogen bond counts as existing too, so it is restyled and no second bond is added.
  const int32_t existing = any_bond_between(ed.graph, a, b);
  if (existing >= 0) {
    apply_bond_style(app, existing, app.drawing.draw_bond_style);
  } else {
    const bool hydrogen = app.drawing.draw_bond_style == 11;
    if (!add_bond_between(ed, a, b, hydrogen ? BT_HYDROGEN : BT_SINGLE)) {
      set_status(app, "could not draw a bond between those atoms", 2.5);
      return;
    }
    const int32_t bond = any_bond_between(ed.graph, a, b);
    if (bond < 0 || hydrogen)
      warn_if_over_valence(app, a, b);
    else
      apply_bond_style(app, bond, app.drawing.draw_bond_style);
  }
  refresh_double_bond_stereo(ed);
}

