// The style presets' menus: choosing a preset for the selection, the default
// for new documents, saving the current settings as a preset, and the Presets
// menu's body (the presets themselves are app/style_presets.h).
#pragma once

#include <string>

#include "app/style_presets.h"

struct AppState;

// A preset entry of the menu: applies it and reports.
void choose_style_preset(AppState& app, const std::string& key, const std::string& name);
// One entry of "Default for New Documents" (inside an open menu).
void default_preset_menu_item(const std::string& current_default, AppState& app,
                              const std::string& key, const std::string& name);
// Saves the editor's Style with the page bond length and 3D values as user preset
// `name`; reports on the status line. False when the name or the file failed.
bool save_current_as_preset(AppState& app, const std::string& name);
// The Presets menu's body (inside an open menu).
void draw_presets_menu(AppState& app);
