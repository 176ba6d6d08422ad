/*
 * Keeps a crash copy of the open document in step with its edits. The document counts as dirty
 * while edit_count differs from saved_count, and recovery_copy_edit holds the edit the copy on
 * disk stands for, -1 for none. Startup opens the store and lists its entries, the autosave adds
 * or removes this program's own entry, and shutdown settles that entry before letting the store
 * go. Without a store, everything after startup does nothing.
 */
#include "workspace/sheets/recovery.h"

#include "workspace/state/app_state.h"
#include "workspace/sheets/background_save.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/status_line.h"

namespace {

constexpr double kCopyInterval = 10;  // seconds between copies while dirty

}  // namespace

void recovery_at_start(AppState& app) {
  // Destroys any earlier store first: assignment alone would build the new one while the old still
  // held its lock.
  app.recovery.reset();
  app.recovery = std::make_unique<quorvane::RecoveryStore>(quorvane::recovery_folder());
  app.recovery_entries = app.recovery->list_entries();
}

void recovery_autosave(AppState& app) {
  if (!app.recovery) return;
  if (app.edit_count == app.saved_count) {
    if (app.recovery_copy_edit >= 0) {
      app.recovery->remove_own_entry();
      app.recovery_copy_edit = -1;
    }
    return;
  }
  if (app.edit_count == app.recovery_copy_edit || app.editor_busy()) return;
  if (app.frame_time - app.recovery_copy_time < kCopyInterval) return;
  // Stamped before the write, so a copy that fails is tried again only after another interval.
  app.recovery_copy_time = app.frame_time;
  // Made on the frame, written off it; the copy counts once it is on the disk.
  const int32_t edits = app.edit_count;
  quorvane::RecoveryCopy copy = app.recovery->copy_of(flushed_document(app), document_display_name(app));
  BackgroundSave save;
  save.target = copy.qvd_path;
  save.write = [copy = std::move(copy)] { return quorvane::write_recovery_copy(copy); };
  // Records the edit number taken with the copy, not the current one: if edit 12 is copied and the
  // user reaches 14 meanwhile, 12 is stored and a later call copies again. The store may be gone
  // by then, hence the test.
  save.done = [edits](AppState& a, bool ok, int) {
    if (ok && a.recovery) a.recovery_copy_edit = edits;
  };
  queue_background_save(app, std::move(save));
}

void recovery_at_shutdown(AppState& app) {
  if (!app.recovery) return;
  if (app.edit_count == app.saved_count || app.discard_on_close) {
    app.recovery->remove_own_entry();
  } else {
    app.recovery->save_entry(flushed_document(app), document_display_name(app));
  }
  app.recovery.reset();  // releases the lock
}

void recover_kept_drawing(AppState& app, size_t row) {
  if (!app.recovery || row >= app.recovery_entries.size()) return;
  // Copied by value, as the row is erased below while the id and name are still needed.
  const quorvane::RecoveryEntry entry = app.recovery_entries[row];
  quorvane::Document doc;
  if (!app.recovery->load_entry(entry.id, doc)) {
    app.recovery_entries.erase(app.recovery_entries.begin() + ptrdiff_t(row));
    set_status(app, "ERROR: could not read the kept copy of " + entry.name, 5);
    return;
  }
  // Work done since the start is asked about first; kept, the entry stays offered.
  if (!may_replace_document(app, "recovering the kept copy of " + entry.name)) return;
  app.recovery_entries.erase(app.recovery_entries.begin() + ptrdiff_t(row));
  load_document(app, std::move(doc));
  // Makes the recovered drawing count as unsaved: with saved_count 7, edit_count becomes 8.
  app.edit_count = app.saved_count + 1;
  // Copy the drawing under this program's own entry before the old one goes.
  app.recovery_copy_time = -1e9;
  recovery_autosave(app);
  finish_background_saves(app);
  app.recovery->remove_entry(entry.id);
  set_status(app, "recovered: " + entry.name + " (not saved yet)", 4);
}

void discard_kept_drawing(AppState& app, size_t row) {
  if (!app.recovery || row >= app.recovery_entries.size()) return;
  app.recovery->remove_entry(app.recovery_entries[row].id);
  app.recovery_entries.erase(app.recovery_entries.begin() + ptrdiff_t(row));
}
