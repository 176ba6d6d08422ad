// The keyboard commands of the canvas, run once per frame after the windows.
#pragma once

struct AppState;

// Not built yet: no key does anything beyond what Dear ImGui's windows handle.
void keyboard_commands(AppState& app);
