/*
 * Turns a preset key into a Style and passes on the page-level values that come with it. Both ways
 * of applying a preset read it through load_style_preset, bump the sheet-change counter and give
 * the extras to take_over_extras. The selection path goes on to set_page_bond_length, which
 * resizes structures through rescale_about_centre.
 */
#include "app/style_presets.h"

#include <algorithm>

#include "app/style_values.h"
#include "workspace/state/app_records.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/editor_settings.h"
#include "workspace/sheets/style_targets.h"
#include "workspace/state/undo_history.h"

namespace {

// A bond length counts only above 0, while the 3D values count from 0 up, so a preset can set them
// to 0 and a negative one leaves the setting alone. A bond of 14.4 pt becomes 14.4 * 0.35277778 =
// 5.08 mm.
void take_over_extras(AppState& app, const quorvane::StylePresetExtras& extras) {
  if (extras.page_bond_pt > 0) document_state_of(app).new_fragment_scale = extras.page_bond_pt * kMmPerPoint;
  if (extras.style3d_atom_scale >= 0) settings_of(app).style3d_atom_scale = extras.style3d_atom_scale;
  if (extras.style3d_bond_width >= 0) settings_of(app).style3d_bond_width = extras.style3d_bond_width;
}

bool has_edited_structure(AppState& app) {
  const quorvane::Sheet* s = document_of(app).current_sheet();
  const quorvane::SheetObject* o = s ? s->object_by_id(edited_fragment_id_of(app)) : nullptr;
  return o && o->as_fragment();
}

}  // namespace

bool load_style_preset(const std::string& key, quorvane::Style& style,
                       quorvane::StylePresetExtras* extras) {
  // Only the first colon splits the key: "user:a:b" has the scope "user" and the name "a:b".
  const size_t colon = key.find(':');
  if (key.empty() || colon == std::string::npos) return false;
  const std::string scope = key.substr(0, colon), name = key.substr(colon + 1);
  if (scope == "builtin")
    return style.load_builtin_preset(name, extras) || style.load_preset_file(name, extras);
  if (scope == "user") return style.load_preset_file(name, extras);
  return false;
}

void apply_selected_style_preset(AppState& app) {
  const std::string key =
      settings_of(app).default_style_preset.empty() ? kDefaultPresetKey : settings_of(app).default_style_preset;
  quorvane::StylePresetExtras extras;
  bool ok = load_style_preset(key, editor_of(app).style, &extras);
  if (!ok) {
    // Cleared so that nothing the failed load wrote is taken over with the fallback preset's
    // values.
    extras = quorvane::StylePresetExtras{};
    ok = load_style_preset(kDefaultPresetKey, editor_of(app).style, &extras);
  }
  if (!ok) return;
  take_over_extras(app, extras);
  ++sheet_change_counter_of(app);
}

void invalidate_canvas_cache(AppState& app) {
  caches_of(app).label_text_cache.texts.clear();
  caches_of(app).label_text_cache.valid = false;
  caches_of(app).canvas_cache_valid = false;
}

bool apply_style_preset_to_selection(AppState& app, const std::string& key) {
  // The trial load into a copy finds an unreadable preset before any target is touched, and yields
  // the extras once; the loop then loads styles only.
  quorvane::Style copy = editor_of(app).style;
  quorvane::StylePresetExtras extras;
  if (!load_style_preset(key, copy, &extras)) return false;
  for (const StyleTarget& t : collect_style_targets(app, false))
    if (t.style) load_style_preset(key, *t.style, nullptr);
  ++sheet_change_counter_of(app);
  invalidate_canvas_cache(app);
  take_over_extras(app, extras);
  // set_page_bond_length pushes an undo step before it looks for structures, so it is called only
  // when there is something to resize.
  if (extras.page_bond_pt > 0 && (has_edited_structure(app) || !selection_of(app).objects.empty()))
    set_page_bond_length(app, extras.page_bond_pt);
  return true;
}

// A graph x lands on the page at f.x + x * scale, so holding the centre c still takes a shift of c
// * (old - new). With c = 1, f.x = 10 and a scale going from 5 to 4, f.x becomes 11 and the centre
// stays at 15. An empty graph only takes the new scale.
void rescale_about_centre(quorvane::PlacedFragment& f, float s) {
  const quorvane::MoleculeGraph& g = f.graph;
  if (!g.atoms.empty()) {
    float x0 = g.atoms[0].x, x1 = x0, y0 = g.atoms[0].y, y1 = y0;
    for (const quorvane::AtomRecord& a : g.atoms) {
      x0 = std::min(x0, a.x), x1 = std::max(x1, a.x);
      y0 = std::min(y0, a.y), y1 = std::max(y1, a.y);
    }
    // False when the first atom's coordinate is not a number, which would otherwise spread into
    // the position.
    if (x1 >= x0 && y1 >= y0) {
      f.x += (x0 + x1) / 2 * (f.scale - s);
      f.y += (y0 + y1) / 2 * (f.scale - s);
    }
  }
  f.scale = s;
}

int set_page_bond_length(AppState& app, float pt) {
  const float s = std::max(pt, 0.5f) * kMmPerPoint;
  push_undo(app);
  int count = 0;
  quorvane::Sheet* sheet = document_of(app).current_sheet();
  if (sheet && has_edited_structure(app)) {
    // The working copy is what the canvas shows: it moves with its record.
    quorvane::PlacedFragment* f = active_fragment(app);
    // Copied before the rescale, which measures the box of the record's own graph.
    f->graph = editor_of(app).graph;
    rescale_about_centre(*f, s);
    count = 1;
  }
  if (sheet)
    for (quorvane::SheetObject& o : sheet->objects) {
      quorvane::PlacedFragment* f = o.as_fragment();
      // The edited structure was handled above and must not be counted twice.
      if (!f || f->id == edited_fragment_id_of(app) || !selection_of(app).objects.contains(f->id)) continue;
      rescale_about_centre(*f, s);
      ++count;
    }
  ++sheet_change_counter_of(app);
  return count;
}
