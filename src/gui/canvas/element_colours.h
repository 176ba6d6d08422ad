// The element colours of the picker's tiles and of the canvas's element badge.
#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>

namespace quorvane {

// 0xRRGGBB per atomic number 1 to 118 (element_colour_table.cpp).
extern const std::array<uint32_t, 118> kElementColours;

// The element colour as an opaque user-interface colour; 0xFF909090 outside 1-118.
ImU32 element_color_u32(int atomic_number);
// White on colours of luma (299 R + 587 G + 114 B) / 1000 up to 140, else 0xFF141414.
ImU32 contrast_text_color(ImU32 opaque_colour);

}  // namespace quorvane
