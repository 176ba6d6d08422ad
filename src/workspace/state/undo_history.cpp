/*
 * Keeps undo and redo as two stacks of whole-document snapshots. push_undo either records the
 * present state at once or, inside an open step, hands over the snapshot taken when that step
 * opened; both ways end in record_step, which empties redo and trims the oldest steps. undo and
 * redo save the present state on the opposite stack before they restore the popped one. Callers
 * must push before they change the document, and each begin_undo_step needs its end_undo_step.
 * undo_base, the snapshot last recorded or restored, is what new captures are compared with.
 */
#include "workspace/state/app_state.h"
#include "workspace/state/undo_history.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "workspace/state/status_line.h"

namespace {

// Tested in record_step alone; undo and redo move steps without looking at it.
constexpr size_t kUndoLimit = 64;

// The one note of dropped steps.
std::string steps_dropped_note(size_t budget) {
  // The shift turns bytes into whole mebibytes, rounding down: 1073741824 bytes read as 1024 MB.
  return "The oldest undo steps were dropped to keep the undo history within " + std::to_string(budget >> 20) + " MB";
}

// Counts the graph, which may be null, and the objects of each sheet. Pieces shared with other
// steps count in full; styles and labels are left out.
size_t step_bytes(const quorvane::UndoSnapshot& s) {
  size_t bytes = s.graph ? quorvane::undo_piece_bytes(*s.graph) : 0;
  for (const quorvane::UndoSheet& sheet : s.sheets)
    for (const quorvane::UndoObject& o : sheet.objects) bytes += quorvane::undo_piece_bytes(o);
  return bytes;
}

// Drops the oldest undo steps while the history holds more than its budget beyond
// the document, keeping the newest; the dropped steps go to `dropped` when given.
// Only a new step drops old ones: undo and redo move steps between the stacks
// and keep every one.
void keep_within_budget(AppState& app, std::vector<quorvane::UndoSnapshot>* dropped = nullptr) {
  // The present document's own size is allowed on top of the budget: with 300 MB in the base and a
  // budget of 1024 MB, dropping starts above 1324 MB.
  const size_t current = step_bytes(app.undo_base);
  size_t count = 0;
  while (app.undo_stack.size() > 1 && app.undo_ledger->bytes > current + app.undo_budget) {
    if (dropped)
      dropped->push_back(std::move(app.undo_stack.front()));
    app.undo_stack.erase(app.undo_stack.begin());
    ++count;
  }
  // Only drops for the budget are announced; those for the count limit in record_step pass
  // silently.
  if (count > 0) set_status(app, steps_dropped_note(app.undo_budget), 4.0);
}

}  // namespace

quorvane::UndoSnapshot capture_undo_snapshot(const AppState& app) {
  // The base is handed to both helpers so that pieces an edit left unchanged can be shared with
  // it.
  const quorvane::UndoSnapshot* earlier = &app.undo_base;
  quorvane::UndoSnapshot s;
  s.graph = quorvane::undo_graph(app.editor.graph, earlier, app.undo_ledger);
  s.style = app.editor.style;
  s.sheets = quorvane::undo_sheets(app.document.sheets, earlier, app.undo_ledger);
  s.active_sheet = app.document.active_sheet;
  s.typed_atom_labels = app.atom_label_texts;
  s.edited_fragment = app.edited_fragment_id;
  return s;
}

void restore_undo_snapshot(AppState& app, const quorvane::UndoSnapshot& s) {
  if (s.graph)
    s.graph->copy_structure_to(app.editor.graph);
  else
    app.editor.graph = quorvane::MoleculeGraph();
  app.editor.style = s.style;
  quorvane::Document& doc = app.document;
  doc.sheets = quorvane::sheets_of_undo_step(s);
  // Holds the index to an existing sheet: with three sheets a stored 5 becomes 2. The outer max
  // gives 0 when there are no sheets, where the upper bound is -1.
  doc.active_sheet = std::max(0, std::min(s.active_sheet, int32_t(doc.sheets.size()) - 1));
  app.atom_label_texts = s.typed_atom_labels;
  app.edited_fragment_id = s.edited_fragment;
  // Ids handed out from now on stay above every id the restored sheets hold.
  for (const quorvane::Sheet& sheet : doc.sheets)
    for (const quorvane::SheetObject& o : sheet.objects)
      if (o.id() >= doc.next_object_id) doc.next_object_id = o.id() + 1;
  // The selection, drag and press state refer to the structure and sheets just replaced, so none
  // of it may outlive them.
  app.selection.clear();
  app.arrow_handle_drag.arrow = -1;
  app.arrow_handle_drag.handle = 0;
  app.pressed_arrow = -1;
  app.object_press.object = -1;
  ++app.sheet_change_counter;
  app.caches.canvas_cache_valid = false;
  app.undo_base = s;  // the document as it now is
  // An act that brings back a step records none of its own.
  if (app.open_undo_step.depth > 0) {
    app.open_undo_step.taken = true;
    app.open_undo_step.before.reset();
  }
}

namespace {

void record_step(AppState& app, quorvane::UndoSnapshot snapshot, std::vector<quorvane::UndoSnapshot>* dropped) {
  // Stamping the frame is what makes later push_undo calls of the same frame do nothing.
  app.last_undo_frame = app.frame_count;
  ++app.edit_count;
  // Copied here because the next line moves the snapshot away; keep_within_budget also measures
  // this base.
  app.undo_base = snapshot;
  app.undo_stack.push_back(std::move(snapshot));
  // One step is added per call, so removing a single one is enough: the 65th pushes out the first.
  if (app.undo_stack.size() > kUndoLimit) {
    if (dropped) dropped->push_back(std::move(app.undo_stack.front()));
    app.undo_stack.erase(app.undo_stack.begin());
  }
  app.redo_stack.clear();
  keep_within_budget(app, dropped);
}

}  // namespace

void record_undo_snapshot(AppState& app, quorvane::UndoSnapshot snapshot) { record_step(app, std::move(snapshot), nullptr); }

namespace {

// Takes the open step: records the document as it was when it opened, unless a
// step of this frame holds the change already.
void take_open_step(AppState& app) {
  DocumentState::OpenUndoStep& open = app.open_undo_step;
  if (open.taken) return;
  // Set before the frame test, so a step skipped because this frame already has one is not tried
  // again in a later frame.
  open.taken = true;
  if (open.before && app.frame_count != app.last_undo_frame) record_undo_snapshot(app, std::move(*open.before));
  open.before.reset();
}

}  // namespace

void push_undo(AppState& app) {
  // Goes before the frame test because the open step must be marked as taken even when this frame
  // already holds a step.
  if (app.open_undo_step.depth > 0) return take_open_step(app);
  if (app.frame_count == app.last_undo_frame) return;
  record_undo_snapshot(app, capture_undo_snapshot(app));
}

void begin_undo_step(AppState& app) {
  DocumentState::OpenUndoStep& open = app.open_undo_step;
  // Only the outermost call, which finds depth 0, captures; inner ones just count up.
  if (open.depth++ > 0) return;
  open.before = capture_undo_snapshot(app);
  open.editor_revision = app.editor.revision;
  open.taken = false;
}

void end_undo_step(AppState& app) {
  DocumentState::OpenUndoStep& open = app.open_undo_step;
  // A call with no step open leaves the depth at 0 instead of going negative. Closing an inner
  // scope, say from 2 to 1, stops here.
  if (open.depth == 0 || --open.depth > 0) return;
  // Catches edits of the working structure that never called push_undo.
  if (app.editor.revision != open.editor_revision) take_open_step(app);
  open = DocumentState::OpenUndoStep();
}

bool undo_step_open(const AppState& app) { return app.open_undo_step.depth > 0; }

UndoStep::UndoStep(AppState& app) : app_(app) { begin_undo_step(app); }

// Needs no snapshot, since `taken` makes take_open_step return at once. Nested in another step, it
// leaves that step as it is.
UndoStep::UndoStep(AppState& app, Taken) : app_(app) {
  DocumentState::OpenUndoStep& open = app.open_undo_step;
  if (open.depth++ > 0) return;
  open.editor_revision = app.editor.revision;
  open.taken = true;
}

UndoStep::~UndoStep() { end_undo_step(app_); }

UndoStepTaken take_undo_step(AppState& app) {
  UndoStepTaken t;
  // Saved first, because record_step overwrites the count and the frame.
  t.edit_count = app.edit_count;
  t.last_undo_frame = app.last_undo_frame;
  t.selection = app.selection;
  if (app.open_undo_step.depth > 0 || app.frame_count == app.last_undo_frame) {
    t.before = capture_undo_snapshot(app);
    return t;
  }
  t.recorded = true;
  // Moved out before record_step, which would otherwise clear these steps for good.
  t.redo = std::move(app.redo_stack);
  app.redo_stack.clear();
  record_step(app, capture_undo_snapshot(app), &t.pushed_out);
  return t;
}

// Expects the recorded step to be on top of the undo stack still, so anything pushed after it must
// be gone by then.
void drop_undo_step(AppState& app, UndoStepTaken&& t) {
  if (t.recorded && !app.undo_stack.empty()) {
    quorvane::UndoSnapshot s = std::move(app.undo_stack.back());
    app.undo_stack.pop_back();
    restore_undo_snapshot(app, s);
    // Putting the oldest steps back in front restores the order: pushed out 1, 2 and remaining 3,
    // 4 give 1, 2, 3, 4.
    app.undo_stack.insert(app.undo_stack.begin(), std::make_move_iterator(t.pushed_out.begin()),
                          std::make_move_iterator(t.pushed_out.end()));
    app.redo_stack = std::move(t.redo);
    app.last_undo_frame = t.last_undo_frame;
  } else if (t.before) {
    restore_undo_snapshot(app, *t.before);
  }
  app.edit_count = t.edit_count;
  // Must follow the restore, which clears the selection.
  app.selection = std::move(t.selection);
}

void undo(AppState& app) {
  if (app.undo_stack.empty()) return;
  // Captured before the restore below overwrites the document; redo does the same for the other
  // stack.
  app.redo_stack.push_back(capture_undo_snapshot(app));
  ++app.edit_count;
  quorvane::UndoSnapshot s = std::move(app.undo_stack.back());
  app.undo_stack.pop_back();
  restore_undo_snapshot(app, s);
}

void redo(AppState& app) {
  if (app.redo_stack.empty()) return;
  app.undo_stack.push_back(capture_undo_snapshot(app));
  ++app.edit_count;
  quorvane::UndoSnapshot s = std::move(app.redo_stack.back());
  app.redo_stack.pop_back();
  restore_undo_snapshot(app, s);
}

void clear_history(AppState& app) {
  if (app.open_undo_step.depth > 0) {  // a new history: the act's step has nothing to go back to
    app.open_undo_step.taken = true;
    app.open_undo_step.before.reset();
  }
  app.undo_stack.clear();
  app.redo_stack.clear();
  // An empty base keeps the next capture from sharing pieces with the old history.
  app.undo_base = quorvane::UndoSnapshot();
}

size_t undo_history_bytes(const AppState& app) {
  const size_t current = step_bytes(app.undo_base);
  // The sizes are unsigned, so a plain subtraction would wrap to a huge number when the base is
  // larger than the ledger's total.
  return app.undo_ledger->bytes > current ? app.undo_ledger->bytes - current : 0;
}
