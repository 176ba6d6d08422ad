// The element picker of the tool strip: a button showing the drawing element and
// a popup with twelve common elements and the periodic table, whose grid the
// main menu's "Add element..." also shows.
#pragma once

#include <imgui.h>

#include "gui/canvas/element_colours.h"

struct DrawingChoices;

namespace quorvane {

// The atomic number in a cell of the 10 x 18 periodic-table grid, 0 for an empty cell.
int periodic_grid_cell(int row, int column);

// A button filled with the element colour; selected tiles get a blue outline.
bool element_tile_button(int atomic_number, const char* label, ImVec2 size, bool selected);
// The grid; true on the frame a cell is clicked, with its number in *chosen.
bool periodic_table_picker(int* chosen, int current);

}  // namespace quorvane

// The strip's element button (44 x 30 at scale s) and its "##elem_picker" popup;
// a choice there becomes the drawing element and arms it.
void draw_element_picker(DrawingChoices& drawing, float s);
