// The status line, the user-interface themes and two small drawing helpers.
#pragma once

#include <string>

#include "app/app_state.h"

struct ImDrawList;

// Shows text for the given seconds on the user interface's clock; returns the expiry.
double set_status(AppState& app, const std::string& text, double seconds);

namespace quorvane {

// Resets Dear ImGui's colours to its dark or light preset and applies the
// program's sizes and colours at the user-interface scale.
void apply_ui_theme(bool dark);
// Per channel: int(b * t + a * (1 - t) + 0.5); colours 0xRRGGBB.
int blend_rgb(int a, int b, float t);
// A ten-point star, first point straight up; inner radius 0.42 of the outer.
void draw_star(ImDrawList* draw_list, float cx, float cy, float radius, unsigned int colour);

}  // namespace quorvane
