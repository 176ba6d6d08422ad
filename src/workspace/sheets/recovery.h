// Unsaved work kept in the recovery store: written at most every 10 s while the
// document is dirty, removed when it is clean, and offered back at the next start
// (the shell's "Recover unsaved drawings" dialog calls the two row actions).
#pragma once

#include <cstddef>

struct AppState;

void recovery_at_start(AppState& app);
void recovery_autosave(AppState& app);
void recovery_at_shutdown(AppState& app);

// The dialog's two actions on a row of the kept list; the row leaves the list.
void recover_kept_drawing(AppState& app, size_t row);
void discard_kept_drawing(AppState& app, size_t row);
