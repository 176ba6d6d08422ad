// The commands' windows and popups that the canvas window draws every frame, in
// one call: the charge-mark handles first (they take the mouse before the current
// tool), then the canvas context menu and the orbital tool's popup, the Atom
// Properties dialog, the atom-number prompt, the R-group prompt, the Substituent
// Table, the Energy Diagram editor and the Align toolbox. Each draws nothing
// while it is closed.
#pragma once

#include "core/vec_pt.h"
#include "workspace/app_state.h"

struct CanvasCommandInput {
  quorvane::VecPt origin;  // the canvas's screen origin
  quorvane::VecPt mouse;   // screen pixels
  bool hovered = false;    // the canvas is hovered with the mouse inside it
  bool clicked = false;    // the left button went down this frame (no repeat)
  bool down = false;       // the left button is held
  bool double_clicked = false;
  bool shift = false;
};

// True when the charge-mark handles took this frame's mouse input: the current
// tool must not see it.
bool draw_canvas_command_windows(AppState& app, const CanvasCommandInput& input);
