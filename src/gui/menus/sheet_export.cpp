/*
 * Draws the Export Sheet popup and carries its choice through to a file. Vector formats are
 * written while the button is handled; raster formats only start an image export there, and
 * write_capture_png turns a captured image into the file. The format number in the settings links
 * the radio buttons, the type table and the writers, and the target path is passed along in
 * export_frame. The same capture step also serves cropped images, which are trimmed to their
 * content first.
 */
#include "gui/menus/sheet_export.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/dialogs.h"
#include "core/text_files.h"
#include "depict/svg_writer.h"
#include "export/emf_picture.h"
#include "export/pdf_writer.h"
#include "export/raster_files.h"
#include "gui/menus/file_dialogs.h"
#include "gui/menus/sheet_scenes.h"
#include "workspace/state/app_state.h"
#include "workspace/state/command_guard.h"
#include "workspace/files/file_types.h"
#include "workspace/state/status_line.h"

namespace {

// The filter text must end in a parenthesised pattern, because export_filter cuts the pattern out
// of it.
struct ExportType {
  const char* filter;
  const char* extension;
};
// PNG, JPEG, TIFF, PDF, SVG, EMF: the values of sheet_export_fmt.
constexpr ExportType kExportTypes[] = {
    {"PNG image (*.png)", "png"},
    {"JPEG image (*.jpg;*.jpeg)", "jpg"},
    {"TIFF image (*.tif;*.tiff)", "tif"},
    {"PDF document (*.pdf)", "pdf"},
    {"SVG image (*.svg)", "svg"},
    {"EMF - vector image for Word/PowerPoint (*.emf)", "emf"},
};

// "Label (*.x)\0*.x\0All files (*.*)\0*.*\0\0".
std::string export_filter(const ExportType& t) {
  std::string label = t.filter;
  // Searching from the end finds the last pair of parentheses: "JPEG image (*.jpg;*.jpeg)" yields
  // "*.jpg;*.jpeg".
  const size_t open = label.rfind('('), close = label.rfind(')');
  std::string out = label;
  // The separators are added as single characters, since appending a C string would stop at its
  // first null.
  out += '\0';
  out += label.substr(open + 1, close - open - 1);
  out += '\0';
  out += "All files (*.*)";
  out += '\0';
  out += "*.*";
  out += '\0';
  // The second null in a row marks the end of the filter list.
  out += '\0';
  return out;
}

std::string ask_export_path(AppState& app, const ExportType& t, const char* title) {
  const std::string filter = export_filter(t);
  const SaveDialogResult r = choose_save_file(app.window, filter.c_str(),
                                              std::string("sheet.") + t.extension, title);
  // Both callers take an empty path as a cancelled dialog.
  return r.path;
}

void page_size(const AppState& app, float& w, float& h) {
  const quorvane::Sheet* s = app.document.current_sheet();
  // Without a current sheet the size falls back to A4 landscape, in millimetres.
  w = s ? s->page_width : 297.0f;
  h = s ? s->page_height : 210.0f;
}

}  // namespace

// On return p is in pixels per millimetre: the popup multiplies it by the page size for pixels and
// by 25.4 for the effective dpi.
void sheet_export_scale(AppState& app, float W, float H, float d, float& render_scale, float& p) {
  const quorvane::VecPt display = display_size(app);
  sheet_export_scale_for(W, H, d, display.x, display.y, app.view.canvas_size.x, app.view.canvas_size.y,
                         render_scale, p);
}

void begin_sheet_image_export(AppState& app, const std::string& path) {
  start_sheet_image_export(app, path, display_size(app));
}

// Trims the image in place to the box around its content plus margin pixels on each side. The
// pixels are taken as three bytes each, without row padding, and a buffer too small for that is
// left untouched.
void crop_to_content(quorvane::RasterImage& image, int margin) {
  const int w = image.width, h = image.height;
  if (w <= 0 || h <= 0 || image.pixels.size() < size_t(w) * size_t(h) * 3) return;
  // The top left pixel stands for the background of the whole image.
  const uint8_t* bg = image.pixels.data();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* px = &image.pixels[(size_t(y) * size_t(w) + size_t(x)) * 3];
      bool content = false;
      // One channel differing by more than 6 makes a pixel content: against 255, a value of 249 is
      // still background and 248 is not.
      for (int c = 0; c < 3; ++c) content |= std::abs(int(px[c]) - int(bg[c])) > 6;
      if (!content) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  // An image of one even colour has no content box and keeps its size.
  if (x1 < 0) return;
  // The margin stops at the image edge: with x0 = 3 and a margin of 4, the crop starts at 0.
  x0 = std::max(x0 - margin, 0), y0 = std::max(y0 - margin, 0);
  x1 = std::min(x1 + margin, w - 1), y1 = std::min(y1 + margin, h - 1);
  const int nw = x1 - x0 + 1, nh = y1 - y0 + 1;
  std::vector<uint8_t> out(size_t(nw) * size_t(nh) * 3);
  // Rows are copied one by one because the narrower image has a shorter row length.
  for (int y = 0; y < nh; ++y)
    std::copy_n(&image.pixels[(size_t(y + y0) * size_t(w) + size_t(x0)) * 3], size_t(nw) * 3,
                &out[size_t(y) * size_t(nw) * 3]);
  image.width = nw;
  image.height = nh;
  image.pixels = std::move(out);
}

bool write_capture_png(AppState& app, quorvane::RasterImage& image) {
  const bool crop = app.export_frame.sheet_export_image.crop;
  // The crop request holds for one capture; clearing it before the checks keeps a failed capture
  // from cropping the next one.
  app.export_frame.sheet_export_image.crop = false;
  if (image.width < 1 || image.height < 1 || image.pixels.empty()) return false;
  int format = crop ? app.export_frame.sheet_export_image.crop_format : app.settings.sheet_export_fmt;
  // Anything but JPEG (1) or TIFF (2) is written as PNG, including the vector values 3 to 5 that
  // the setting can hold.
  if (format != 1 && format != 2) format = 0;
  if (crop) {
    // The margin is 2 mm at the chosen dpi, 24 pixels at 300, and never less than 4 pixels.
    int m = int(std::lround(2.0 * app.settings.sheet_export_dpi / 25.4));
    if (m < 5) m = 4;
    crop_to_content(image, m);
  }
  quorvane::RasterOptions options;
  options.scale = 4;
  options.jpeg_quality = app.settings.sheet_export_jpegq;
  options.dpi = app.settings.sheet_export_dpi;
  return quorvane::save_raster_image_file(image, app.export_frame.sheet_export_path, format, options);
}

void cmd_export_sheet(AppState& app) {
  if (app.show_export_sheet) {
    // The request flag is cleared at once, so the popup is opened once per request and not again
    // on every frame.
    ImGui::OpenPopup("Export Sheet");
    app.show_export_sheet = false;
  }
  // Centred while it is open: an auto-sized popup only knows its size from its
  // second frame on.
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f),
                          ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal("Export Sheet", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  float W, H;
  page_size(app, W, H);
  ImGui::TextWrapped("The whole page, drawn by the editor itself -");
  ImGui::TextWrapped("structures, styled text, images and all.");
  ImGui::Separator();
  // The controls write straight into the settings, so a changed format, quality or dpi remains
  // after Cancel.
  int& fmt = app.settings.sheet_export_fmt;
  ImGui::TextUnformatted("Image (fixed resolution)");
  ImGui::RadioButton("PNG", &fmt, 0);
  ImGui::SameLine();
  ImGui::RadioButton("JPEG", &fmt, 1);
  ImGui::SameLine();
  ImGui::RadioButton("TIFF", &fmt, 2);
  if (fmt == 1) {
    ImGui::SetNextItemWidth(220);
    ImGui::SliderInt("JPEG quality", &app.settings.sheet_export_jpegq, 40, 100, "%d");
  }
  ImGui::Spacing();
  ImGui::TextUnformatted("Vector (scales to any size)");
  ImGui::RadioButton("PDF", &fmt, 3);
  ImGui::SameLine();
  ImGui::RadioButton("SVG", &fmt, 4);
  ImGui::SameLine();
  ImGui::RadioButton("EMF", &fmt, 5);
  ImGui::Spacing();
  // Taken once after the format buttons, so that BeginDisabled and EndDisabled below stay paired.
  const bool vector = fmt >= 3;
  if (vector) ImGui::BeginDisabled();
  ImGui::TextUnformatted("Resolution");
  int& dpi = app.settings.sheet_export_dpi;
  ImGui::RadioButton("Screen (96)", &dpi, 96);
  ImGui::SameLine();
  ImGui::RadioButton("Draft (150)", &dpi, 150);
  ImGui::SameLine();
  ImGui::RadioButton("Print (300)", &dpi, 300);
  ImGui::SameLine();
  ImGui::RadioButton("Fine (600)", &dpi, 600);
  ImGui::SetNextItemWidth(220);
  ImGui::SliderInt("dpi", &dpi, 72, 1200, "%d");
  if (vector) ImGui::EndDisabled();
  bool close = false;
  if (vector) {
    ImGui::Separator();
    ImGui::Text("Output: %.0f x %.0f mm, resolution-independent", double(W), double(H));
    ImGui::TextWrapped("Text stays real text (searchable, selectable).");
    if (fmt == 3) ImGui::TextWrapped("PDF fonts are the base 14 - a glyph outside WinAnsi prints as '?'.");
    ImGui::Separator();
    if (ImGui::Button("Export...", ImVec2(150, 0))) {
      const ExportType& t = kExportTypes[size_t(std::clamp(fmt, 3, 5))];
      run_guarded(app, [&] {
        const std::string path = ask_export_path(app, t, "Export sheet");
        if (path.empty()) return;
        // Stored before the export call, which is given no path of its own.
        app.export_frame.sheet_export_path = quorvane::with_extension(path, t.extension);
        std::string message;
        if (export_sheet_file(app, fmt, message))
          set_status(app, "saved sheet: " + app.export_frame.sheet_export_path + message, 5);
        else
          set_status(app, "sheet export failed: " + message, 6);
        // Reached after a failed export too; only a cancelled file dialog leaves the popup open.
        close = true;
      });
    }
  } else {
    float scale = 1, p = 1;
    sheet_export_scale(app, W, H, float(dpi), scale, p);
    // At 300 dpi p is about 11.81, so a 297 x 210 mm page gives 3508 x 2480 pixels, about 25 MB at
    // three bytes each.
    const long w = std::lround(p * W), h = std::lround(p * H);
    const double e = 25.4 * p;
    ImGui::Separator();
    ImGui::Text("Output: %ld x %ld px  (%.0f x %.0f mm)", w, h, double(W), double(H));
    ImGui::TextWrapped("%.0f dpi effective, ~%.0f MB uncompressed", e,
                       double(w) * double(h) * 3 / 1048576.0);
    // The slack of 1 dpi keeps rounding in the scale from showing the warning.
    if (e < dpi - 1)
      ImGui::TextColored(ImVec4(0.85f, 0.65f, 0.2f, 1),
                         "Capped: %d dpi exceeds what one render target can hold on this display.",
                         dpi);
    ImGui::Separator();
    if (ImGui::Button("Export...", ImVec2(150, 0))) {
      const ExportType& t = kExportTypes[size_t(std::clamp(fmt, 0, 2))];
      const std::string path = ask_export_path(app, t, "Export sheet image");
      if (!path.empty()) {
        begin_sheet_image_export(app, quorvane::with_extension(path, t.extension));
        close = true;
      }
    }
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(150, 0))) close = true;
  // Must come before EndPopup, as it closes the popup being drawn.
  if (close) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}
