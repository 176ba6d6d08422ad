// The "Align" toolbox: a small floating window whose buttons line up, spread out
// and restack the selected molecules and sheet objects through the arrangement
// commands. Drawn while the "align_palette" setting is on.
#pragma once

struct AppState;

void draw_align_toolbox(AppState& app);
