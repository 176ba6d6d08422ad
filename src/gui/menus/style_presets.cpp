#include "gui/menus/style_presets.h"

#include "workspace/app_state.h"

bool load_style_preset_key(const std::string& key, quorvane::Style& style,
                           quorvane::StylePresetExtras* extras) {
  const size_t colon = key.find(':');
  if (colon == std::string::npos) return false;
  const std::string family = key.substr(0, colon), name = key.substr(colon + 1);
  if (family == "builtin")
    return style.load_builtin_preset(name, extras) || style.load_preset_file(name, extras);
  if (family == "user") return style.load_preset_file(name, extras);
  return false;
}

void apply_selected_style_preset(AppState& app) {
  const std::string fallback = "builtin:ACS Document 1996";
  const std::string key = app.default_style_preset.empty() ? fallback : app.default_style_preset;
  quorvane::StylePresetExtras extras;
  bool ok = load_style_preset_key(key, app.editor.style, &extras);
  if (!ok && key != fallback) {
    extras = quorvane::StylePresetExtras{};
    ok = load_style_preset_key(fallback, app.editor.style, &extras);
  }
  if (!ok) return;
  if (extras.page_bond_pt > 0) app.new_fragment_scale = extras.page_bond_pt * 0.35277778f;
  if (extras.style3d_atom_scale >= 0) app.style3d_atom_scale = extras.style3d_atom_scale;
  if (extras.style3d_bond_width >= 0) app.style3d_bond_width = extras.style3d_bond_width;
}
