// Reaction-condition art: round catalyst badges and pictograms for light, heat,
// electrochemistry and catalytic cycles, placed as a group of ordinary sheet
// objects above the selected arrow (or in view), and restyling of a badge.
#pragma once

#include <array>
#include <cstdint>

#include "workspace/state/tool_records.h"

struct AppState;

// The condition-icon badges' own record: the look, colours and label new badges take.
struct BadgeToolState : ToolRecord {
  int32_t badge_look = 0;        // 0 glossy, 1 flat, 2 pastel
  uint32_t badge_colour = 0;     // 0: each item's colours
  int32_t badge_label_family = 0;
  float badge_label_size = 0;  // pt; 0 or less: automatic
  int32_t badge_cycle_mark = 0;  // 0 none, 1 one arrow, 2 three arrows
  char badge_custom_label[32] = {};
};
BadgeToolState& badge_tool(const AppState& app);

namespace quorvane {

struct ConditionPaletteItem {
  const char* label;
  const char* badge_text;  // "" for a pictogram, "*" for the custom label
  uint32_t base;           // 0xRRGGBB
  uint32_t light;
  uint8_t cycle_mark;  // 1: the badge may carry a cycle mark
  uint8_t graphic_kind;
  const char* picture;  // null: none
};

// Badges first, then the pictograms (condition_palette_table.cpp).
const std::array<ConditionPaletteItem, 26>& condition_palette_items();

}  // namespace quorvane

// Places row `index` on the active sheet; the new group number, or 0.
int32_t place_condition_item(AppState& app, int index);
// Recolours (colour 0 keeps), changes the label family (negative keeps) and size
// (0 or less keeps) of the badge of a group; false when the group holds no badge.
bool restyle_badge(AppState& app, int32_t group, uint32_t colour, int32_t family, float size);
// The group of the first selected badge, or 0.
int32_t selected_badge_group(AppState& app);
