/*
 * Opens files by extension, writes an embedded drawing back to its file and saves a captured sheet
 * image as PNG. Results reach the user through the status line or the returned bool.
 */
#include "gui/menus/file_commands.h"

#include <cctype>

#include "export/raster_files.h"
#include "document/qvd_writer.h"
#include "platform/files.h"
#include "workspace/app_state.h"
#include "workspace/document_open.h"
#include "workspace/editor_document.h"
#include "workspace/status_line.h"

void open_files_by_type(AppState& app, const std::vector<std::string>& paths) {
  for (const std::string& p : paths) {
    // Only native documents open so far; every other type is reported by its extension.
    const size_t slash = p.find_last_of("/\\");
    const size_t dot = p.find_last_of('.');
    // A dot counts only after the last separator and not directly behind it: "/a/b.QVD" gives
    // "QVD", while "/a.b/c" and "/a/.qvd" give "".
    std::string ext = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? p.substr(dot + 1) : "";
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "qvd")
      open_native_document(app, p);
    else
      set_status(app, "unsupported drop type: " + ext + " (" + p + ")", 4);
  }
}

bool save_embedded_drawing(AppState& app, bool quiet) {
  if (app.embedding_path.empty()) return false;
  // The editor's structure has to be stored in the sheet first, or the file would lack the latest
  // edits.
  store_editor_to_sheet(app);
  const std::string temp = app.embedding_path + ".saving";
  // The target is replaced only after a complete save, so a failed write leaves the old drawing in
  // place.
  const bool ok = quorvane::save_document(app.document, temp) &&
                  quorvane::replace_file(temp, app.embedding_path);
  // Left behind on failure, so the edits still count as unsaved.
  if (ok) app.saved_count = app.edit_count;
  if (!quiet) {
    const std::string host = app.embedding_host.empty() ? "the document" : app.embedding_host;
    if (ok)
      set_status(app, "updated in " + host, 2.5);
    else
      set_status(app, "ERROR: could not update the drawing in " + host, 6);
  }
  return ok;
}

bool write_capture_png(AppState& app, const quorvane::RasterImage& image) {
  if (image.width < 1 || image.height < 1 || image.pixels.empty()) return false;
  return quorvane::encode_png_rgb_stored(app.sheet_export_path, image.pixels.data(), image.width,
                                    image.height, image.width * 3);
}
