// The start of a sheet-image export: the offscreen frame's render scale and the
// page's pixels per millimetre, and the request the frame loop serves over the
// next frames (the canvas draws the page, the capture writes the picture).
#pragma once

#include <string>

#include "core/vec_pt.h"

struct AppState;

// The render scale of the offscreen frame and the pixels per millimetre of the
// page, for a page of w x h mm at `dpi` in a window of display size (dx, dy) whose
// canvas measures (cx, cy): the frame grows until the page fits the canvas, and is
// capped at 16384 pixels a side and 1.8e8 pixels in all.
void sheet_export_scale_for(float page_w, float page_h, float dpi, float dx, float dy, float cx,
                            float cy, float& render_scale, float& px_per_mm);
// Starts the offscreen export of the active sheet as a picture at `path`, for a
// window of that display size (pixels); nothing without an active sheet, a page or
// a path.
void start_sheet_image_export(AppState& app, const std::string& path, quorvane::VecPt display);
