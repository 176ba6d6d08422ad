// Small queries and edits of the active sheet's objects that the commands, the
// tools and the painters share: the arrows' ids, the two halves of a paired
// graphic (bracket pairs), moving any object by millimetres and removing an arrow.
#pragma once

#include <vector>

#include "core/document_records.h"

struct AppState;

// Moves any kind of sheet object by (dx, dy) mm: its position, or an arrow's end,
// control, spline, node and tail points.
void translate_sheet_object(quorvane::SheetObject& object, float dx, float dy);

// The ids of the active sheet's arrows, in object order.
std::vector<int> arrow_object_ids(const AppState& app);
// The ids of the graphics paired with the object (itself included), or {id}.
std::vector<int> pair_member_ids(const AppState& app, int id);
// Removes one arrow and every reference the editor keeps to it; no undo step.
bool delete_arrow_object(AppState& app, int id);
// The pair number of a graphic of the sheet, 0 for none or no graphic.
int graphic_pair_of(const quorvane::Sheet& sheet, int id);
// The graphics of the sheet with that pair number, in object order; none for 0.
std::vector<int> graphic_ids_in_pair(const quorvane::Sheet& sheet, int pair);
