// The view of the active sheet on the canvas: sheet millimetres to screen points.
// Below both the sheet's geometry and the text display, which place by it.
#pragma once

#include <imgui.h>

struct AppState;

// origin + scroll + zoom * (x, y); no clamping.
ImVec2 sheet_to_screen(const AppState& app, ImVec2 origin, float x_mm, float y_mm);
// Distance of two screen points in pixels.
float screen_distance(ImVec2 a, ImVec2 b);
