/*
 * Writes the current drawing back into the file it came from, by one of two routes. An embedded
 * drawing is replaced whole by a document save to app.embedding_path. A drawing from a package
 * goes through write_back_docx, which gets the document, the recorded package and a callback that
 * renders a sheet as a new EMF preview. Both routes report their outcome through the status line,
 * and the package route asks for confirmation before it writes.
 */
#include "gui/menus/package_commands.h"

#include "app/dialogs.h"
#include "app/embedded_drawing.h"
#include "document/qvd_writer.h"
#include "export/emf_picture.h"
#include "gui/menus/sheet_scenes.h"
#include "platform/files.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/background_save.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/status_line.h"

// An empty embedding path returns false with no message, even when quiet is false. The other
// failures report through the status line unless quiet is set, so a quiet caller has just the
// return value to go by.
bool save_embedded_drawing(AppState& app, bool quiet) {
  if (app.embedding_path.empty()) return false;
  // A file that does not hold a document (what the start-up read found, or what
  // is there now) is the office program's, not ours to replace.
  if (!quorvane::embedded_file_replaceable(app.embedding_path)) {
    if (!quiet)
      set_status(app,
                 "ERROR: not updated: " + app.embedding_path +
                     " is not a Quorvane document and is left as it is",
                 6);
    return false;
  }
  // One atomic write, which sweeps the temporaries that dead saves left beside the
  // file; a save still being written goes first.
  finish_background_saves(app);
  const bool ok = quorvane::save_document(flushed_document(app), app.embedding_path);
  // The counts are made equal after a successful write only; a failed one leaves saved_count as it
  // was.
  if (ok) app.saved_count = app.edit_count;
  if (!quiet) {
    const std::string host = app.embedding_host.empty() ? "the document" : app.embedding_host;
    if (ok)
      set_status(app, "updated in " + host, 2.5);
    else
      set_status(app,
                 "ERROR: could not update the drawing in " + host + quorvane::platform::last_write_error_suffix(),
                 6);
  }
  return ok;
}

// The returned function keeps a pointer to app, so app must outlive it. A false return leaves out
// untouched.
quorvane::DocxPreviewRenderer docx_preview_renderer(AppState& app) {
  AppState* self = &app;
  return [self](const quorvane::Sheet& sheet, const std::string& format, const std::string& old,
                std::string& out) {
    if (format != "emf") return false;
    quorvane::SheetSceneReport report;
    quorvane::VectorScene scene = sheet_scene_of(*self, sheet, false, report);
    scene = quorvane::crop_scene_to_content(scene, scene_measurer(*self), 4);
    // Tested after the crop, so the size is that of the content. The negated form also turns away
    // NaN.
    if (!(scene.width > 0) || !(scene.height > 0)) return false;
    // An old preview of 87 bytes or fewer is not parsed; its aspect stays 0, which skips the
    // fitting below and keeps the scene's own background.
    const double aspect = old.size() > 87
                              ? quorvane::emf_frame_aspect(
                                    reinterpret_cast<const uint8_t*>(old.data()), old.size())
                              : 0.0;
    if (aspect > 0) {
      scene = quorvane::fit_scene_to_aspect(scene, float(aspect));
      scene.background = "white";
    }
    const std::vector<uint8_t> bytes =
        quorvane::scene_emf_bytes(scene, quorvane::EmfOptions{false, 16, true, scene_font_file});
    if (bytes.empty()) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
  };
}

void cmd_save_back_into_document(AppState& app) {
  DocumentInfo& origin = app.document_info;
  if (origin.package.objects.empty()) {
    set_status(app, "this document did not come from a package - use Save / Export As", 4);
    return;
  }
  // The write-back reads app.document, so the editor's content must be in its sheet first. This
  // happens before the question and therefore also when the user cancels.
  store_editor_to_sheet(app);
  const std::string package = origin.package_path;
  if (!confirm_box(app.window, "Save back into the document",
                   package +
                       "\n\nReplace the drawing inside this document?\nEverything else in it - the "
                       "text, the styles, the layout - is copied through untouched.",
                   0))
    return;
  quorvane::DocxWriteReport report;
  std::string message;
  // The first attempt passes false as its last argument. If it fails and the package has
  // unreadable objects, the user is asked, and a yes repeats the call with true; with none, the
  // failure message is final.
  bool ok = quorvane::write_back_docx(package, app.document, origin.package,
                                      docx_preview_renderer(app), &report, &message, false);
  if (!ok) {
    int unread = 0;
    for (const quorvane::DocxObject& o : origin.package.objects) unread += o.unreadable;
    if (unread < 1) {
      set_status(app, "ERROR: " + message, 6);
      return;
    }
    const std::string n = std::to_string(unread);
    if (!confirm_box(app.window, "Some of the drawing could not be read",
                     n + " object(s) in this drawing could not be read in, so they are NOT on the "
                         "canvas.\n\nSaving replaces the drawing in the document with what IS on "
                         "the canvas, which would remove them from the file permanently.\n\nSave "
                         "anyway?",
                     1)) {
      set_status(app, "not saved - " + n + " object(s) would have been lost", 6);
      return;
    }
    ok = quorvane::write_back_docx(package, app.document, origin.package, docx_preview_renderer(app),
                                   &report, &message, true);
    if (!ok) {
      set_status(app, "ERROR: " + message, 6);
      return;
    }
  }
  if (report.stale == 0)
    set_status(app, "saved " + package + ": " + report.summary(), 5);
  else
    set_status(app, "saved " + package + " - " + report.summary(), 8);
}
