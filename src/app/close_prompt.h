// The question asked when the main window is closed with unsaved work.
#pragma once

struct AppState;

// True when the main window may close: the document is clean or embedded, the
// user declined to save, or the save succeeded. Cancel and a failed save keep it open.
bool confirm_close(AppState& app);
