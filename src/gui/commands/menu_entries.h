// The entries the menu bar draws: items, check items and submenus that a menu
// probe (main_menu.h) records instead of drawing while one is installed, and the
// walk of the command table's menu rows. Bodies of menus that follow the model
// (the sheet list, the import types, the page sizes) draw through these too.
#pragma once

#include <functional>
#include <string>

struct AppState;
struct MenuProbe;

namespace menu_entries {

// The installed probe, or null.
MenuProbe* probe();
// For tests: installs the probe (null switches it off); the program never does.
void set_probe(MenuProbe* probe);

// A submenu whose body runs guarded, so that a failing command still closes it;
// a probe walks into it as if it were open.
void submenu(AppState& app, const char* label, const std::function<void()>& body, bool enabled = true);
// An entry with an optional check mark; true when chosen this frame.
bool entry(const char* label, const std::string& shortcut, bool enabled, bool checked);
inline bool item(const char* label, const std::string& shortcut = {}, bool enabled = true) {
  return entry(label, shortcut, enabled, false);
}
inline bool check(const char* label, bool checked) { return entry(label, {}, true, checked); }
// The last entry's tooltip while it is hovered.
void tooltip(const char* text);

// Draws the command table's rows of the menu `menu_id` (see command_table.h).
void draw_rows(AppState& app, const char* menu_id);

}  // namespace menu_entries
