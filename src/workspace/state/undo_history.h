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
// The act is about to change the document: inside an open step, takes that step
// (records the document as it was when the step opened); otherwise records a step
// of its own. Either way at most one step per frame.
void push_undo(AppState& app);
// Records a snapshot taken before the change; the same limits as push_undo apply.
void record_undo_snapshot(AppState& app, quorvane::UndoSnapshot snapshot);

// One undo step for one act of the user, opened where the act is handled (a
// tool's press, a command, a request of the assistant bridge) so that every edit
// below it, of the working structure or of the sheets, belongs to it. Scopes
// nest: an inner one joins the step the outer one opened. The outermost keeps the
// document as it was when it opened and records it as the step when the act
// changed something: at its first push_undo, or on closing when an edit of the
// working structure counted itself; an act that changes nothing records none.
// A gesture that spans frames (a drag, a brush stroke) holds its step from press
// to release through begin_undo_step and end_undo_step.
class UndoStep {
 public:
  enum Taken { taken };
  explicit UndoStep(AppState& app);
  // A step whose undo step was taken already (take_undo_step): edits below it
  // record nothing of their own.
  UndoStep(AppState& app, Taken);
  ~UndoStep();
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;

 private:
  AppState& app_;
};
void begin_undo_step(AppState& app);
void end_undo_step(AppState& app);  // no step open: nothing
bool undo_step_open(const AppState& app);

// An undo step that a failure takes back (a request of the assistant bridge):
// taken as push_undo takes one (not inside an open step or when already taken this
// frame, when the state before is kept aside instead), keeping what it replaced (the redo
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
