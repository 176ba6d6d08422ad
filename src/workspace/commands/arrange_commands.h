// Arrangement commands on the selected molecules and sheet objects: align,
// distribute and grid (one undo step, then a glide into place), stacking order,
// flip and half turns, which of two crossing bonds is drawn on top, and groups.
#pragma once

#include <cstdint>
#include <vector>

struct AppState;

// Edge 0 left, 1 horizontal centres, 2 right, 3 top, 4 vertical centres, 5 bottom.
void cmd_align(AppState& app, int edge);
// Axis 0 horizontally, 1 vertically: equal gaps.
void cmd_distribute(AppState& app, int axis);
// Columns 0: automatic; gap in mm between columns and rows.
void cmd_grid(AppState& app, int columns, float gap);
int alignable_object_count(AppState& app);

// Mode 0 Bring to Front, 1 Send to Back, 2 Bring Forward, other Send Backward.
void cmd_arrange(AppState& app, int mode);
int selected_object_count(AppState& app);
// Mirrors the selection (keep_stereo false) or turns it half round in space.
void cmd_flip_selection(AppState& app, bool horizontal, bool keep_stereo);
// The Flip items of the object and arrow menus: the whole selection when the
// object is part of it, else the object alone about its own centre (one undo
// step); an id that names no object of the active sheet changes nothing.
void flip_object(AppState& app, int32_t object, bool horizontal);
// Null bonds: the selected bonds.
void cmd_reorder_crossing_bond(AppState& app, bool to_front, const std::vector<int32_t>* bonds);
bool bonds_cross(const AppState& app, int32_t bond1, int32_t bond2);
// A selected bond (or the current bond) crosses another live bond.
bool selected_bond_crosses(const AppState& app);

// The number of things grouped, 0 when refused (fewer than two).
int cmd_group(AppState& app);
// The number of things Group would join now.
int group_target_count(AppState& app);
// The number of groups dissolved.
int cmd_ungroup(AppState& app);
bool selection_has_groups(const AppState& app);
// The number of groups the selection touches: what Ungroup dissolves.
int selected_group_count(const AppState& app);
