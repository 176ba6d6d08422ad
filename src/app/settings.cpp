/*
 * Turns the settings into text and back, and writes them to the preset file. The text is a header,
 * the style lines and one entry per row of the settings table, which drives both writing and
 * reading. Autosave compares this text between calls to notice changes without any dirty flags.
 */
#include "app/settings.h"

#include <imgui.h>

#include <algorithm>
#include <fstream>
#include <locale>
#include <sstream>

#include "app/settings_table.h"
#include "core/style_preset.h"
#include "platform/files.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_settings.h"

namespace {

template <class T>
T clamp_to(T v, T lo, T hi) {
  return std::min(std::max(v, lo), hi);
}

struct Autosave {
  std::string last_saved;
  std::string pending;
  bool has_pending = false;
  double pending_at = 0;
};

Autosave& autosave() {
  static Autosave a;
  return a;
}

}  // namespace

// Corrects both values in place, scale first because the width limits depend on it. A scale of 0
// or less becomes 1.0. With scale 1.5 and width 400 nothing changes; at scale 1.0 the same width
// is cut to 320.
void apply_toolstrip_rule(float& s, float& w) {
  s = s > 0 ? clamp_to(s, 0.75f, 2.0f) : 1.0f;
  w = (w <= 0 || w < 56 * s) ? 56 * s : std::min(w, 320 * s);
}

void write_app_settings(const AppState& app, std::ostream& out) {
  for (const SettingRow& row : setting_rows()) row.write(app, row.key, out);
}

std::string serialize_settings(const AppState& app) {
  std::ostringstream o;
  // Fixes the decimal point as a dot whatever the user's locale, matching the reader in
  // load_settings_text.
  o.imbue(std::locale::classic());
  o << quorvane::kPresetHeader << kSettingsPresetName << '\n';
  quorvane::write_style_preset_lines(editor_of(app).style, o);
  write_app_settings(app, o);
  return o.str();
}

bool save_settings(AppState& app) {
  const std::string path = quorvane::preset_file_path(kSettingsPresetName);
  // A save cut short keeps the settings saved before.
  return !path.empty() && quorvane::platform::write_file_atomic(path, serialize_settings(app));
}

void load_settings_text(AppState& app, const std::string& text) {
  std::istringstream file(text);
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    std::string key;
    if (!(in >> key)) continue;
    // Keys not in the table (the Style keys among them) are left to their readers.
    for (const SettingRow& row : setting_rows())
      if (key == row.key) {
        row.read(app, in);
        break;
      }
  }
  apply_toolstrip_rule(settings_of(app).toolbar_icon_scale, settings_of(app).toolstrip_width);
}

void load_settings(AppState& app) {
  const std::string path = quorvane::preset_file_path(kSettingsPresetName);
  // Saves of the settings and presets killed mid-write left their temporaries here.
  if (const size_t slash = path.find_last_of('/'); slash != std::string::npos && slash > 0)
    quorvane::platform::remove_stale_saving_files(path.substr(0, slash));
  std::ifstream file(path, std::ios::binary);
  if (path.empty() || !file) {
    toolstrip_fits_columns_of(app) = true;  // a first start: every button shows
    return;
  }
  std::ostringstream text;
  text << file.rdbuf();
  load_settings_text(app, text.str());
}

void autosave_settings_at(AppState& app, double now) {
  Autosave& a = autosave();
  const std::string text = serialize_settings(app);
  if (text != a.last_saved && (!a.has_pending || text != a.pending)) {
    a.pending = text;
    a.has_pending = true;
    a.pending_at = now;
  }
  if (a.has_pending && now - a.pending_at >= 1.0) {
    save_settings(app);
    a.last_saved = std::move(a.pending);
    a.pending.clear();
    a.has_pending = false;
  }
}

void autosave_settings(AppState& app) { autosave_settings_at(app, ImGui::GetTime()); }

// Forgets the last saved text and any pending one, so the next call treats the current settings as
// changed.
void reset_settings_autosave() { autosave() = Autosave{}; }
