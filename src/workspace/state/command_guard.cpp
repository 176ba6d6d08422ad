/*
 * Turns a command's std::exception into a status message, then detects any message the command
 * posted by the changed status serial.
 */
#include "workspace/state/command_guard.h"

#include <exception>
#include <string>

#include "workspace/state/app_records.h"
#include "workspace/state/status_line.h"

void run_guarded(AppState& app, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    set_status(app, std::string("ERROR: ") + e.what(), 5);
  }
}

CommandResult run_reported(AppState& app, const std::function<void()>& command) {
  const uint64_t before = status_serial_of(app);
  run_guarded(app, command);
  CommandResult r;
  if (status_serial_of(app) != before) r.message = status_text_of(app);
  // With no new message the text stays empty, so an older error still showing can't fail this
  // command.
  r.ok = r.message.empty() || shown_status_tone(app) != StatusTone::error;
  return r;
}
