/*
 * Runs a callable and turns its std::exception into a status message; other types propagate.
 */
#include "gui/menus/command_guard.h"

#include <exception>
#include <string>

#include "workspace/status_line.h"

void run_guarded(AppState& app, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    set_status(app, std::string("ERROR: ") + e.what(), 5);
  }
}
