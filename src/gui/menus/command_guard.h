// Running a command so that a fault below it (a failed allocation, a reader's
// exception) is reported on the status line instead of ending the editor.
#pragma once

#include <functional>

struct AppState;

// Runs the command; a std::exception shows "ERROR: " + its message for 5 s.
void run_guarded(AppState& app, const std::function<void()>& command);
