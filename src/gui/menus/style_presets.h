// The style preset chosen in the Style menu and in Preferences.
#pragma once

#include <string>

#include "core/style.h"
#include "core/style_preset.h"

struct AppState;

// Loads "builtin:NAME" (a shipped preset, else a user preset file of that name) or
// "user:NAME" into the style; false for any other key or a preset that is missing.
bool load_style_preset_key(const std::string& key, quorvane::Style& style,
                           quorvane::StylePresetExtras* extras);
// Loads default_style_preset, or "builtin:ACS Document 1996" when that is empty or
// cannot be loaded, into the working structure's style, with the preset's page
// bond length and 3D values.
void apply_selected_style_preset(AppState& app);
