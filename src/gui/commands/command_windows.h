// The commands' windows and popups that the canvas window draws every frame, in
// one call: the canvas context menu and the orbital tool's popup, the Atom
// Properties dialog, the atom-number prompt, the R-group prompt, the Substituent
// Table, the Energy Diagram editor and the Align toolbox. Each draws nothing while
// it is closed. (The charge-mark handles take the mouse in the canvas input
// dispatch, before the current tool.)
#pragma once

#include "core/vec_pt.h"

struct AppState;

// `origin` is the canvas's screen origin (the R-group prompt opens beside its atom).
void draw_canvas_command_windows(AppState& app, quorvane::VecPt origin);
