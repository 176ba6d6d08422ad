/*
 * Finds the connected structure of the lowest selected atom, ties it to a caption through a shared
 * group number, and opens that caption for editing. A structure whose group already has a numbered
 * caption reuses it; otherwise a new caption is placed by the structure's bounds.
 */
#include "gui/commands/compound_numbers.h"

#include <algorithm>
#include <limits>

#include "gui/commands/label_editing.h"
#include "reaction/compound_fields.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

void cmd_key_structure(AppState& app) {
  Sheet* sheet = app.document.current_sheet();
  const std::vector<int> touched = sheet ? selected_atoms_incl_bond_ends(app) : std::vector<int>{};
  MoleculeGraph& g = app.editor.graph;
  // The empty test must come first, because min_element of an empty range gives an end iterator
  // that cannot be read.
  if (touched.empty() || !g.is_atom_live(*std::min_element(touched.begin(), touched.end()))) {
    set_status(app, "select a structure to key", 2.5);
    return;
  }
  const std::vector<int32_t> molecule = component_atoms(g, *std::min_element(touched.begin(), touched.end()));
  int32_t group = 0;
  for (int32_t a : molecule)
    if (g.atoms[size_t(a)].group != 0) {
      group = g.atoms[size_t(a)].group;
      break;
    }
  CompoundNumbering numbering;
  renumber_compound_fields(app.document.sheets, numbering);
  // With three compounds in the order the first try is cpd4, and the loop moves up until a key has
  // no number yet.
  int n = int(numbering.order.size()) + 1;
  while (compound_number(numbering, "cpd" + std::to_string(n)) != 0) ++n;
  const std::string field = "[[cpd" + std::to_string(n) + "]]";
  // Pushed only after the checks above, so a refused call leaves no undo entry.
  push_undo(app);
  if (group != 0) {
    for (SheetObject& o : sheet->objects)
      if (PlacedText* t = o.get_if<PlacedText>(); t && t->tnum > 0 && t->group == group) {
        // A caption that already holds a field keeps its text; only plain text is replaced. A
        // group with no caption falls through to the placement below.
        if (!has_compound_fields(t->text)) t->text = field;
        ++app.sheet_change_counter;
        begin_text_edit(app, t->id, t->x, t->y, t->text.c_str());
        return;
      }
  } else {
    group = app.max_group_number();
    for (int32_t a : molecule) g.atoms[size_t(a)].group = uint16_t(group);
  }
  const PlacedFragment* f = active_fragment(app);
  // x1 and y1 start at the lowest float, so the first atom sets all three bounds.
  float x0 = std::numeric_limits<float>::max(), x1 = -x0, y1 = -x0;
  for (int32_t a : molecule) {
    const float x = f->x + f->scale * g.atoms[size_t(a)].x, y = f->y + f->scale * g.atoms[size_t(a)].y;
    x0 = std::min(x0, x), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  const PlacedText caption =
      compound_caption(app, field, (x0 + x1) / 2, y1 + app.settings.scheme_number_gap + 0.33f * f->scale, group, 1);
  app.document.current_sheet()->objects.emplace_back(caption);
  store_editor_to_sheet(app);
  ++app.sheet_change_counter;
  ++app.sheet_object_generation;
  begin_text_edit(app, caption.id, caption.x, caption.y, caption.text.c_str());
}
