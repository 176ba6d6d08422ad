// The user-interface themes and two small drawing helpers.
#pragma once

struct ImDrawList;

namespace quorvane {

// Resets Dear ImGui's colours to its dark or light preset and applies the
// program's sizes and colours at the user-interface scale; nothing without a
// user-interface context.
void apply_ui_theme(bool dark);
// Per channel: int(b * t + a * (1 - t) + 0.5); colours 0xRRGGBB.
int blend_rgb(int a, int b, float t);
// A ten-point star, first point straight up; inner radius 0.42 of the outer.
void draw_star(ImDrawList* draw_list, float cx, float cy, float radius, unsigned int colour);

}  // namespace quorvane
