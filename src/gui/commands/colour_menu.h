// The colour menu body shared by every "Color" submenu of the program.
#pragma once

#include <cstdint>

struct AppState;

// Draws the menu's body inside an open popup; true when the user chose a colour
// this frame (stored through the pointer, 0xRRGGBB, 0 for automatic). The menu
// has no entries yet, so nothing is ever chosen.
bool color_picker_menu(AppState& app, uint32_t* colour);
