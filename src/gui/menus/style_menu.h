// The Style menu: the 2D drawing's lengths and widths in points on the page,
// label options, atom colours, the label font, the 3D depiction style and the
// presets.
#pragma once

#include <string>
#include <vector>

#include "core/style.h"

struct AppState;

// The menu, drawn inside the open main menu bar.
void draw_style_menu(AppState& app);

// A numeric field "%.2f pt" 110 pixels wide with its tooltip; true, with the new
// value stored, when a value above 0 that differs from the old one was entered.
bool pt_input(const char* label, float& value_pt, const char* tooltip);
// "Aptos SemiBold", "Arial", "Verdana", "Aptos Serif", "Aptos Mono", then the
// registry's families from the sixth on that are not listed yet.
std::vector<std::string> label_font_choices();

// Page points of a Style length x for the edited structure: x / BL x P / mm-per-pt.
float style_to_points(AppState& app, float x);
// The Style length of v points for a target of page bond length `scale_mm`.
float points_to_style(float v, float scale_mm, const quorvane::Style& target);
// "Apply Font + Size to All Structures": the editor's face and label size on every
// structure of the active sheet; one undo step. The number of styles changed.
int apply_font_to_all_structures(AppState& app);
