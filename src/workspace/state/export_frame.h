// A sheet export or a window capture running over frames (AppState::export_frame):
// the request, the view it replaced (restored after the export frame) and the
// capture limits.
#pragma once

#include <cstdint>
#include <string>

#include "core/vec_pt.h"
#include "workspace/state/selection.h"

// What Export Sheet asked of the frame loop beyond the path, scale and zoom.
struct SheetImageRequest {
  int32_t width = 1, height = 1;  // pixel size of the page in the export frame
  bool crop = false;              // crop the captured page to its content
  int32_t crop_format = 0;        // 0 PNG, 1 JPEG, 2 TIFF
};

// The window capture of the frame loop.
struct CaptureRequest {
  int32_t countdown = 0;  // frames until the capture; 0 none
  bool to_message = false;
  int32_t x = 0, y = 0, w = 0, h = 0;
  std::string path;
};

// The steps of a sheet export, the values of ExportFrame::sheet_export_state.
enum SheetExportStep : int32_t {
  kSheetExportIdle = 0,
  kSheetExportFrame = 1,      // this frame renders the page for the export
  kSheetExportDrawn = 2,      // the export frame is drawn: the next frame restores the view
  kSheetExportRequested = 3,  // begin_sheet_image_export asked for an export frame
};

struct ExportFrame {
  int32_t sheet_export_state = kSheetExportIdle;  // a SheetExportStep
  std::string sheet_export_path;
  bool sheet_export_offscreen = false;
  float sheet_export_render_scale = 1.0f;
  float sheet_export_zoom = 1.0f;
  SheetImageRequest sheet_export_image;
  Selection sheet_export_saved_selection;
  float sheet_export_saved_zoom = 0;
  quorvane::VecPt sheet_export_saved_pan;
  int32_t capture_max_width = 0;
  int32_t capture_max_height = 0;
  bool capture_in_progress = false;
  CaptureRequest capture_request;
  std::string capture_message;
  std::string dev_shot_path;
  double dev_shot_start = -1;
  bool exit_after_capture = false;
};
