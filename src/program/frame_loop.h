// One frame of the program: the frame start (sheet-image export and font loading),
// every subsystem's per-frame step and window in their fixed order, the window
// capture after rendering, and the saves at shut-down.
#pragma once

#include <functional>

#include "core/raster_image.h"

struct AppState;

// Advances the export state machine and loads requested fonts; true when this
// frame renders offscreen.
bool begin_frame(AppState& app);
// Runs a frame's work (opening dropped files, draw_frame). An allocation that
// fails there ends the work, not the program: the windows it left open are closed
// and the status line says the action was stopped; false then.
bool run_frame_work(AppState& app, const std::function<void()>& work);
// draw_frame_ui, then the "-dev-shot" arming.
void draw_frame(AppState& app);
void draw_frame_ui(AppState& app);
// After rendering, before presenting: counts a window capture down and takes it.
void finish_dev_shot(AppState& app);
// After the loop: writes an embedded drawing back, closes the recovery store and
// saves the settings.
void app_shutdown(AppState& app);

// Reads a region of the rendered window into RGB rows (clipped; false when empty).
bool capture_back_buffer_region(int x, int y, int w, int h, quorvane::RasterImage& image);

// For tests: how a capture that ends the process exits (std::_Exit by default: no
// shut-down saves, no static destructors while the pipe thread may still run).
void set_capture_exit(std::function<void(int code)> exit_fn);
// How long the loop may sleep, waiting for input, after a frame drawn at `now`
// (the user interface's clock): 0 while something moves or waits for the next
// frame (the splash, a glide, an export or capture, a drag, a font load); else
// until the status message goes, at most 0.25 s while text is typed (the caret
// blinks), 0.1 s while a layout runs off the frame, and 1 s otherwise, the
// interval at which the timed chores (autosaves, the template loader, requests
// waiting for the editor) are looked at.
double idle_wait_seconds(const AppState& app, double now);
// For tests: forgets the splash's start time and dismissal.
void reset_splash();
