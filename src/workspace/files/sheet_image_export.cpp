/*
 * Sizes an offscreen frame so that a whole sheet page fits its canvas at the wanted resolution,
 * then records a capture request for later frames. The request is complete before its state is set
 * to requested, which callers test to learn whether an export began.
 */
#include "workspace/files/sheet_image_export.h"

#include <algorithm>
#include <cmath>

#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_settings.h"
#include "workspace/state/export_frame.h"
#include "workspace/state/view_state.h"

void sheet_export_scale_for(float W, float H, float d, float Dx, float Dy, float Cx, float Cy,
                            float& render_scale, float& p) {
  p = std::max(d / 25.4f, 1.0f);
  const float mx = std::max(Dx - Cx, 0.0f), my = std::max(Dy - Cy, 0.0f);
  // For 210 x 297 mm at 300 dpi, in a 1600 x 900 window with a 1200 x 800 canvas, p is 11.81 and
  // the height decides: (3508 + 100 + 4) / 900, about 4.01.
  const float t = std::max({(p * W + mx + 4) / std::max(Dx, 1.0f),
                            (p * H + my + 4) / std::max(Dy, 1.0f), 1.0f});
  const double u = std::ceil(double(t) * Dx), v = std::ceil(double(t) * Dy);
  double b = 1;
  if (u > 16384) b = std::min(b, 16384 / u);
  if (v > 16384) b = std::min(b, 16384 / v);
  if (u * v > 1.8e8) b = std::min(b, std::sqrt(1.8e8 / (u * v)));
  if (b < 0.999) {
    render_scale = float(t * b);
    // Solves the fit formula backwards for p, so a capped frame lowers the page's resolution
    // instead of cutting the page off.
    p = std::max(std::min((render_scale * Dx - mx - 4) / W, (render_scale * Dy - my - 4) / H), 1.0f);
  } else {
    render_scale = t;
  }
}

void start_sheet_image_export(AppState& app, const std::string& path, quorvane::VecPt display) {
  const quorvane::Sheet* sheet = document_of(app).current_sheet();
  // Written as a negated comparison so that a NaN page size is refused too.
  if (!sheet || path.empty() || !(sheet->page_width > 0) || !(sheet->page_height > 0)) return;
  float scale = 1, p = 1;
  sheet_export_scale_for(sheet->page_width, sheet->page_height, float(settings_of(app).sheet_export_dpi), display.x,
                         display.y, view_of(app).canvas_size.x, view_of(app).canvas_size.y, scale, p);
  SheetImageRequest& r = export_frame_of(app).sheet_export_image;
  r.width = std::max(int(std::lround(p * sheet->page_width)), 1);
  r.height = std::max(int(std::lround(p * sheet->page_height)), 1);
  if (r.width < 2) r.width = 1;
  if (r.height < 2) r.height = 1;
  r.crop = false;
  // The canvas captures at most the page's own pixels in the export frame.
  export_frame_of(app).capture_max_width = r.width;
  export_frame_of(app).capture_max_height = r.height;
  export_frame_of(app).sheet_export_render_scale = scale;
  export_frame_of(app).sheet_export_zoom = p;
  export_frame_of(app).sheet_export_path = path;
  export_frame_of(app).sheet_export_offscreen = true;
  // The page sits at the canvas origin in the export frame; the canvas may set a
  // more exact region when it draws that frame.
  export_frame_of(app).capture_request = CaptureRequest{
      0, false, int(view_of(app).canvas_origin.x), int(view_of(app).canvas_origin.y), r.width, r.height, path};
  export_frame_of(app).sheet_export_state = kSheetExportRequested;
}

