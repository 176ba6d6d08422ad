// The editor's commands, one row each. The menu bar, the rebindable keys, the
// context menus and the tool strip name a command by its id and take its label,
// shortcut, enabled state and action from its row. The commands that need no
// window are rows of workspace/headless_commands.h (which the assistant bridge
// runs); the window's rows (command_rows.cpp) place them in menus and on keys by
// id and add the commands that need the window.
//
// The menu bar is the rows whose `menu` is set, in table order: a row's `menu` is
// the id of the submenu row that shows it ("bar" for the bar itself); separators,
// submenus and bodies drawn by code (lists that follow the model) are rows too. A
// command with a fixed `key` shows it beside its label and runs on it: the keyboard
// commands try those keys after the rebindable ones. So a new menu command with a
// key is one row.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "workspace/state/command_guard.h"
#include "workspace/state/key_binding.h"

struct AppState;

enum class CommandKind : uint8_t {
  item,       // runs `run` when chosen
  check,      // an item with a check mark (`checked`)
  submenu,    // opens the rows whose `menu` is its id
  separator,  // a line between entries
  body,       // `run` draws entries of its own inside the open menu
};

struct Command {
  const char* id = nullptr;     // "edit.copy"; unique
  const char* label = nullptr;  // the entry's text
  const char* menu = nullptr;   // the submenu (by id) that shows it; null: no menu-bar entry
  CommandKind kind = CommandKind::item;
  int binding = -1;             // the rebindable key (0..11) shown beside it; -1 none
  KeyBinding key{};             // a fixed key: shown beside it and run by the keyboard commands
  const char* shortcut = nullptr;  // a fixed shortcut text whose key another handler owns
  bool (*enabled)(AppState&) = nullptr;  // null: always
  bool (*checked)(AppState&) = nullptr;  // check entries
  bool (*shown)(AppState&) = nullptr;    // null: always shown
  std::string (*label_of)(AppState&) = nullptr;     // a label that follows the state
  std::string (*shortcut_of)(AppState&) = nullptr;  // a shortcut text that follows the state
  const char* tooltip = nullptr;           // shown while the entry is hovered
  const char* disabled_tooltip = nullptr;  // shown while it is hovered and disabled
  void (*run)(AppState&) = nullptr;
};

// Every row, in table order: the window's rows, each row that names a headless
// command taking that command's label, tests and action, then the headless
// commands no window row names.
std::span<const Command> commands();
// The window's own rows (command_rows.cpp).
std::span<const Command> window_command_rows();
// The row of that id, or null.
const Command* command_by_id(std::string_view id);
// The command a rebindable key runs (0..11), or null (Paste and the assistant
// panel are served by the canvas and the panel themselves).
const Command* command_of_binding(int binding);

// The entry's label, shortcut text and enabled state now.
std::string command_label(AppState& app, const Command& c);
std::string command_shortcut(AppState& app, const Command& c);
bool command_enabled(AppState& app, const Command& c);

// Runs a command by id, guarded: false with a message for an unknown id or a
// command that is not available now; otherwise what the command reported. The one
// entry of every route: the menu bar, the keys, the tool strip's buttons, the
// context menus and (through run_command_by_id of workspace/headless_commands.h)
// the assistant's "command" request.
CommandResult run_command(AppState& app, std::string_view id);
// Tests only: called with the id of each command run through the entry.
void set_command_probe(void (*probe)(std::string_view id));

// An entry of a context menu for the row: its label, shortcut and enabled state;
// runs the command when chosen.
void command_menu_item(AppState& app, std::string_view id);

// The keyboard's part: runs each command whose fixed key went down this frame
// with exactly its modifiers, in table order, through the entry (a command that is
// not available stays inert).
void run_command_keys(AppState& app);
