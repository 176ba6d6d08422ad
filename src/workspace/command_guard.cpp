/*
 * Runs a command so that a standard exception ends as an error on the status line, and can report
 * what the command showed there.
 */
#include "workspace/command_guard.h"

#include <exception>
#include <string>

#include "workspace/app_state.h"
#include "workspace/status_line.h"

void run_guarded(AppState& app, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    set_status(app, std::string("ERROR: ") + e.what(), 5);
  }
}

CommandResult run_reported(AppState& app, const std::function<void()>& command) {
  // The serial is compared, not the text, so a command that repeats the message already showing is
  // still noticed.
  const uint64_t before = app.status_serial;
  run_guarded(app, command);
  CommandResult r;
  if (app.status_serial != before) r.message = app.status_text;
  r.ok = r.message.empty() || shown_status_tone(app) != StatusTone::error;
  return r;
}
