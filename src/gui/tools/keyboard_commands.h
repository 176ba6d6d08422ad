// The keyboard commands of the canvas, run once per frame after the windows: the
// twelve rebindable commands and the fixed drawing keys (tools, the atom or bond
// under the mouse, groups, rings, charges, nudging, rotating and walking atoms).
#pragma once

struct AppState;

void keyboard_commands(AppState& app);
