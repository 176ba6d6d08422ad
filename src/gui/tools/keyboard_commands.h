// The keyboard commands of the canvas, run once per frame after the windows.
#pragma once

struct AppState;

// So far the copy and paste bindings (paste aims at the mouse); the other keys do
// nothing beyond what Dear ImGui's windows handle.
void keyboard_commands(AppState& app);
