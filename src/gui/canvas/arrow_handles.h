// A placed arrow on the canvas: its sampled path and box on the screen, the screen
// points of its edit handles and which handle lies under the mouse.
#pragma once

#include <imgui.h>

#include <vector>

#include "core/document_records.h"

struct AppState;

// Handle codes of arrow_handle_at: 0 none, 1 start, 2 end, 4 width, 5 bend, 6 rotation,
// 10 + i node i, 100 + i tail point i; 3 stands for the whole arrow in a drag.
enum ArrowHandle : int {
  ARROW_HANDLE_NONE = 0,
  ARROW_HANDLE_START = 1,
  ARROW_HANDLE_END = 2,
  ARROW_HANDLE_BODY = 3,
  ARROW_HANDLE_WIDTH = 4,
  ARROW_HANDLE_BEND = 5,
  ARROW_HANDLE_ROTATE = 6,
  ARROW_HANDLE_NODE = 10,
  ARROW_HANDLE_TAIL = 100,
};

std::vector<ImVec2> arrow_screen_polyline(const AppState& app, ImVec2 origin, const quorvane::PlacedArrow& arrow);
// The box of the path and the tail points on the screen; false without a path.
bool arrow_screen_bounds(const AppState& app, ImVec2 origin, const quorvane::PlacedArrow& arrow, ImVec2& min,
                         ImVec2& max);
// The start, end, middle (bend) and side (width) handles on the screen.
void arrow_handle_points(const AppState& app, ImVec2 origin, const quorvane::PlacedArrow& arrow, ImVec2& start,
                         ImVec2& end, ImVec2& middle, ImVec2& side);
// 26 px above the middle of the top edge of the arrow's box, else its start point.
ImVec2 arrow_rotation_handle(const AppState& app, ImVec2 origin, const quorvane::PlacedArrow& arrow);
// The handle under the canvas-local point (mouse_x, mouse_y); tails first, then
// nodes, the ends, the bend, the width and the rotation knob.
int arrow_handle_at(const AppState& app, ImVec2 origin, const quorvane::PlacedArrow& arrow, float mouse_x,
                    float mouse_y);
