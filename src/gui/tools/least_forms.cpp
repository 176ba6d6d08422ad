/*
 * Finds the lowest atom-map number not yet used on the current sheet, and writes a number to an
 * atom while keeping it unique within that atom's connected component. The search reads the edited
 * graph and the sheet's other fragments, while the write touches only the graph it is given.
 */
#include "gui/tools/least_forms.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "edit/display_records.h"
#include "edit/edit_frame.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/canvas/selection_helpers.h"
#include "gui/canvas/structure_helpers.h"
#include "gui/tools/selection_queries.h"
#include "workspace/app_state.h"
#include "workspace/status_line.h"
#include "workspace/undo_history.h"

using namespace quorvane;

#define QV_LEAST_FORM [[gnu::weak]]

QV_LEAST_FORM int next_free_map_number(AppState& app) {
  std::set<int> used;
  auto scan = [&](const MoleculeGraph& g) {
    for (int32_t a : g.atom_slots())
      if (g.atoms[size_t(a)].atom_map > 0) used.insert(g.atoms[size_t(a)].atom_map);
  };
  scan(app.editor.graph);
  // The edited fragment is skipped because app.editor.graph, scanned just above, stands for it.
  if (const Sheet* sheet = app.document.current_sheet())
    for (const SheetObject& o : sheet->objects)
      if (const PlacedFragment* f = o.as_fragment(); f && f->id != app.edited_fragment_id) scan(f->graph);
  // Gaps are filled first: with 1, 2 and 4 in use the result is 3.
  int n = 1;
  while (used.count(n)) ++n;
  return n;
}

QV_LEAST_FORM bool set_atom_map_number(AppState& app, MoleculeGraph& graph, int atom, int number) {
  if (!graph.is_atom_live(atom)) return false;
  push_undo(app);
  bool changed = false;
  if (number > 0) {
    // Another atom of the component that holds this number loses it, so the number moves instead
    // of appearing twice.
    for (int32_t other : component_atoms(graph, atom))
      if (other != atom && graph.atoms[size_t(other)].atom_map == number) {
        graph.atoms[size_t(other)].atom_map = 0;
        changed = true;
      }
    if (graph.atoms[size_t(atom)].atom_map != number) {
      graph.atoms[size_t(atom)].atom_map = number;
      changed = true;
    }
    if (app.editor.style.atom_map_mode == 0) app.editor.style.atom_map_mode = 1;
  } else if (graph.atoms[size_t(atom)].atom_map != 0) {
    graph.atoms[size_t(atom)].atom_map = 0;
    changed = true;
  }
  if (changed) ++app.sheet_change_counter;
  return changed;
}

QV_LEAST_FORM void quick_reaction_step(AppState&) {}
