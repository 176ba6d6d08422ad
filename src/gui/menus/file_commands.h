// The file commands: opening files by type, writing an embedded drawing back and
// the picture of a sheet export.
#pragma once

#include <string>
#include <vector>

#include "core/raster_image.h"

struct AppState;

// Opens command-line and dropped files by type, one after the other. Only native
// documents (.qvd) open so far; any other extension is reported as unsupported.
void open_files_by_type(AppState& app, const std::vector<std::string>& paths);
// In embedding mode writes the document to a temporary file beside embedding_path
// and moves it over that file; quiet suppresses the status message.
bool save_embedded_drawing(AppState& app, bool quiet);
// Writes the read-back image of an offscreen export to sheet_export_path as PNG;
// false for an empty image or a failed write.
bool write_capture_png(AppState& app, const quorvane::RasterImage& image);
