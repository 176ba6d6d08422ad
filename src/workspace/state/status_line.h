// The status line: every command reports in one line for a few seconds.
#pragma once

#include <string>

struct AppState;

// Shows text for the given seconds on the user interface's clock, counted from
// now (a question that held the frame is not counted against it); returns the
// expiry.
double set_status(AppState& app, const std::string& text, double seconds);

// How a message reads, for its colours: an error ("ERROR: ...", "... failed",
// "could not ...", a parse error), a warning ("chemical warning: ...", a feature
// this build does not have, "nothing to ..."), or plain news ("saved ...").
enum class StatusTone { info, warning, error };
StatusTone status_tone(const std::string& text);
// The tone of the message shown: an error when it was posted as a failure.
StatusTone shown_status_tone(const AppState& app);
