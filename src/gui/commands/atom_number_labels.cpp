#include "gui/commands/atom_number_labels.h"

#include "edit/edit_frame.h"

bool set_atom_number_label(AppState& app, int32_t atom, const std::string& label) {
  quorvane::MoleculeGraph& g = app.editor.graph;
  if (!g.is_atom_live(atom)) return false;
  const auto it = g.atom_numbers.find(atom);
  if (label.empty() ? it == g.atom_numbers.end() : (it != g.atom_numbers.end() && it->second == label))
    return false;
  quorvane::push_undo_snapshot(app.editor);
  if (label.empty())
    g.atom_numbers.erase(atom);
  else
    g.atom_numbers[atom] = label;
  return true;
}

void start_click_numbering(AppState& app, int next) {
  app.next_atom_number = next;
  app.number_atoms_by_click = true;
}

bool number_atom_by_hand(AppState& app, int32_t atom) {
  if (!app.number_atoms_by_click || !app.editor.graph.is_atom_live(atom)) return false;
  set_atom_number_label(app, atom, std::to_string(app.next_atom_number));
  ++app.next_atom_number;
  app.selection.current_atom = -1;
  return true;
}
