/*
 * Turns a generic structure into concrete compounds and places them on new sheets. One command
 * combines the R sites of the working graph with the member structures found on the sheet; the
 * other applies each row of the graph's substituent table. Both work out all their results before
 * they open an undo step, so a run with no result only sets the status line. Placement goes
 * through add_fragment_beside_content, whose notes are summed for the closing message.
 */
#include "gui/commands/markush_commands.h"

#include <string>

#include "edit/rgroup_rows.h"
#include "layout2d/coordgen_layout.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using quorvane::MoleculeGraph;
using quorvane::PlacedFragment;
using quorvane::Sheet;
using quorvane::SheetObject;

namespace {

// Starts a new sheet for every 24 structures, the first one included.
void next_sheet_if_due(AppState& app, size_t i) {
  // The index has to count placed structures: with 30 of them, sheets start at i = 0 and i = 24,
  // and the second one holds 6.
  if (i % kStructuresPerSheet == 0) add_sheet(app);
}

}  // namespace

quorvane::RGroupMembers rgroup_alternatives(const AppState& app) {
  quorvane::RGroupMembers out;
  const Sheet* s = app.document.current_sheet();
  if (!s) return out;
  for (const SheetObject& o : s->objects) {
    const PlacedFragment* f = o.as_fragment();
    if (!f) continue;
    // The fragment being edited is read from the editor's working graph instead of the one held in
    // the sheet object.
    const MoleculeGraph& g = f->id == app.edited_fragment_id ? app.editor.graph : f->graph;
    // Zero or less marks a structure that is no R-group member, so the root itself adds nothing to
    // the alternatives.
    if (g.member <= 0) continue;
    for (MoleculeGraph& piece : quorvane::split_rgroup_members(g)) out[g.member].push_back(std::move(piece));
  }
  return out;
}

void enumerate_markush(AppState& app) {
  if (app.editor.graph.member >= 1) {
    set_status(app,
               "this molecule is an R-group MEMBER - right-click the root structure (the one with R1, "
               "R2...) to enumerate",
               5);
    return;
  }
  if (!has_rgroup_atoms(app)) {
    set_status(app, "no numbered R-sites here (type R1, R2... on an atom)", 4);
    return;
  }
  // Alternatives and R logic are gathered and enumerated before the first add_sheet, so they come
  // from the sheet that holds the root structure.
  const quorvane::RGroupMembers alternatives = rgroup_alternatives(app);
  const Sheet* sheet = app.document.current_sheet();
  const std::map<int32_t, quorvane::RLogic> rlogic = sheet ? sheet->rlogic : std::map<int32_t, quorvane::RLogic>{};
  const quorvane::RGroupEnumeration result =
      quorvane::enumerate_rgroups(app.editor.graph, alternatives, rlogic, kEnumerationLimit);
  if (result.products.empty()) {
    set_status(app, result.warnings.empty() ? "nothing to enumerate" : result.warnings, 5);
    return;
  }
  PlacementNote placed;
  {
    UndoStep step(app);  // one step for every sheet and structure placed
    push_undo(app);
    for (size_t i = 0; i < result.products.size(); ++i) {
      next_sheet_if_due(app, i);
      // A copy, because the result is const and layout_2d writes new coordinates into the graph.
      MoleculeGraph product = result.products[i];
      quorvane::layout_2d(product, 1.0f);
      placed += add_fragment_beside_content(app, product, nullptr);
    }
  }
  std::string text = "enumerated " + std::to_string(result.products.size());
  // When the limit cuts the list short, the text gives both numbers, such as "enumerated 200 of
  // 1500 structures".
  if (result.truncated) text += " of " + std::to_string(result.total);
  text += " structures";
  if (!result.warnings.empty()) text += " (" + result.warnings + ")";
  set_status(app, with_placement_note(text, placed), 6);
}

int draw_substituent_table_compounds(AppState& app) {
  const MoleculeGraph skeleton = app.editor.graph;
  std::vector<std::pair<std::string, MoleculeGraph>> built;
  int skipped = 0;
  std::string first_message;
  for (const quorvane::RGroupRow& row : skeleton.rgroup_rows) {
    MoleculeGraph compound;
    std::string error;
    if (quorvane::apply_rgroup_row(skeleton, row, compound, &error)) {
      built.emplace_back(row.name, std::move(compound));
      continue;
    }
    // A row that cannot be applied does not stop the others; the count and the first error are
    // kept for the status line.
    ++skipped;
    if (first_message.empty()) first_message = error;
  }
  if (built.empty()) {
    set_status(app, first_message.empty() ? std::string("the table has no rows") : first_message, 6);
    return 0;
  }
  UndoStep step(app);
  push_undo(app);
  PlacementNote placed;
  for (size_t j = 0; j < built.size(); ++j) {
    // j runs over the compounds that were built, not over the table's rows, so skipped rows leave
    // no gaps on a sheet.
    next_sheet_if_due(app, j);
    placed += add_fragment_beside_content(app, built[j].second, nullptr);
    Sheet* s = app.document.current_sheet();
    // Placing a compound makes it the edited fragment. Its id therefore finds the sheet object,
    // and the editor's graph below gives its extent.
    const SheetObject* o = s ? s->object_by_id(app.edited_fragment_id) : nullptr;
    const PlacedFragment* f = o ? o->as_fragment() : nullptr;
    if (!f || built[j].first.empty()) continue;
    float x0, y0, x1, y1;
    app.editor.graph.bounding_box(x0, y0, x1, y1);
    quorvane::PlacedText caption;
    caption.id = app.document.next_object_id++;
    // Centred under the drawing, 5 units below its largest y. With f at (50, 40), scale 2, x from
    // -3 to 5 and y1 = 4, the caption goes to (52, 53).
    caption.x = f->x + f->scale * (x0 + x1) / 2;
    caption.y = f->y + f->scale * y1 + 5;
    caption.text = built[j].first;
    caption.font_size = app.inplace.text_edit_size;
    caption.tflags = uint8_t(app.inplace.text_edit_flags | 0x01);
    caption.tfamily = app.inplace.text_edit_family;
    caption.color = 0x1A1A1A;
    caption.tchem = false;
    caption.talign = 1;
    // Growing the list can move its elements, so o and f must not be used after this line.
    s->objects.emplace_back(std::move(caption));
    ++app.sheet_change_counter;
  }
  const int count = int(built.size());
  std::string text = "drew " + std::to_string(count) + " compound" + (count == 1 ? "" : "s");
  if (skipped > 0) text += "; " + std::to_string(skipped) + " row(s) skipped - " + first_message;
  set_status(app, with_placement_note(text, placed), 6);
  return count;
}
