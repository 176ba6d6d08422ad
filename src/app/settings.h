// The settings file: the reserved style preset "__settings__" next to the program,
// holding the editor's Style lines followed by one line per workspace setting
// (each an AppState member named like its key). Read once at start-up, written
// when a control changes a setting, about 1 s after the text stops changing, and
// at shut-down.
#pragma once

#include <ostream>
#include <string>

struct AppState;

inline constexpr const char* kSettingsPresetName = "__settings__";

std::string serialize_settings(const AppState& app);
void write_app_settings(const AppState& app, std::ostream& out);
// Silent when the file cannot be written.
bool save_settings(AppState& app);
// The application keys of the settings file; defaults stay when it is missing,
// and the tool strip then fits its columns (toolstrip_fits_columns).
void load_settings(AppState& app);
// Reads application keys from settings text (the same rules as load_settings,
// the final rule for the tool strip included).
void load_settings_text(AppState& app, const std::string& text);
// Once per frame: saves when the serialised text has stayed unchanged for 1 s.
void autosave_settings(AppState& app);
// The same against an explicit clock (seconds); the frame passes the UI clock.
void autosave_settings_at(AppState& app, double now);
// For tests: forgets the autosave's last saved and pending texts (a fresh start).
void reset_settings_autosave();
// The tool strip rule shared by the reader and the Preferences window: the icon
// scale becomes 1 when not above 0, else it is clamped to [0.75, 2]; the width to
// [56, 320] times that scale.
void apply_toolstrip_rule(float& icon_scale, float& toolstrip_width);
