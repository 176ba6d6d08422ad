// The element picker of the tool strip: a button showing the drawing element and
// a popup with twelve common elements and the periodic table, whose grid the
// main menu's "Add element..." also shows; and the element colours of the tiles
// and of the canvas badge.
#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>

struct AppState;

namespace quorvane {

// 0xRRGGBB per atomic number 1 to 118 (element_colour_table.cpp).
extern const std::array<uint32_t, 118> kElementColours;

// The element colour as an opaque user-interface colour; 0xFF909090 outside 1-118.
ImU32 element_color_u32(int atomic_number);
// White on colours of luma (299 R + 587 G + 114 B) / 1000 up to 140, else 0xFF141414.
ImU32 contrast_text_color(ImU32 opaque_colour);
// The atomic number in a cell of the 10 x 18 periodic-table grid, 0 for an empty cell.
int periodic_grid_cell(int row, int column);

// A button filled with the element colour; selected tiles get a blue outline.
bool element_tile_button(int atomic_number, const char* label, ImVec2 size, bool selected);
// The grid; true on the frame a cell is clicked, with its number in *chosen.
bool periodic_table_picker(int* chosen, int current);

}  // namespace quorvane

// The strip's element button (44 x 30 at scale s) and its "##elem_picker" popup.
void draw_element_picker(AppState& app, float s);
