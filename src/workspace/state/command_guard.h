// Running a command so that a fault below it (a failed allocation, a reader's
// exception) is reported on the status line instead of ending the editor, and
// the result record of a command run for a caller that is no user (the assistant
// bridge, scripts): whether it succeeded and the message it put on the status line.
#pragma once

#include <functional>
#include <string>

struct AppState;

// Runs the command; a std::exception shows "ERROR: " + its message for 5 s.
void run_guarded(AppState& app, const std::function<void()>& command);

// What a command did: ok unless it failed (an exception, or a message that reads
// as an error on the status line); the message it posted, "" when none.
struct CommandResult {
  bool ok = false;
  std::string message;
};
// Runs the command guarded and reads its result off the status line.
CommandResult run_reported(AppState& app, const std::function<void()>& command);
