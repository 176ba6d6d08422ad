/*
 * Draws the preset menus and carries out their choices. A preset travels as a key, "builtin:" or
 * "user:" followed by its name, and the same key marks the default for new documents. Both lists
 * are fetched anew whenever the menu's body is drawn, so a preset just saved can show up without
 * further bookkeeping.
 */
#include "gui/menus/style_presets.h"

#include <imgui.h>

#include <fstream>

#include "app/settings.h"
#include "app/style_values.h"
#include "platform/files.h"
#include "workspace/state/app_state.h"
#include "workspace/state/status_line.h"

namespace {

// The edited structure's page bond length (mm), else the default one.
float edited_page_bond_mm(AppState& app) {
  if (quorvane::Sheet* s = app.document.current_sheet())
    if (quorvane::SheetObject* o = s->object_by_id(app.edited_fragment_id))
      if (quorvane::PlacedFragment* f = o->as_fragment()) return f->scale;
  return app.new_fragment_scale;
}

}  // namespace

void choose_style_preset(AppState& app, const std::string& key, const std::string& name) {
  if (apply_style_preset_to_selection(app, key))
    set_status(app, "style: " + name, 2.5);
  else
    set_status(app, "could not read preset " + name, 4);
}

void default_preset_menu_item(const std::string& current, AppState& app, const std::string& key,
                              const std::string& name) {
  if (!ImGui::MenuItem(name.c_str(), nullptr, key == current)) return;
  // The standard preset is stored as an empty setting, which draw_presets_menu turns back into
  // kDefaultPresetKey. The two places must agree, or the tick would go missing.
  app.settings.default_style_preset = key == kDefaultPresetKey ? std::string() : key;
  save_settings(app);
}

bool save_current_as_preset(AppState& app, const std::string& name) {
  const std::string path = quorvane::preset_file_path(name);
  // An empty path means the name cannot be used for a file; checking it first gives that case its
  // own message, apart from a failed write.
  if (path.empty()) {
    set_status(app, "not saved: \"" + name + "\" cannot name a preset file", 4);
    return false;
  }
  quorvane::StylePresetExtras extras;
  // The Style holds no page size, so the bond length is passed along in points; the two 3D values
  // come from the settings.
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
        // Puts the name in the save field, so a later save goes to the preset just chosen.
        // snprintf cuts a name that is too long for the buffer.
        std::snprintf(app.preset_name, sizeof app.preset_name, "%s", name.c_str());
        choose_style_preset(app, "user:" + name, name);
      }
  }
  ImGui::Separator();
  ImGui::SetNextItemWidth(140);
  ImGui::InputText("##preset_name", app.preset_name, sizeof app.preset_name);
  // MenuItem stands first so that the entry is drawn even while the name is empty; clicking it
  // then does nothing.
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

