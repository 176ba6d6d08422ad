// The canvas window: the drawing area of the active sheet between the tool strip
// and the inspector.
#pragma once

struct AppState;

// Records the drawing area's origin and size and shows the status line; the
// sheet itself is not painted yet.
void draw_canvas_window(AppState& app);
