/*
 * Maps sheet millimetres to the screen by the canvas origin, pan and zoom, and measures distances
 * between screen points.
 */
#include "gui/canvas/sheet_view.h"

#include <cmath>

#include "workspace/state/app_state.h"

ImVec2 sheet_to_screen(const AppState& app, ImVec2 origin, float x, float y) {
  return ImVec2(origin.x + app.view.view_pan.x + app.view.view_zoom * x, origin.y + app.view.view_pan.y + app.view.view_zoom * y);
}

float screen_distance(ImVec2 a, ImVec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
