// The start-up sequence, run once before the first frame.
#pragma once

#include <string>
#include <vector>

struct AppState;

// Wires the working structure to the document undo history, restores the
// settings, opens the recovery store, starts the assistant bridge, applies the
// style preset and theme, registers the embedding server, reads the command line
// and opens the first document; the document is clean when it returns.
void app_start(AppState& app);

// Walks the arguments: "-embedding-edit PATH", "-host NAME", "-dev-shot PATH",
// "-dev-about", "-dev-ask TEXT" set their values; every other non-empty argument
// not starting with '-' is a file to open (returned in order); the rest is ignored.
std::vector<std::string> read_command_line(AppState& app, const std::vector<std::string>& args);
