#include "workspace/state/app_state.h"
#include "workspace/state/undo_history.h"

#include <algorithm>

namespace {

constexpr size_t kUndoLimit = 64;

std::vector<quorvane::Sheet> structure_copies(const std::vector<quorvane::Sheet>& sheets) {
  std::vector<quorvane::Sheet> out = sheets;
  for (quorvane::Sheet& s : out)
    for (quorvane::SheetObject& o : s.objects)
      if (quorvane::PlacedFragment* f = o.as_fragment()) f->graph = f->graph.copy_structure();
  return out;
}

}  // namespace

quorvane::UndoSnapshot capture_undo_snapshot(const AppState& app) {
  quorvane::UndoSnapshot s;
  s.graph = app.editor.graph.copy_structure();
  s.style = app.editor.style;
  s.sheets = structure_copies(app.document.sheets);
  s.active_sheet = app.document.active_sheet;
  s.typed_atom_labels = app.atom_label_texts;
  s.edited_fragment = app.edited_fragment_id;
  return s;
}

void restore_undo_snapshot(AppState& app, const quorvane::UndoSnapshot& s) {
  app.editor.graph = s.graph.copy_structure();
  app.editor.style = s.style;
  quorvane::Document& doc = app.document;
  doc.sheets = structure_copies(s.sheets);
  doc.active_sheet = std::max(0, std::min(s.active_sheet, int32_t(doc.sheets.size()) - 1));
  app.atom_label_texts = s.typed_atom_labels;
  app.edited_fragment_id = s.edited_fragment;
  // Ids handed out from now on stay above every id the restored sheets hold.
  for (const quorvane::Sheet& sheet : doc.sheets)
    for (const quorvane::SheetObject& o : sheet.objects)
      if (o.id() >= doc.next_object_id) doc.next_object_id = o.id() + 1;
  app.selection.clear();
  app.arrow_handle_drag.arrow = -1;
  app.arrow_handle_drag.handle = 0;
  app.pressed_arrow = -1;
  app.object_press.object = -1;
  ++app.sheet_change_counter;
  app.caches.canvas_cache_valid = false;
}

void record_undo_snapshot(AppState& app, quorvane::UndoSnapshot snapshot) {
  app.last_undo_frame = app.frame_count;
  ++app.edit_count;
  app.undo_stack.push_back(std::move(snapshot));
  if (app.undo_stack.size() > kUndoLimit) app.undo_stack.erase(app.undo_stack.begin());
  app.redo_stack.clear();
}

void push_undo(AppState& app) {
  if (app.undo_suppression > 0) return;
  if (app.frame_count == app.last_undo_frame) return;
  record_undo_snapshot(app, capture_undo_snapshot(app));
}

UndoStepTaken take_undo_step(AppState& app) {
  UndoStepTaken t;
  t.edit_count = app.edit_count;
  t.last_undo_frame = app.last_undo_frame;
  t.selection = app.selection;
  if (app.undo_suppression > 0 || app.frame_count == app.last_undo_frame) {
    t.before = capture_undo_snapshot(app);
    return t;
  }
  t.recorded = true;
  t.redo = std::move(app.redo_stack);
  app.redo_stack.clear();
  if (app.undo_stack.size() >= kUndoLimit) {
    t.pushed_out = std::move(app.undo_stack.front());
    app.undo_stack.erase(app.undo_stack.begin());
  }
  record_undo_snapshot(app, capture_undo_snapshot(app));
  return t;
}

void drop_undo_step(AppState& app, UndoStepTaken&& t) {
  if (t.recorded && !app.undo_stack.empty()) {
    quorvane::UndoSnapshot s = std::move(app.undo_stack.back());
    app.undo_stack.pop_back();
    restore_undo_snapshot(app, s);
    if (t.pushed_out) app.undo_stack.insert(app.undo_stack.begin(), std::move(*t.pushed_out));
    app.redo_stack = std::move(t.redo);
    app.last_undo_frame = t.last_undo_frame;
  } else if (t.before) {
    restore_undo_snapshot(app, *t.before);
  }
  app.edit_count = t.edit_count;
  app.selection = std::move(t.selection);
}

void undo(AppState& app) {
  if (app.undo_stack.empty()) return;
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
  app.undo_stack.clear();
  app.redo_stack.clear();
}

void begin_stroke_undo(AppState& app) {
  app.stroke_undo = capture_undo_snapshot(app);
  ++app.undo_suppression;
}

void record_stroke_undo(AppState& app) {
  if (!app.stroke_undo) return;
  record_undo_snapshot(app, std::move(*app.stroke_undo));
  app.stroke_undo.reset();
}

void end_stroke_undo(AppState& app) {
  app.stroke_undo.reset();
  app.undo_suppression = std::max(app.undo_suppression - 1, 0);
}
