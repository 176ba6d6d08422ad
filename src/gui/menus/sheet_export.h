// Export Sheet: the whole active page as PDF, SVG or EMF from its scene, or as a
// PNG, JPEG or TIFF picture of an offscreen frame drawn at the asked resolution.
#pragma once

#include <string>

#include "app/page_scenes.h"  // export_sheet_file, display_size
#include "core/raster_image.h"
#include "export/sheet_scene.h"
#include "workspace/files/sheet_image_export.h"

struct AppState;

// The modal "Export Sheet" window; drawn every frame, opened by show_export_sheet.
void cmd_export_sheet(AppState& app);
// Starts the offscreen export of the active sheet as a picture at `path`
// (start_sheet_image_export for the current window).
void begin_sheet_image_export(AppState& app, const std::string& path);

// sheet_export_scale_for (workspace/files/sheet_image_export.h) for the current window and canvas.
void sheet_export_scale(AppState& app, float page_w, float page_h, float dpi, float& render_scale,
                        float& px_per_mm);

// Saves the captured page of an image export at sheet_export_path.
bool write_capture_png(AppState& app, quorvane::RasterImage& image);
// Crops to the box of pixels that differ from the top-left pixel by more than 6 in
// any channel, grown by `margin`; unchanged when there are none.
void crop_to_content(quorvane::RasterImage& image, int margin);
