// The main menu bar.
#pragma once

struct AppState;

// Only the Settings menu so far: Preferences and the dark theme.
void draw_main_menu(AppState& app);
