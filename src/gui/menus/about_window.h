// The About window.
#pragma once

struct AppState;

// Sets the process-wide request that opens the About window.
void request_about_window();
// Whether the About window is open (requested and not closed yet).
bool about_window_requested();
void draw_about_window(AppState& app);
