// The colour menu body shared by every "Color" submenu of the program: automatic,
// a fixed palette of 24 swatches, up to ten saved colours and a colour wheel.
#pragma once

#include <array>
#include <cstdint>

struct Settings;

extern const std::array<uint32_t, 24> kColourPalette;  // 0xRRGGBB, rows of six

// Draws the menu's body inside an open popup; true when the user chose a colour
// this frame (stored through the pointer, 0xRRGGBB, 0 for automatic). The saved
// colours are the settings' custom_colors.
bool color_picker_menu(Settings& settings, uint32_t* colour);

// Each channel to trunc(c * 255 + 0.5), red in the high byte.
uint32_t colour_from_floats(const float rgb[3]);
// Keeps a non-zero colour in the first empty slot; with all ten full the oldest
// (slot 0) is dropped and the new one goes last. False for 0.
bool save_custom_colour(std::array<uint32_t, 10>& slots, uint32_t colour);
