#include "gui/menus/style_presets.h"

#include <imgui.h>

#include <fstream>

#include "app/settings.h"
#include "app/style_values.h"
#include "platform/files.h"
#include "workspace/app_state.h"
#include "workspace/editor_document.h"
#include "workspace/status_line.h"
#include "workspace/style_targets.h"
#include "workspace/undo_history.h"

namespace {

void take_over_extras(AppState& app, const quorvane::StylePresetExtras& extras) {
  if (extras.page_bond_pt > 0) app.new_fragment_scale = extras.page_bond_pt * kMmPerPoint;
  if (extras.style3d_atom_scale >= 0) app.settings.style3d_atom_scale = extras.style3d_atom_scale;
  if (extras.style3d_bond_width >= 0) app.settings.style3d_bond_width = extras.style3d_bond_width;
}

// The edited structure's page bond length (mm), else the default one.
float edited_page_bond_mm(AppState& app) {
  if (quorvane::Sheet* s = app.document.current_sheet())
    if (quorvane::SheetObject* o = s->object_by_id(app.edited_fragment_id))
      if (quorvane::PlacedFragment* f = o->as_fragment()) return f->scale;
  return app.new_fragment_scale;
}

bool has_edited_structure(AppState& app) {
  const quorvane::Sheet* s = app.document.current_sheet();
  const quorvane::SheetObject* o = s ? s->object_by_id(app.edited_fragment_id) : nullptr;
  return o && o->as_fragment();
}

}  // namespace

bool load_style_preset(const std::string& key, quorvane::Style& style,
                       quorvane::StylePresetExtras* extras) {
  const size_t colon = key.find(':');
  if (key.empty() || colon == std::string::npos) return false;
  const std::string scope = key.substr(0, colon), name = key.substr(colon + 1);
  if (scope == "builtin")
    return style.load_builtin_preset(name, extras) || style.load_preset_file(name, extras);
  if (scope == "user") return style.load_preset_file(name, extras);
  return false;
}

void apply_selected_style_preset(AppState& app) {
  const std::string key = app.settings.default_style_preset.empty() ? kDefaultPresetKey : app.settings.default_style_preset;
  quorvane::StylePresetExtras extras;
  bool ok = load_style_preset(key, app.editor.style, &extras);
  if (!ok) {
    extras = quorvane::StylePresetExtras{};
    ok = load_style_preset(kDefaultPresetKey, app.editor.style, &extras);
  }
  if (!ok) return;
  take_over_extras(app, extras);
  ++app.sheet_change_counter;
}

void invalidate_canvas_cache(AppState& app) {
  app.caches.label_text_cache.texts.clear();
  app.caches.label_text_cache.valid = false;
  app.caches.canvas_cache_valid = false;
}

bool apply_style_preset_to_selection(AppState& app, const std::string& key) {
  quorvane::Style copy = app.editor.style;
  quorvane::StylePresetExtras extras;
  if (!load_style_preset(key, copy, &extras)) return false;
  for (const StyleTarget& t : collect_style_targets(app, false))
    if (t.style) load_style_preset(key, *t.style, nullptr);
  ++app.sheet_change_counter;
  invalidate_canvas_cache(app);
  take_over_extras(app, extras);
  if (extras.page_bond_pt > 0 && (has_edited_structure(app) || !app.selection.objects.empty()))
    set_page_bond_length(app, extras.page_bond_pt);
  return true;
}

void choose_style_preset(AppState& app, const std::string& key, const std::string& name) {
  if (apply_style_preset_to_selection(app, key))
    set_status(app, "style: " + name, 2.5);
  else
    set_status(app, "could not read preset " + name, 4);
}

void default_preset_menu_item(const std::string& current, AppState& app, const std::string& key,
                              const std::string& name) {
  if (!ImGui::MenuItem(name.c_str(), nullptr, key == current)) return;
  app.settings.default_style_preset = key == kDefaultPresetKey ? std::string() : key;
  save_settings(app);
}

bool save_current_as_preset(AppState& app, const std::string& name) {
  const std::string path = quorvane::preset_file_path(name);
  if (path.empty()) {
    set_status(app, "not saved: \"" + name + "\" cannot name a preset file", 4);
    return false;
  }
  quorvane::StylePresetExtras extras;
  extras.page_bond_pt = edited_page_bond_mm(app) / kMmPerPoint;
  extras.style3d_atom_scale = app.settings.style3d_atom_scale;
  extras.style3d_bond_width = app.settings.style3d_bond_width;
  if (!app.editor.style.write_preset(name, &extras)) {
    set_status(app, "ERROR: could not write " + path, 5);
    return false;
  }
  set_status(app, "saved preset " + name, 2.5);
  return true;
}

void draw_presets_menu(AppState& app) {
  const std::string current =
      app.settings.default_style_preset.empty() ? kDefaultPresetKey : app.settings.default_style_preset;
  const std::vector<std::string> builtin = quorvane::list_builtin_style_presets();
  const std::vector<std::string> user = quorvane::list_user_style_presets();
  if (ImGui::BeginMenu("Journal Styles", !builtin.empty())) {
    for (const std::string& name : builtin)
      if (ImGui::MenuItem(name.c_str(), "builtin:" + name == current ? "default" : nullptr))
        choose_style_preset(app, "builtin:" + name, name);
    ImGui::EndMenu();
  }
  if (!user.empty()) {
    ImGui::Separator();
    ImGui::TextUnformatted("My presets");
    for (const std::string& name : user)
      if (ImGui::MenuItem(name.c_str(), "user:" + name == current ? "default" : nullptr)) {
        std::snprintf(app.preset_name, sizeof app.preset_name, "%s", name.c_str());
        choose_style_preset(app, "user:" + name, name);
      }
  }
  ImGui::Separator();
  ImGui::SetNextItemWidth(140);
  ImGui::InputText("##preset_name", app.preset_name, sizeof app.preset_name);
  if (ImGui::MenuItem("Save current as preset") && app.preset_name[0] != '\0')
    save_current_as_preset(app, app.preset_name);
  if (ImGui::BeginMenu("Default for New Documents")) {
    for (const std::string& name : builtin)
      default_preset_menu_item(current, app, "builtin:" + name, name);
    if (!user.empty()) {
      ImGui::Separator();
      for (const std::string& name : user) default_preset_menu_item(current, app, "user:" + name, name);
    }
    ImGui::EndMenu();
  }
}

void rescale_about_centre(quorvane::PlacedFragment& f, float s) {
  const quorvane::MoleculeGraph& g = f.graph;
  if (!g.atoms.empty()) {
    float x0 = g.atoms[0].x, x1 = x0, y0 = g.atoms[0].y, y1 = y0;
    for (const quorvane::AtomRecord& a : g.atoms) {
      x0 = std::min(x0, a.x), x1 = std::max(x1, a.x);
      y0 = std::min(y0, a.y), y1 = std::max(y1, a.y);
    }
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
  quorvane::Sheet* sheet = app.document.current_sheet();
  if (sheet && has_edited_structure(app)) {
    // The working copy is what the canvas shows: it moves with its record.
    quorvane::PlacedFragment* f = active_fragment(app);
    f->graph = app.editor.graph;
    rescale_about_centre(*f, s);
    count = 1;
  }
  if (sheet)
    for (quorvane::SheetObject& o : sheet->objects) {
      quorvane::PlacedFragment* f = o.as_fragment();
      if (!f || f->id == app.edited_fragment_id || !app.selection.objects.contains(f->id)) continue;
      rescale_about_centre(*f, s);
      ++count;
    }
  ++app.sheet_change_counter;
  return count;
}
