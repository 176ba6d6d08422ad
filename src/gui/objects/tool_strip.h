// The tool strip: the column (or bottom band) of tool buttons.
#pragma once

struct AppState;

// An empty window at the place the frame set; the buttons are not built yet.
void draw_tool_strip(AppState& app);
