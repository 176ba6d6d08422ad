// The handles that move and resize the charge glyph of an atom on the canvas,
// run every frame before the current tool: a press on a mark moves it, a press
// on its lower-right corner resizes it, a double click puts it back.
#pragma once

#include "core/vec_pt.h"

struct AppState;

// The mouse in screen pixels, whether the canvas is hovered, the left button's
// states and Shift; true when the handles took the input.
bool drag_charge_mark(AppState& app, quorvane::VecPt mouse, bool hovered, bool clicked, bool down,
                      bool double_clicked, bool shift);
