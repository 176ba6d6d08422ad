// The geometry of the active sheet on the canvas: sheet millimetres to the screen,
// the screen rectangles of objects, the upkeep of the sheet-object index that
// narrows hit tests to nearby objects, the hit test of every object kind, moving an
// object by pixels (the queries on the sheet's arrows and paired graphics are
// workspace/sheets/sheet_objects.h). Canvas-local points are screen points minus the canvas origin.
#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/document_records.h"
#include "gui/canvas/sheet_view.h"
#include "workspace/sheets/sheet_objects.h"

struct AppState;

// The four corners (min x, min y), (max x, min y), (max x, max y), (min x, max y)
// of a graphic's outline box after its rotation and tilt, in mm.
using SheetQuad = std::array<quorvane::VecPt, 4>;

// Rebuilds the index of the active sheet's objects when it is stale; empties it
// without an active sheet.
void refresh_sheet_object_index(AppState& app);

// The id of the sheet object under a canvas-local point, -1 for none (the edited
// structure and arrows are never returned).
int object_at_screen_point(AppState& app, ImVec2 origin, float lx, float ly);
bool graphic_hit_test(AppState& app, ImVec2 origin, const quorvane::PlacedGraphic& graphic, float lx, float ly);
float symbol_half_size(const quorvane::PlacedGraphic& graphic);
bool sheet_object_screen_rect(AppState& app, ImVec2 origin, int id, ImVec2& min, ImVec2& max);
bool sheet_object_screen_rect_padded(AppState& app, ImVec2 origin, int id, ImVec2& min, ImVec2& max);
void move_sheet_object_by_screen_delta(AppState& app, int id, float dx, float dy);

void graphic_outline_quad(const AppState& app, const quorvane::PlacedGraphic& graphic, float margin_px, SheetQuad& out);
