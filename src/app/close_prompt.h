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
// Before a save over the document's file that changed on disk since it was
// opened or last saved: the path, what happened, and Overwrite or Cancel (the
// default); true to overwrite.
bool ask_overwrite_changed_file(AppState& app, const std::string& path);
// Makes these the questions that may_replace_document and
// may_overwrite_document_file ask.
void install_replace_question();
