// The program entry: the window, its graphics context and the user interface,
// the one AppState, start-up, the frame loop (events, frame, render, present or
// offscreen export) and shut-down.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct AppState;

// The live AppState while the loop runs (null during start-up and shut-down), so
// a close request then closes without asking.
extern AppState* current_app;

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
  // app_shutdown and the teardown, in order. Safe to call more than once.
  void finish();
  AppState* app() const { return app_.get(); }

 private:
  void offscreen_frame();

  std::unique_ptr<AppState> app_;
  bool ui_started_ = false;
  bool window_open_ = false;
  bool presented_ = false;
  std::vector<std::string> dropped_files_;
};

// main(): returns 0 after a normal quit, 1 when the graphics context cannot be made.
int quorvane_main(int argc, char** argv);
