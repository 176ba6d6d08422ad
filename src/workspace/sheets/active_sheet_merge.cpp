/*
 * Folds the active sheet's free structures into one and then repairs the state that still names
 * the old ones. The merge's records map the old atom and bond ids of each folded structure to new
 * ones, and the selection, the edited structure and the pointer presses are carried over through
 * them. The working graph and its view transform are then reloaded from the surviving structure if
 * the edited one was folded or is the survivor.
 */
#include "workspace/sheets/active_sheet_merge.h"

#include "document/fragment_merge.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/editor_document.h"

using quorvane::MergeRecord;

bool merge_active_sheet_fragments(AppState& app) {
  quorvane::Sheet* sheet = app.document.current_sheet();
  if (!sheet || quorvane::free_structures(*sheet).size() < 2) return false;
  if (app.editor_busy()) return false;
  // Fetched again, since the merge has to work on the sheet of the flushed document.
  sheet = flushed_document(app).current_sheet();
  const int32_t e = app.edited_fragment_id;
  std::vector<MergeRecord> records;
  quorvane::merge_free_fragments(*sheet, &records);
  const std::vector<size_t> free = quorvane::free_structures(*sheet);
  quorvane::PlacedFragment& t = *sheet->objects[free[0]].as_fragment();
  auto record_of = [&](int32_t id) -> const MergeRecord* {
    if (id <= 0) return nullptr;
    for (const MergeRecord& r : records)
      if (r.object_id == id) return &r;
    return nullptr;
  };
  // Selects every atom and bond that a folded structure brought along.
  auto select_all_of = [&](const MergeRecord& r) {
    for (const auto& [from, to] : r.atoms) app.selection.atoms.insert(to);
    for (const auto& [from, to] : r.bonds) app.selection.bonds.insert(to);
  };
  // Puts the working graph where the survivor lies on the sheet: zoom 2, scale 1.5, x 10 and pan 5
  // give graph scale 3 and x offset 25.
  auto set_transform = [&] {
    if (app.view.view_zoom > 0) {
      app.view.graph_scale = app.view.view_zoom * t.scale;
      app.view.graph_offset = {app.view.view_zoom * t.x + app.view.view_pan.x,
                          app.view.view_zoom * t.y + app.view.view_pan.y};
    }
  };
  // Selected objects that were folded become their atoms and bonds; the current
  // object among them stops being one.
  auto keep_objects = [&](const IdSet& objects, int32_t current) {
    app.selection.objects.clear();
    app.selection.current_object = -1;
    for (int32_t o : objects) {
      if (const MergeRecord* r = record_of(o))
        select_all_of(*r);
      else
        app.selection.objects.insert(o);
    }
    if (current > 0) {
      if (const MergeRecord* r = record_of(current))
        select_all_of(*r);
      else
        app.selection.current_object = current;
    }
  };
  if (const MergeRecord* edited = record_of(e)) {
    // Copied before the clear, because the old ids are still needed for translation; ids without
    // an entry in the record drop out of the selection.
    const Selection old = app.selection;
    app.selection.clear();
    for (int32_t a : old.atoms) {
      auto it = edited->atoms.find(a);
      if (it != edited->atoms.end()) app.selection.atoms.insert(it->second);
    }
    for (int32_t b : old.bonds) {
      auto it = edited->bonds.find(b);
      if (it != edited->bonds.end()) app.selection.bonds.insert(it->second);
    }
    if (auto it = edited->atoms.find(old.current_atom); it != edited->atoms.end())
      app.selection.current_atom = it->second;
    if (auto it = edited->bonds.find(old.current_bond); it != edited->bonds.end())
      app.selection.current_bond = it->second;
    app.selection.arrows = old.arrows;
    app.selection.current_arrow = old.current_arrow;
    // Runs after the atoms and bonds are translated, as it only adds to those sets.
    keep_objects(old.objects, old.current_object);
    app.edited_fragment_id = t.id;
    app.editor.graph = t.graph;
    app.editor.style = t.style;
    set_transform();
  } else if (e == t.id) {
    app.editor.graph = t.graph;
    set_transform();
    // A copy is passed because keep_objects clears the selection's own set before it reads its
    // argument.
    keep_objects(IdSet(app.selection.objects), app.selection.current_object);
  }
  if (record_of(app.object_press.object)) app.object_press.object = -1;
  if (record_of(app.fragment_press.fragment)) app.fragment_press = FragmentPress{};
  ++app.sheet_change_counter;
  app.caches.canvas_cache_valid = false;
  return !records.empty();
}
