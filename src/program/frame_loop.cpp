/*
 * Carries one frame from its start to the capture of its picture, and the program from its last
 * frame to its saves. begin_frame runs before the interface's new frame, draw_frame inside
 * run_frame_work, finish_dev_shot between rendering and presenting, and idle_wait_seconds between
 * frames. They work together through app.export_frame: a sheet export swaps in its own view and
 * selection at a frame's start and draw_frame_ui puts the user's back, while a window capture is a
 * countdown armed in one frame and taken in a later one. The splash keeps its own small state,
 * which the idle wait reads too.
 */
#include "program/frame_loop.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "app/embedded_drawing.h"
#include "app/font_atlas.h"
#include "app/preferences_window.h"
#include "app/recovery_dialog.h"
#include "app/settings.h"
#include "app/textures.h"
#include "app/ui_scale.h"
#include "bridge/live_bridge.h"
#include "core/steady_clock.h"
#include "export/raster_files.h"
#include "workspace/sheets/structure_upkeep.h"
#include "gui/canvas/input_events.h"
#include "gui/canvas_window.h"
#include "gui/clipboard/clipboard_commands.h"
#include "gui/commands/main_menu.h"
#include "gui/inspector.h"
#include "gui/menus/about_window.h"
#include "gui/menus/package_commands.h"
#include "gui/objects/template_browser.h"
#include "gui/objects/template_loader.h"
#include "gui/objects/tool_icons.h"
#include "gui/tools/keyboard_commands.h"
#include "gui/tools/tool_strip.h"
#include "platform/ui/gl_window.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/sheets/active_sheet_merge.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/background_save.h"
#include "workspace/commands/editor_stubs.h"
#include "workspace/sheets/number_fields.h"
#include "workspace/sheets/recovery.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

namespace {

// A negative start means that the splash has not been shown yet; otherwise it is a time on ImGui's
// clock.
struct Splash {
  double start = -1;
  bool dismissed = false;
};
Splash& splash() {
  static Splash s;
  return s;
}

// Returned by reference so that set_capture_exit can replace the function that finish_dev_shot
// calls.
std::function<void(int)>& capture_exit() {
  static std::function<void(int)> fn = [](int code) { std::_Exit(code); };
  return fn;
}

// Eases 0..1 to 0..1 with a flat start and end (0.5 stays 0.5). The input must already lie in that
// range; draw_splash limits it first.
float smoothstep(float v) { return v * v * (3 - 2 * v); }

// A strip 7 px wide along the inner right edge of the tool strip, from below the menu bar (M) to
// the bottom of the display (H). C is the tool strip's width.
void draw_splitter(AppState& app, float C, float M, float H) {
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBackground |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                                 ImGuiWindowFlags_NoScrollWithMouse;
  ImGui::SetNextWindowPos(ImVec2(C - 7, M));
  ImGui::SetNextWindowSize(ImVec2(7, H - M));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  // ImGui's usual minimum window size is larger than 7 px and would widen the strip over the
  // panes' controls.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
  if (ImGui::Begin("##toolstrip_split", nullptr, flags)) {
    const bool popup_open =
        ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    // With a popup or an inline edit open the strip is not raised, as it would come to stand in
    // front of them.
    if (!app.inplace.inline_edit_active && !popup_open) {
      // In front of the panes it divides, but behind the floating windows (the
      // Energy Diagram editor, the palettes) that stand over it: its line and its
      // hover would otherwise run through their fields.
      ImGuiWindow* self = ImGui::GetCurrentWindow();
      ImGui::BringWindowToDisplayFront(self);
      const ImRect line(ImVec2(C - 7, M), ImVec2(C, H));
      // Collected first and raised afterwards, because raising a window reorders the very list
      // this loop walks. Raising them in list order keeps their order among themselves.
      std::vector<ImGuiWindow*> over;
      for (ImGuiWindow* w : GImGui->Windows)
        if (w != self && w->WasActive && !(w->Flags & (ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_NoMove)) &&
            w->Rect().Overlaps(line))
          over.push_back(w);
      for (ImGuiWindow* w : over) ImGui::BringWindowToDisplayFront(w);
    }
    const ImVec2 pos = ImGui::GetWindowPos();
    // ImGui does not accept a button of zero size, which a display no taller than the menu bar
    // would give.
    ImGui::InvisibleButton("##splitbtn", ImVec2(7, std::max(1.0f, H - M)));
    const bool hovered = ImGui::IsItemHovered(), held = ImGui::IsItemActive();
    if (hovered || held) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    if (hovered) quorvane::imgui_compat::set_item_tooltip("Drag to resize the toolbar");
    if (held) {
      const float s = app.settings.toolbar_icon_scale;
      const float F = app.settings.toolstrip_width + ImGui::GetIO().MouseDelta.x;
      // A width set by hand ends the automatic fit; otherwise draw_frame_ui would compute the
      // width anew in the next frame and undo the drag.
      app.toolstrip_fits_columns = false;
      // Keeps the width within 56 to 320 px times the icon scale: at scale 1, a width of 60
      // dragged 10 px to the left gives 56, not 50.
      app.settings.toolstrip_width = (F > 0 && F >= 56 * s) ? std::min(320 * s, F) : 56 * s;
    }
    const ImU32 colour =
        (hovered || held)
            ? ImGui::GetColorU32(ImVec4(0.25f, 0.47f, 0.78f, 0.9f))
            : ImGui::GetColorU32(app.settings.ui_dark ? ImVec4(1, 1, 1, 0.14f) : ImVec4(0, 0, 0, 0.14f));
    ImGui::GetWindowDrawList()->AddLine(ImVec2(pos.x + 5, pos.y + 6),
                                        ImVec2(pos.x + 5, pos.y + (H - M) - 6), colour,
                                        (hovered || held) ? 2.5f : 1.5f);
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
}

void draw_splash(AppState& app) {
  const quorvane::TextureRef* logo = quorvane::icon_texture("logo");
  if (!logo || logo->width <= 0 || logo->height <= 0) return;
  Splash& sp = splash();
  const double now = ImGui::GetTime();
  // The clock starts with the first frame that has the logo's texture, so time spent before that
  // does not shorten the splash.
  if (sp.start < 0) sp.start = now;
  const float t = float(now - sp.start);
  using quorvane::imgui_compat::key_code_pressed;
  if (ImGui::IsMouseClicked(0) || ImGui::IsMouseClicked(1) || ImGui::IsMouseClicked(2) ||
      key_code_pressed(526) || key_code_pressed(525) || key_code_pressed(524))
    sp.dismissed = true;
  // During a capture the splash is left out of the picture, but its time runs on.
  if (t >= 1.3f || sp.dismissed || app.export_frame.capture_in_progress) return;
  // Fades in over the first 0.18 s and out over the last 0.45 s of 1.3 s: at 0.09 s c is 0.5, at
  // 0.5 s both factors are 1, and at 1.075 s d is 0.5.
  const float c = smoothstep(std::min(t / 0.18f, 1.0f));
  const float d = smoothstep(std::min((1.3f - t) / 0.45f, 1.0f));
  const float a = c * d;
  const ImVec2 vp = ImGui::GetIO().DisplaySize;
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  dl->AddRectFilled(ImVec2(0, 0), vp, ImGui::GetColorU32(ImVec4(0.07f, 0.08f, 0.1f, 0.3f * a)));
  // Grows from 92 % to full size during the fade-in, fast at first: c = 0.5 already gives 0.98.
  const float grow = 0.92f + 0.08f * (1 - (1 - c) * (1 - c));
  // The logo is never enlarged, and takes at most 40 % of the width and half the height: 1000 x
  // 1000 px in a 1280 x 800 window gives the smaller of 0.512 and 0.4, so 0.4.
  const float scale =
      std::min({1.0f, 0.4f * vp.x / float(logo->width), 0.5f * vp.y / float(logo->height)}) * grow;
  const ImVec2 size(float(logo->width) * scale, float(logo->height) * scale);
  const ImVec2 p0((vp.x - size.x) * 0.5f, (vp.y - size.y) * 0.5f);
  dl->AddImage(logo->view, p0, ImVec2(p0.x + size.x, p0.y + size.y), ImVec2(0, 0), ImVec2(1, 1),
               ImGui::GetColorU32(ImVec4(1, 1, 1, a)));
}

}  // namespace

double idle_wait_seconds(const AppState& app, double now) {
  const Splash& sp = splash();
  if (!sp.dismissed && (sp.start < 0 || now - sp.start < 1.3)) return 0;
  if (app.export_frame.sheet_export_state != kSheetExportIdle || app.export_frame.capture_request.countdown > 0 ||
      app.export_frame.exit_after_capture ||
      !app.glide.atoms.empty() || !app.object_glides.empty() || app.gesture_in_progress() ||
      quorvane::font_rebuild_requested)
    return 0;
  // From here on each condition only shortens the wait, so the nearest deadline wins: a status
  // message with 0.4 s left gives 0.4, or 0.25 while text is typed.
  double wait = ImGui::GetIO().WantTextInput ? 0.25 : 1.0;
  // A layout off the frame is looked at often, so that its result shows at once.
  if (background_layout_running(app) || background_saves_pending(app)) wait = 0.1;
  if (!app.export_frame.dev_shot_path.empty())
    wait = std::min(wait, app.export_frame.dev_shot_start < 0 ? 0.0 : 3.0 - (now - app.export_frame.dev_shot_start));
  if (app.status_until > now) wait = std::min(wait, app.status_until - now);
  // A dev shot whose three seconds have passed makes the difference negative; that means no wait.
  return std::max(wait, 0.0);
}

void set_capture_exit(std::function<void(int)> exit_fn) { capture_exit() = std::move(exit_fn); }
void reset_splash() { splash() = Splash{}; }

// Must run before the interface's new frame: the fonts may be replaced here, and the view set here
// is the one the frame draws with.
bool begin_frame(AppState& app) {
  bool offscreen;
  if (app.export_frame.sheet_export_state == kSheetExportRequested) {
    // The user's selection and view are set aside, so that the export shows the sheet from its
    // origin at the export's zoom and without selection marks. draw_frame_ui restores them.
    app.export_frame.sheet_export_saved_selection = app.selection;
    app.export_frame.sheet_export_saved_zoom = app.view.view_zoom;
    app.export_frame.sheet_export_saved_pan = app.view.view_pan;
    app.selection.clear();
    app.view.view_zoom = app.export_frame.sheet_export_zoom;
    app.view.view_pan = quorvane::VecPt{0, 0};
    app.export_frame.sheet_export_state = kSheetExportFrame;
    offscreen = app.export_frame.sheet_export_offscreen;
  } else {
    offscreen = app.export_frame.sheet_export_state == kSheetExportFrame && app.export_frame.sheet_export_offscreen;
  }
  if (quorvane::font_rebuild_requested) {
    if (quorvane::load_requested_fonts(ui_scale)) quorvane::invalidate_ui_device_objects();
    // Cleared even when no fonts were loaded, so that a failed load is not repeated in every frame
    // and does not keep idle_wait_seconds at 0.
    quorvane::font_rebuild_requested = false;
  }
  return offscreen;
}

// Only a failed allocation is caught; other exceptions pass through. What the work changed before
// it failed is not rolled back here.
bool run_frame_work(AppState& app, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
    // The windows and stacks the work left open are closed, so that the frame
    // renders and the next one starts clean.
    ImGui::ErrorCheckEndFrameRecover(nullptr);
    set_status(app,
               "ERROR: out of memory: the last action was stopped (a structure or file too "
               "large for the memory left)",
               8);
    return false;
  }
}

void draw_frame(AppState& app) {
  draw_frame_ui(app);
  if (app.export_frame.dev_shot_path.empty()) return;
  const double now = ImGui::GetTime();
  if (app.export_frame.dev_shot_start < 0) app.export_frame.dev_shot_start = now;
  if (now - app.export_frame.dev_shot_start > 3.0) {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // The countdown of 2 skips this frame: finish_dev_shot lowers it to 1 after this rendering,
    // the next frame sees 1 and draws as a capture, without the splash, and is then read back as
    // the count reaches 0.
    app.export_frame.capture_request =
        CaptureRequest{2, false, 0, 0, int(size.x), int(size.y), app.export_frame.dev_shot_path};
    app.export_frame.exit_after_capture = true;
    // An empty path keeps the shot from being armed again in the next frame.
    app.export_frame.dev_shot_path.clear();
  }
}

void draw_frame_ui(AppState& app) {
  app.frame_count = ImGui::GetFrameCount();
  app.frame_time = ImGui::GetTime();
  app.frame_clock = quorvane::steady_seconds();
  app.export_frame.capture_in_progress =
      app.export_frame.sheet_export_state == kSheetExportFrame || app.export_frame.capture_request.countdown == 1;
  // The export's picture is done: the user's selection and view return before any step below works
  // with them.
  if (app.export_frame.sheet_export_state == kSheetExportDrawn) {
    app.selection = app.export_frame.sheet_export_saved_selection;
    app.view.view_zoom = app.export_frame.sheet_export_saved_zoom;
    app.view.view_pan = app.export_frame.sheet_export_saved_pan;
    app.export_frame.sheet_export_state = kSheetExportIdle;
  }
  merge_active_sheet_fragments(app);
  canonicalize_editor_graph(app);
  pump_live_requests(app);
  pump_background_layout(app);
  pump_background_saves(app);
  refresh_number_fields(app);
  autosave_settings(app);
  recovery_autosave(app);
  // A frame in which a button went down or up or a key was pressed is an act of
  // the user: whatever its menus, windows and canvas change is one undo step.
  std::optional<UndoStep> act;
  // The step stays open until this function returns, so it spans everything from the menu to the
  // keyboard commands. The background and autosave steps above run before it opens.
  if (button_went_down_or_up() || key_went_down()) act.emplace(app);
  draw_main_menu(app);
  draw_recovery_dialog(app);

  // The menu bar (M) is on top, the inspector (P) below the canvas, and the tool strip either at
  // the left (C) or at the bottom (B), the other being 0. With 1280 x 800, M = 20, C = 100 and P =
  // 200 the canvas gets 1180 x 580.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float W = display.x, H = display.y;
  const float M = ImGui::GetFrameHeight();
  const float P = app.show_inspector ? 200.0f : 0.0f;
  float C, B;
  if (!app.toolstrip_horizontal) {
    if (app.toolstrip_fits_columns) {
      // Wide enough for every column of buttons (48 px each at the icon scale).
      const float s = quorvane::effective_icon_scale(app.settings.toolbar_icon_scale);
      // Two columns at scale 1 with a padding of 8 px give 16 + 96 = 112 px.
      const float fit = 2 * ImGui::GetStyle().WindowPadding.x + float(app.toolstrip_columns) * 48 * s;
      app.settings.toolstrip_width = std::clamp(fit, 56 * s, 320 * s);
    }
    C = app.settings.toolstrip_width;
    B = 0;
  } else {
    C = 0;
    float s = app.settings.toolbar_icon_scale;
    // A scale that is zero or negative counts as 1. At scale 1 with 8 px of padding, two rows give
    // 16 + 80 = 96 px.
    s = s > 0 ? std::clamp(s, 0.75f, 2.0f) : 1.0f;
    B = 2 * ImGui::GetStyle().WindowPadding.y + float(std::max(app.toolstrip_rows, 1)) * 40 * s;
  }
  if (!app.toolstrip_horizontal) {
    ImGui::SetNextWindowPos(ImVec2(0, M));
    ImGui::SetNextWindowSize(ImVec2(C, H - M));
  } else {
    ImGui::SetNextWindowPos(ImVec2(0, H - B));
    ImGui::SetNextWindowSize(ImVec2(W, B));
  }
  draw_tool_strip(app);
  ImGui::SetNextWindowPos(ImVec2(C, M));
  ImGui::SetNextWindowSize(ImVec2(W - C, H - M - P - B));
  draw_canvas_window(app);
  if (app.show_inspector) {
    // The sum comes to H - P - B, so the inspector ends exactly where a horizontal tool strip
    // begins.
    ImGui::SetNextWindowPos(ImVec2(C, M + H - M - P - B));
    ImGui::SetNextWindowSize(ImVec2(W - C, 200));
    draw_inspector(app);
  }
  // The loader thread starts once the first frame is on the screen: under a
  // software renderer the first frame's drawing runs on every core.
  if (app.frame_count > 1) poll_template_loader(app);
  draw_templates_window(app);
  // Drawn after the panes, since C is the width they were laid out with; a drag therefore moves
  // them in the next frame.
  if (!app.toolstrip_horizontal) draw_splitter(app, C, M, H);
  draw_preferences_window(app);
  draw_about_window(app);
  keyboard_commands(app);
  draw_splash(app);
}

bool capture_back_buffer_region(int x, int y, int w, int h, quorvane::RasterImage& image) {
  // Emptied first, so that a failed read does not leave an earlier picture in the caller's image.
  image = quorvane::RasterImage{};
  return quorvane::read_window_region(x, y, w, h, image.width, image.height, image.pixels);
}

// Has to run before presenting, because the back buffer's content is undefined after the swap. A
// countdown of 0 means that no capture is armed.
void finish_dev_shot(AppState& app) {
  CaptureRequest& req = app.export_frame.capture_request;
  if (req.countdown <= 0) return;
  const int before = req.countdown--;
  if (before != 1) return;
  quorvane::RasterImage image;
  bool ok = capture_back_buffer_region(req.x, req.y, req.w, req.h, image);
  // The size comes from the image, not the request, because a region reaching past the window is
  // clipped. A row is 3 bytes per pixel, so 100 px make 300 bytes.
  if (ok)
    ok = quorvane::encode_png_rgb_stored(req.path, image.pixels.data(), image.width, image.height,
                                    image.width * 3);
  std::string report;
  if (req.to_message) {
    app.export_frame.capture_message = ok ? "saved: " + req.path : "ERROR: PNG capture failed for " + req.path;
    report = app.export_frame.capture_message;
  } else {
    report = ok ? "saved PNG: " + req.path : "PNG capture failed: " + req.path;
    set_status(app, report, 4);
  }
  if (!app.export_frame.exit_after_capture) return;
  // This exit does not pass through app_shutdown, so the program's own recovery entry is removed
  // here; it would otherwise be left behind.
  if (app.recovery) app.recovery->remove_own_entry();
  // The process ends here, so the report also goes to standard error.
  std::fprintf(stderr, "%s\n", report.c_str());
  std::fflush(stderr);
  capture_exit()(ok ? 0 : 1);
}

// ProgramSession::finish calls this while the window and the interface still exist, and tears them
// down only afterwards. The saves come first because they need the document and settings in app.
void app_shutdown(AppState& app) {
  // A save still being written ends first, with its report and clean state.
  finish_background_saves(app);
  // A template load still running would outlive the program's data at exit.
  reset_template_loader();
  // Only an edited drawing goes back, and never over a file that is not a document.
  if (embedded_drawing_needs_write_back(app)) save_embedded_drawing(app, true);
  recovery_at_shutdown(app);
  save_settings(app);
  join_conformer_worker(app);
  finish_clipboard_commands();
}
