/*
 * Runs one save from dialog to status message. The dialog's filter index picks a row of the type
 * table, the path takes that row's extension, and the row's own save function writes the file. The
 * outcome then decides whether a success, an error or nothing is reported here.
 */
#include "gui/menus/save_export.h"

#include "app/dialogs.h"
#include "gui/menus/sheet_export.h"
#include "gui/menus/sheet_scenes.h"
#include "platform/files.h"
#include "workspace/state/app_records.h"
#include "workspace/files/file_types.h"
#include "workspace/state/status_line.h"

void cmd_save_export_as(AppState& app) {
  const std::string filter = quorvane::save_type_filter();
  const SaveDialogResult chosen =
      choose_save_file(window_of(app), filter.c_str(), "molecule", "Save / Export As");
  if (chosen.path.empty()) return;
  const std::span<const quorvane::FileFormat> types = quorvane::save_types();
  const int number = chosen.filter_index;
  // The dialog counts types from 1, so index 2 is types[1]; an index outside the table leaves t
  // null and ends in the message below.
  const quorvane::FileFormat* t =
      number >= 1 && size_t(number) <= types.size() ? &types[size_t(number - 1)] : nullptr;
  // With the dialog's first type, a name typed with another type's extension
  // saves that type: "butanol.mol" is a molfile, not butanol.qvd. A type picked
  // from the list gives the name its own extension.
  if (number == 1)
    if (const quorvane::FileFormat* typed = quorvane::save_type_named_by(chosen.path)) t = typed;
  if (!t || !t->save) {
    set_status(app, "pick a format from the 'Save as type' dropdown", 4);
    return;
  }
  const std::string path = quorvane::with_extension(chosen.path, t->extension);
  // Only a path that the new extension changed is checked here; a difference in case alone does
  // not count as a change.
  if (!quorvane::same_path_ignoring_case(path, chosen.path) && quorvane::file_exists(path) &&
      !confirm_box(window_of(app), "Save / Export As", path + "\n\nThis file already exists. Overwrite it?",
                   1))
    return;
  quorvane::SaveContext context = save_context(app);
  context.off_frame = true;
  // Cleared first, so that the suffix of the error message below cannot describe an earlier write.
  quorvane::platform::clear_last_write_error();
  const SaveOutcome out = t->save(app, path, *t, context);
  // A deferred save has no result yet, so neither success nor failure is reported.
  if (out.deferred) return;
  if (out.ok) {
    std::string text = "saved " + (out.label.empty() ? std::string(t->report_label) : out.label) + ": " + path;
    if (!out.note.empty()) text += "  (" + out.note + ")";
    set_status(app, text, out.note.empty() ? 4 : 6);
  } else if (!out.reported) {
    set_status(app, "ERROR: could not write " + path + quorvane::platform::last_write_error_suffix(), 5);
  }
}
