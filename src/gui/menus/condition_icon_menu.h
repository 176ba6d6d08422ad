// The body of "Insert Condition Icon": catalyst badges and reaction-condition
// pictograms to place above the selected reaction arrow, and the settings that
// shape new badges.
#pragma once

struct AppState;

void draw_condition_icon_menu(AppState& app);
// The colour of a badge swatch: R x 65536 + G x 256 + B of 0..1 channels, with
// black stored as 0x010101 so that it differs from "none".
unsigned badge_colour_of(const float rgb[3]);
