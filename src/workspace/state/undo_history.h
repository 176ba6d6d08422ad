// Whole-document undo: every step is a snapshot of the working structure and of
// every sheet; at most one step per user-interface frame and 64 in all. Steps share
// the objects an edit left unchanged, and what they hold beyond the document as
// it is stays within the history's budget (1 GiB): past it the oldest steps are
// dropped, with a note on the status line.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "document/undo_snapshot.h"
#include "workspace/state/selection.h"

struct AppState;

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
// An undo step that a failure takes back (a request of the assistant bridge):
// taken as push_undo takes one (not when suppressed or already taken this frame,
// when the state before is kept aside instead), keeping what it replaced (the redo
// steps, the steps the limits pushed out, the edit count, the selection).
struct UndoStepTaken {
  bool recorded = false;
  std::optional<quorvane::UndoSnapshot> before;  // not recorded: the state to go back to
  std::vector<quorvane::UndoSnapshot> redo;
  std::vector<quorvane::UndoSnapshot> pushed_out;  // oldest first
  int32_t edit_count = 0;
  int32_t last_undo_frame = -1;
  Selection selection;
};
UndoStepTaken take_undo_step(AppState& app);
// Puts the document back as it was when the step was taken and the history,
// the edit count and the selection with it.
void drop_undo_step(AppState& app, UndoStepTaken&& step);
void undo(AppState& app);
void redo(AppState& app);
void clear_history(AppState& app);
// The bytes the history's steps hold beyond the document as it was last captured
// or restored.
size_t undo_history_bytes(const AppState& app);
