// The program entry: the window, its graphics context and the user interface,
// the one AppState, start-up, the frame loop (events, frame, render, present or
// offscreen export) and shut-down.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AppState;

// One run of the program, split so that the start-up benchmark can time the way
// to the first presented frame.
class ProgramSession {
 public:
  ProgramSession();
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // Window, graphics context, user interface, AppState and app_start; false when
  // the window or its graphics context cannot be made (the program exits with 1).
  bool start(const std::vector<std::string>& args);
  // One loop turn; false once the window was closed.
  bool run_frame();
  // Between loop turns: sleeps until input comes when the editor is idle (a few
  // frames after the last input, with nothing moving; idle_wait_seconds).
  void wait_while_idle();
  // app_shutdown and the teardown, in order. Safe to call more than once.
  void finish();
  AppState* app() const { return app_.get(); }
  // Loop turns in a row that took no window event: the window has taken what was sent.
  int quiet_frames() const { return quiet_frames_; }

 private:
  void offscreen_frame();

  std::unique_ptr<AppState> app_;
  bool ui_started_ = false;
  bool window_open_ = false;
  bool presented_ = false;
  std::vector<std::string> dropped_files_;
  int quiet_frames_ = 0;  // frames in a row that took no window event
  uint64_t presented_hash_ = 0;  // draw_data_hash of the quiet frame last shown, else 0
  std::string ui_ini_path_;      // the user interface's window layout file, "" for none
};

// main(): returns 0 after a normal quit, 1 when the graphics context cannot be made.
int quorvane_main(int argc, char** argv);
