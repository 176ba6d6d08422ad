// Charge signs (plain or circled) and radical dots beside atom labels or bare
// atoms, shared by the canvas and the read-only painter of placed structures.
// Colours in draw-list order.
#pragma once

#include <imgui.h>

#include <string>

#include "app/face_ladder.h"
#include "core/graph.h"
#include "core/style.h"

namespace quorvane {

// "+" or "-" for a charge of +-1, else the magnitude followed by the sign ("2+").
std::string charge_text(int charge);

void draw_charge_text(ImDrawList* list, const FaceLadder* ladder, const Style& style, const char* text, float size,
                      ImVec2 top_left, ImU32 colour);
// The charge text of an atom, moved and scaled by its charge mark when it has one;
// scale is screen pixels per graph unit.
void draw_atom_charge(ImDrawList* list, const FaceLadder* ladder, const Style& style, const MoleculeGraph& graph,
                      int atom, float scale, const std::string& text, float size, ImVec2 top_left, ImU32 colour);
// The width draw_charge_text gives the text.
float charge_label_width(const FaceLadder* ladder, const Style& style, const std::string& text, float size);
// The style's charge_color as an opaque colour unless monochrome or unset or
// unreadable; else the fallback.
ImU32 style_color_override(const Style& style, ImU32 fallback, bool monochrome);
// min(count, 3) dots of radius max(1.6, 0.085 px) three radii apart, above the
// label (half height >= 0) or 0.55 px above a bare atom.
void draw_radical_dots(ImDrawList* list, int count, float font_size, ImVec2 centre, float half_height, ImU32 colour);

}  // namespace quorvane
