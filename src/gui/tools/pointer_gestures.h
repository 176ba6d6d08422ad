// The handler that the Select, Draw and Arrow tools share and its pieces: a press
// records what was pressed, a held button drags atoms, bonds, the selection,
// arrows and sheet objects, and the release makes the edit; the rotation handle,
// double-clicks and right-clicks; and small helpers on placed structures.
// p is canvas-local (screen minus the canvas origin) throughout.
#pragma once

#include <imgui.h>

#include <functional>
#include <vector>

#include "core/document_records.h"
#include "gui/tools/editor_tools.h"

struct AppState;

// Selects what a screen region holds, for the rubber band and the lasso: Shift
// adds to the selection (its single items folded in), else it starts anew; atoms
// by their centre, bonds with both ends caught, arrows and the other sheet objects
// by their whole screen box; a structure selected alone then becomes the edited one.
void select_in_screen_region(quorvane::ToolContext& ctx, const std::function<bool(ImVec2)>& holds_point,
                             const std::function<bool(ImVec2 lo, ImVec2 hi)>& holds_box);

// Rotation handle, cycle arc handles, double-click and press may each take the
// frame; otherwise the drag, the release editing and the right-click run. True.
bool builtin_tool_handler(quorvane::ToolContext& ctx, const quorvane::EditorTool* tool);

bool drag_rotation_handle(quorvane::ToolContext& ctx);
bool drag_cycle_arc_handles(quorvane::ToolContext& ctx, const quorvane::EditorTool* tool);
bool pointer_tool_double_click(quorvane::ToolContext& ctx, const quorvane::EditorTool* tool);
bool pointer_tool_press(quorvane::ToolContext& ctx, const quorvane::EditorTool* tool);
void pointer_tool_drag(quorvane::ToolContext& ctx);
// The release handler: the edit a click or drag makes when the left button goes up.
void handle_click_edit(quorvane::ToolContext& ctx, const quorvane::EditorTool* tool);
void pointer_tool_right_click(quorvane::ToolContext& ctx);

// Makes the placed structure under the mouse the working one (by_area: also when
// the mouse lies inside one of its rings) and refreshes the context's graph_pos.
bool switch_to_structure_under_mouse(quorvane::ToolContext& ctx, bool by_area);
// Widens atoms and objects to every member of the non-zero groups they touch.
void widen_by_groups(AppState& app, std::vector<int>& atoms, std::vector<int>& objects);

// The arrow of the active sheet nearest the canvas-local point within
// max(3.5 x its line width + 4, radius) px; -1 for none.
int arrow_at_screen_point(AppState& app, ImVec2 origin, float x, float y, float radius);
// The element number of draw_element (carbon when it is no element symbol).
int draw_element_number(const AppState& app);
// Gives the atom the element armed for one use; true when it used the click.
bool apply_armed_element(AppState& app, int atom);
void disarm_element(AppState& app);
// The status text of a double bond's second line (positions 1..3).
void announce_double_bond_position(AppState& app, int position);
quorvane::PlacedFragment* find_placed_fragment(AppState& app, int id);
ImVec2 placed_atom_screen_point(AppState& app, ImVec2 origin, const quorvane::PlacedFragment& fragment, int atom);
