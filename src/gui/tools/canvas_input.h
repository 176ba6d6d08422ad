// The canvas's mouse input, once per frame after the drawing area was submitted:
// view navigation first, then the in-place editor (a click outside commits it),
// then the charge-mark handles, and only then the current editor tool.
#pragma once

#include <imgui.h>

struct AppState;

void dispatch_canvas_input(AppState& app, ImVec2 origin, ImVec2 size);
