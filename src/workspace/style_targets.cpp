/*
 * Collects pointers to the styles a command may change, the working structure first and then
 * placed fragments in sheet order. They point into the editor and the sheet's objects, so they
 * must be used before objects are added or removed.
 */
#include "workspace/style_targets.h"

#include "workspace/app_state.h"

std::vector<StyleTarget> collect_style_targets(AppState& app, bool whole_sheet) {
  std::vector<StyleTarget> out;
  quorvane::Sheet* sheet = app.document.current_sheet();
  // Stands when the edited fragment is not found on the current sheet, as for a structure not yet
  // placed.
  float editor_scale = app.new_fragment_scale;
  if (sheet)
    if (quorvane::SheetObject* o = sheet->object_by_id(app.edited_fragment_id))
      if (quorvane::PlacedFragment* f = o->as_fragment()) editor_scale = f->scale;
  auto live_selected = [&] {
    const Selection& s = app.selection;
    const quorvane::MoleculeGraph& g = app.editor.graph;
    // A selection can still name deleted atoms or bonds, so each index is checked before it
    // counts.
    if (s.current_atom >= 0 && g.is_atom_live(s.current_atom)) return true;
    if (s.current_bond >= 0 && g.is_bond_live(s.current_bond)) return true;
    for (int32_t a : s.atoms.order)
      if (g.is_atom_live(a)) return true;
    for (int32_t b : s.bonds.order)
      if (g.is_bond_live(b)) return true;
    return false;
  };
  if (whole_sheet || live_selected()) out.push_back({&app.editor.style, editor_scale});
  if (!sheet) return out;
  for (quorvane::SheetObject& o : sheet->objects) {
    quorvane::PlacedFragment* f = o.as_fragment();
    // The edited fragment is already covered by the editor's style above.
    if (!f || f->id == app.edited_fragment_id) continue;
    const bool touched =
        app.selection.objects.contains(f->id) || app.selection.current_object == f->id;
    if (whole_sheet || touched) out.push_back({&f->style, f->scale});
  }
  return out;
}
