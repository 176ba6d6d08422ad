// Dragging a handle of the selection box: box handles scale the selection about
// the opposite side or corner, the stroke knob sets the stroke of symbols, a side
// handle of a single text sets its wrap width, and the handles of a single shape
// resize it on its own box, rotate, tilt, move line ends, open arcs, round corners
// and bulge. The pointer tools call begin_handle_drag on a press that handle_at
// answered, drag_handle every frame the button stays down and end_object_drag on
// the release (the keyboard handler on Escape). Each frame starts again from the
// state recorded at the press, so the result depends only on the current pointer;
// the first drag frame records the one undo step of the drag.
#pragma once

#include "core/document_records.h"

struct AppState;

// Records the start state and sets AppState::object_handle_drag to the code; false
// (and the active handle 0) when the selection gives nothing to drag.
bool begin_handle_drag(AppState& app, int code);
// The pointer's sheet point in mm.
void drag_handle(AppState& app, float x_mm, float y_mm);
void end_object_drag(AppState& app);

// The snapshot of a single graphic reshaped by one of its own handles (codes from
// 512) with the pointer at (x, y) mm; the start pointer is the first drag frame's.
// No side effects.
quorvane::PlacedGraphic reshape_graphic(const quorvane::PlacedGraphic& snapshot, int code, float x,
                                        float y, bool shift, float start_x, float start_y,
                                        float zoom);
