// Where the selection lies on the screen: the box of its atoms, that box with the
// selected arrows and objects, and the selected object under a point.
#pragma once

#include <imgui.h>

struct AppState;

// The screen box of the live atoms of selected_atoms_incl_bond_ends grown by 16 px;
// false for fewer than two distinct atoms.
bool selection_screen_bounds(const AppState& app, ImVec2 origin, ImVec2& min, ImVec2& max);
// That box together with the selected arrows' and the selected objects' padded boxes.
bool selection_screen_frame(AppState& app, ImVec2 origin, ImVec2& min, ImVec2& max);
// The selected object whose padded box holds origin + (x, y), the highest z first
// (ties to the later id); -1 for none.
int selected_object_at(AppState& app, ImVec2 origin, float x, float y);
