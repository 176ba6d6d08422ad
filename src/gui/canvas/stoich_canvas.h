// Stoichiometry tables on the canvas: painted through the table painter every
// frame, which records where each cell lies, so that a double-click on a cell
// opens a small editor over it (or steps a "lim." cell's limiting mode).
#pragma once

#include <imgui.h>

#include "core/document_records.h"

struct AppState;

// Paints the table; first makes its size the layout's and stores the settings'
// view in it, so that an export paints it as the canvas shows it.
void draw_stoich_table_on_canvas(AppState& app, ImVec2 origin, quorvane::PlacedStoichTable& table);
// The active sheet's table with that id, or null.
quorvane::PlacedStoichTable* stoich_table_by_id(AppState& app, int32_t id);
// The id of the topmost table of the active sheet whose box holds the sheet point, -1 for none.
int32_t stoich_table_at(AppState& app, float x, float y);
// A double-click at the sheet point: true when it hit an editable cell.
bool edit_stoich_cell_at(AppState& app, int32_t table_id, float x, float y);
// The open cell editor, every frame.
void draw_stoich_cell_editor(AppState& app, ImVec2 origin);
