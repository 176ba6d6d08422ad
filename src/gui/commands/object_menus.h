// Context-menu bodies for what is not the working structure: an arrow, another
// sheet object, the empty sheet and an arc or side arrow of a catalytic cycle.
// Each reads its target again every frame and draws nothing once it is gone.
#pragma once

#include "core/document_records.h"

struct AppState;

void arrow_context_menu(AppState& app);
void object_context_menu(AppState& app);
void sheet_context_menu(AppState& app);
void cycle_context_menu(AppState& app);

// Arrow geometry edits of the arrow menu.
bool arrow_is_straight(const quorvane::PlacedArrow& arrow);
// A node in the middle of the longest segment of start, nodes, end (the first
// of equal lengths).
void add_arrow_node(quorvane::PlacedArrow& arrow);
void add_arrow_tail(quorvane::PlacedArrow& arrow);
void remove_arrow_tail(quorvane::PlacedArrow& arrow);
void reverse_arrow(quorvane::PlacedArrow& arrow);
// Removes the object from the active sheet and from the selection.
void delete_sheet_object(AppState& app, int32_t id);
