// The main menu bar: the logo, the File, Edit, Style, Structure and Settings
// menus, the Inspect button and, in the 3D view of a crystal, the crystal bar.
// Every entry reads its state from AppState each frame and runs its command at
// once; the menu keeps no state of its own.
#pragma once

#include <string>
#include <vector>

struct AppState;

void draw_main_menu(AppState& app);
// The bodies of the menus, drawn inside an open menu.
void draw_file_menu(AppState& app);
void draw_edit_menu(AppState& app);
void draw_structure_menu(AppState& app);
void draw_settings_menu(AppState& app);

// What the menus drew, for tests: every entry with its shortcut text, enabled
// state and check mark; submenus are walked into as if open. An entry whose label
// equals `choose` counts as chosen (once).
struct MenuProbe {
  struct Entry {
    std::string label, shortcut;
    bool enabled = true, checked = false, submenu = false;
  };
  std::vector<Entry> seen;
  std::string choose;
  const Entry* find(const std::string& label) const {
    for (const Entry& e : seen)
      if (e.label == label) return &e;
    return nullptr;
  }
};
// Null switches the probe off.
void set_menu_probe(MenuProbe* probe);

// The File menu's "Open .qvd..." and the CDX / CDXML import with a chosen path.
void cmd_open_document(AppState& app);
