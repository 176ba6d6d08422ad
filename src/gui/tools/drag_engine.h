// Where dragged things land: a dragged selection or object lines up with the other
// molecules, arrows and objects of the sheet (with auto_align on), a dragged atom
// snaps to one bond length at 15-degree steps from its nearest neighbour (with
// fixed_bonds on), and bond and arrow ends snap to 15-degree directions.
#pragma once

#include <vector>

#include "core/vec_pt.h"

struct AppState;

// Starts the guides of a drag that has moved far enough; object is above 0 when a
// single sheet object is dragged, -1 when the selection moves. Screen pixels.
void start_align_guides(AppState& app, float anchor_x, float anchor_y, int object);
// The movement to apply this frame for the mouse at (x, y): the (snapped) distance
// from the anchor minus what was handed out before.
quorvane::VecPt drag_delta_with_guides(AppState& app, float x, float y, bool no_guides);
// (x, y): the wanted position of the atom in working-structure units.
void snap_dragged_atom(AppState& app, int atom, float& x, float& y);
// The point at its distance from (cx, cy) in the nearest 15-degree direction; a
// point closer than 0.1 stays.
void snap_angle_15(float cx, float cy, float& x, float& y);
// Angles to the nearest multiple of 15 degrees, halves away from zero.
float round_angle_15(float radians);
// Moves the selected atoms, arrows and objects by a screen delta.
void move_selection_by_screen_delta(AppState& app, float dx, float dy, bool record_undo);
