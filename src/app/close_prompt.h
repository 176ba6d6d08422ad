// The question asked when the main window is closed, or its document replaced,
// with unsaved work.
#pragma once

#include <string>

struct AppState;

// True when the main window may close: the document is clean or embedded, the
// user declined to save, or the save succeeded. Cancel and a failed save keep it open.
bool confirm_close(AppState& app);
// The same question before a command puts another document in place of this one
// (New, Open, a recovered drawing, a file opened into the window), naming what it
// does ("opening butanol.qvd") and offering Save, Don't Save and Cancel: true to go on.
bool confirm_replace_document(AppState& app, const std::string& action);
// Makes it the question that may_replace_document asks.
void install_replace_question();
