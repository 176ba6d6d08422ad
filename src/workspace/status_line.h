// The status line: every command reports in one line for a few seconds.
#pragma once

#include <string>

#include "workspace/app_state.h"

// Shows text for the given seconds on the user interface's clock; returns the expiry.
double set_status(AppState& app, const std::string& text, double seconds);
