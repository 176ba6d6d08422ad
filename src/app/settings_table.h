// The settings file's application keys as one table, in writing order: each row
// writes its lines and reads its values, so the writer and the reader walk the
// same rows.
#pragma once

#include <iosfwd>
#include <span>

struct AppState;

struct SettingRow {
  const char* key;
  // Writes the row's lines ("key values\n"); some rows write none or several.
  void (*write)(const AppState& app, const char* key, std::ostream& out);
  // Reads the values that follow the key on one line, by the row's reading rule.
  void (*read)(AppState& app, std::istream& in);
};

// Every application key of the settings file, in writing order.
std::span<const SettingRow> setting_rows();
