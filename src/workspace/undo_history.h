// Whole-document undo: every step is a snapshot of the working structure and of
// every sheet; at most one step per user-interface frame and 64 in all.
#pragma once

#include "workspace/app_state.h"

quorvane::UndoSnapshot capture_undo_snapshot(const AppState& app);
void restore_undo_snapshot(AppState& app, const quorvane::UndoSnapshot& snapshot);
// Records a step before a change, unless suppressed or already done this frame.
void push_undo(AppState& app);
// Records a snapshot taken before the change (a stroke that is one step only once
// it has changed something); the same limits as push_undo apply, but not the
// suppression.
void record_undo_snapshot(AppState& app, quorvane::UndoSnapshot snapshot);
// A brush stroke is one undo step, recorded at its first change: begin takes the
// snapshot and suppresses the steps of the stroke's own edits, record (before each
// change) records it once, end drops it if nothing changed and lifts the suppression.
void begin_stroke_undo(AppState& app);
void record_stroke_undo(AppState& app);
void end_stroke_undo(AppState& app);
void undo(AppState& app);
void redo(AppState& app);
void clear_history(AppState& app);
