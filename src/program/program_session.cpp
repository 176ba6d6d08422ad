#include "program/program_session.h"

#include <imgui.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "app/close_prompt.h"
#include "app/dialogs.h"
#include "app/font_atlas.h"
#include "app/font_registry.h"
#include "app/textures.h"
#include "app/ui_scale.h"
#include "gui/canvas/sheet_layer.h"
#include "gui/menus/sheet_export.h"
#include "platform/files.h"
#include "platform/ui/gl_window.h"
#include "program/frame_loop.h"
#include "program/startup.h"
#include "workspace/state/app_state.h"
#include "workspace/files/open_by_type.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/state/status_line.h"
#include "platform/environment.h"


ProgramSession::ProgramSession() = default;
ProgramSession::~ProgramSession() { finish(); }

namespace {

// With QUORVANE_STARTUP_TRACE set, the steps of start-up and the first presented
// frame are printed with the monotonic clock's time in seconds, the clock a
// script starting the process reads too (bench/startup_process_bench.py); set to
// "exit", the process ends right after its first frame, for profilers; set to
// "frames", every frame is printed after start-up too (frame_trace).
void startup_trace(const char* step) {
  static const char* const mode = quorvane::platform::switch_value(quorvane::platform::Switch::startup_trace);
  if (!mode || !*mode) return;
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::fprintf(stderr, "[startup] %s %.6f\n", step, now);
  std::fflush(stderr);
  if (std::string_view(step) == "first_frame" && std::string_view(mode) == "exit") std::_Exit(0);
}

double monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One frame's times, with QUORVANE_STARTUP_TRACE=frames: its start, the end of
// its interface work (the draw lists made), its end, whether it was drawn and
// presented (a quiet frame showing what the window shows is not), and the
// vertices of its draw lists.
void frame_trace(double start, double built, bool drawn) {
  static const char* const mode = quorvane::platform::switch_value(quorvane::platform::Switch::startup_trace);
  if (!mode || std::string_view(mode) != "frames") return;
  const ImDrawData* d = ImGui::GetDrawData();
  std::fprintf(stderr, "[frame] %.6f %.6f %.6f %d %d\n", start, built, monotonic_seconds(), drawn ? 1 : 0,
               d ? d->TotalVtxCount : 0);
  std::fflush(stderr);
}

// The user interface's context with its fonts at one scale; the atlas is built
// here already, so that the first frame only uploads it.
ImGuiContext* make_ui_context(float scale, std::string& ini) {
  IMGUI_CHECKVERSION();
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx);
  ImGuiIO& io = ImGui::GetIO();
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  // The window layout goes with the user's settings, not into the current folder
  // (the string outlives the context: the library keeps its pointer).
  const std::string folder = quorvane::user_data_folder();
  ini = folder.empty() ? std::string() : folder + "/imgui.ini";
  if (!ini.empty()) quorvane::ensure_folder_path(folder);
  io.IniFilename = ini.empty() ? nullptr : ini.c_str();
  ImGui::GetStyle().ScaleAllSizes(scale);
  quorvane::build_font_atlas(scale);
  io.Fonts->Build();
  return ctx;
}

}  // namespace

bool ProgramSession::start(const std::vector<std::string>& args) {
  startup_trace("main");
  quorvane::set_command_line(args);
  std::string error;
  if (!quorvane::init_video(error)) {
    std::fprintf(stderr, "quorvane: %s\n", error.c_str());
    return false;
  }
  // Rasterising the font atlas takes about as long as making the window and its
  // graphics context, so the two run side by side. The atlas is made at the scale
  // of the display the window opens on; should the window's own scale differ,
  // it is made again.
  startup_trace("video");
  const float guessed_scale = std::max(1.0f, quorvane::display_dpi_scale(0));
  ImGuiContext* ctx = nullptr;
  std::thread fonts([&] { ctx = make_ui_context(guessed_scale, ui_ini_path_); });
  const bool window_ok = quorvane::open_main_window("Quorvane", 100, 100, 1280, 800, error);
  startup_trace("window");
  fonts.join();
  startup_trace("fonts");
  ImGui::SetCurrentContext(ctx);
  if (!window_ok) {
    std::fprintf(stderr, "quorvane: %s\n", error.c_str());
    ImGui::DestroyContext(ctx);
    quorvane::reset_font_registry();
    return false;
  }
  window_open_ = true;
  ui_scale = std::max(1.0f, quorvane::window_dpi_scale(quorvane::main_window_handle()));
  if (ui_scale != guessed_scale) {
    ImGui::DestroyContext(ctx);
    quorvane::reset_font_registry();
    make_ui_context(ui_scale, ui_ini_path_);
  }
  if (!quorvane::start_ui_backends()) {
    std::fprintf(stderr, "quorvane: the user interface could not start on this graphics context\n");
    ImGui::DestroyContext();
    quorvane::reset_font_registry();
    quorvane::close_main_window();
    window_open_ = false;
    return false;
  }
  ui_started_ = true;
  startup_trace("backends");

  app_ = std::make_unique<AppState>();
  app_->window = quorvane::main_window_handle();
  app_start(*app_);
  startup_trace("app_start");
  return true;
}

bool ProgramSession::run_frame() {
  if (!app_) return false;
  AppState& app = *app_;

  quorvane::WindowEvents events;
  quorvane::poll_window_events(events);
  const double frame_start = monotonic_seconds();
  quiet_frames_ = events.count > 0 ? 0 : quiet_frames_ + 1;
  for (std::string& f : events.dropped_files) dropped_files_.push_back(std::move(f));
  // The loop runs only with the editor started: a close request asks it.
  if (events.close_requested && confirm_close(app)) {
    finish();
    return false;
  }

  const bool offscreen = begin_frame(app);
  quorvane::ui_backends_new_frame();
  if (offscreen) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize.x = std::ceil(io.DisplaySize.x * app.export_frame.sheet_export_render_scale);
    io.DisplaySize.y = std::ceil(io.DisplaySize.y * app.export_frame.sheet_export_render_scale);
  }
  ImGui::NewFrame();
  quorvane::apply_event_clicks();
  run_frame_work(app, [&] {
    if (!dropped_files_.empty()) {
      std::vector<std::string> files;
      files.swap(dropped_files_);
      remember_file_dialog_folder(files.back());
      open_files_by_type(app, files);
    }
    draw_frame(app);
  });
  ImGui::Render();
  const double frame_built = monotonic_seconds();
  bool drawn_frame = false;
  if (!offscreen) {
    // A quiet frame that would draw what the window already shows is not drawn
    // again: with a software renderer the drawing is nearly all of an idle
    // frame's work. A capture always draws (it reads the frame back).
    const bool quiet = quiet_frames_ >= 2 && app.export_frame.capture_request.countdown == 0;
    // The canvas's kept picture may be made again under the same draw lists.
    const uint64_t drawn =
        quiet ? quorvane::draw_data_hash() ^ uint64_t(app.settings.ui_dark) ^ (sheet_layer_generation() << 1) : 0;
    if (!quiet || drawn != presented_hash_) {
      if (app.settings.ui_dark)
        quorvane::render_to_window(0.045f, 0.06f, 0.085f, 1.0f);
      else
        quorvane::render_to_window(0.94f, 0.94f, 0.94f, 1.0f);
      finish_dev_shot(app);
      quorvane::present_window();
      presented_hash_ = drawn;
      drawn_frame = true;
    }
    if (!presented_) startup_trace("first_frame");
    presented_ = true;
  } else {
    offscreen_frame();
  }
  frame_trace(frame_start, frame_built, drawn_frame);
  return true;
}

void ProgramSession::wait_while_idle() {
  // The user interface settles its layout in the frames after an input.
  if (!app_ || quiet_frames_ < 3) return;
  const double wait = idle_wait_seconds(*app_, ImGui::GetTime());
  if (wait > 0) quorvane::wait_for_window_event(wait);
}

void ProgramSession::offscreen_frame() {
  AppState& app = *app_;
  const ImDrawData* d = ImGui::GetDrawData();
  const int w = d ? int(std::ceil(d->DisplaySize.x)) : 0;
  const int h = d ? int(std::ceil(d->DisplaySize.y)) : 0;
  std::string error = "out of video memory";
  bool ok = false;
  quorvane::OffscreenTarget target;
  if (w > 0 && h > 0 && quorvane::create_offscreen_target(w, h, target)) {
    quorvane::render_to_offscreen(target, 1, 1, 1, 1);
    const CaptureRequest& r = app.export_frame.capture_request;
    quorvane::RasterImage image;
    if (!quorvane::read_back_offscreen_region(target, r.x, r.y, r.w, r.h, image.width, image.height,
                                              image.pixels)) {
      error = "the offscreen frame could not be read back";
    } else if (write_capture_png(app, image)) {
      ok = true;
      set_status(app,
                 "saved " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                     " px sheet: " + app.export_frame.sheet_export_path,
                 5);
    } else {
      error = "could not write the file";
    }
  }
  quorvane::destroy_offscreen_target(target);
  if (!ok) set_status(app, "sheet export failed: " + error + " - try a lower resolution", 7);
  app.export_frame.sheet_export_offscreen = false;
  app.export_frame.sheet_export_render_scale = 1.0f;
  // The offscreen frame wrote the export itself: the window capture armed for the
  // same path must not overwrite it with a window-sized picture next frame.
  app.export_frame.capture_request.countdown = 0;
}

void ProgramSession::finish() {
  if (app_) {
    app_shutdown(*app_);
    wait_for_background_work();
  }
  if (ui_started_) {
    release_dialog_context();
    quorvane::reset_texture_caches();
    release_sheet_layer();
    quorvane::reset_font_registry();
    quorvane::stop_ui_backends();
    ImGui::DestroyContext();
    ui_started_ = false;
  }
  if (window_open_) {
    quorvane::close_main_window();
    window_open_ = false;
  }
  app_.reset();
}

int quorvane_main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  ProgramSession session;
  if (!session.start(args)) return 1;
  while (session.run_frame()) session.wait_while_idle();
  return 0;
}
