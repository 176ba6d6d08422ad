// The commands that need no window, one row each: an id, a label, an enabled
// test and what it does to the open editor. The window's command table
// (gui/commands/command_table.h) shows them in menus and binds keys to them by
// id and adds the commands that need a window (dialogs, the desktop clipboard,
// panels); the assistant bridge runs them by id from here.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "workspace/state/command_guard.h"

struct AppState;

struct HeadlessCommand {
  const char* id = nullptr;     // "edit.undo"; unique here and in the window's table
  const char* label = nullptr;  // the entry's text
  bool (*enabled)(AppState&) = nullptr;  // null: always
  void (*run)(AppState&) = nullptr;
  std::string (*label_of)(AppState&) = nullptr;  // a label that follows the state
};

// Every row, in table order.
std::span<const HeadlessCommand> headless_commands();
// The row of that id, or null.
const HeadlessCommand* headless_command(std::string_view id);

// "Select All" (edit.select_all): every live atom of the editor's structure,
// every arrow and every other object of the active sheet.
void select_all(AppState& app);

// The one entry that runs a command of the editor's table by id, for every route:
// the menus, the keys, the tool strip, the context menus and the assistant's
// "command" request. The table holds the window's rows too, so the entry is the
// window's (`run_command`, gui/commands/command_table.h); app_start installs it.
// Guarded: false with a message for an unknown id, a command that is not available
// now, or while no entry is installed; otherwise what the command reported.
using CommandRunner = CommandResult (*)(AppState& app, std::string_view id);
void install_command_runner(CommandRunner runner);
CommandResult run_command_by_id(AppState& app, std::string_view id);
