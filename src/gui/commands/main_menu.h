// The main menu bar: the logo, the File, Edit, Style, Structure and Settings
// menus, the Inspect button and, in the 3D view of a crystal, the crystal bar.
// Every entry reads its state from AppState each frame and runs its command at
// once; the menu keeps no state of its own.
#pragma once

#include <string>
#include <vector>

struct AppState;

void draw_main_menu(AppState& app);

// What the menus drew, for tests (installed by menu_entries::set_probe): every entry with its shortcut text, enabled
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

// The File menu's "Open .qvd..." and the CDX / CDXML import with a chosen path.
void cmd_open_document(AppState& app);
