// The palettes and settings panels that the tool strip draws inside its window:
// the arrow, shape and shape-style popups, the highlight-brush popup, the
// coordination-sphere section and the text toolbox. s is the icon scale.
#pragma once

#include <imgui.h>

#include <cstdint>

#include "core/document_records.h"
struct AppState;

namespace quorvane {

// The strip's column flow: slots fill a column top to bottom and spill into the
// next column, pitch apart, when the next slot would pass the content height.
struct StripFlow {
  float pitch = 48;
  float content_height = 0;
  float y = 0;
  int32_t column = 0;
};
// The slot's position relative to the content's origin; advances the flow.
void place_strip_slot(StripFlow& flow, float height, float& x, float& y);

}  // namespace quorvane

// Arrow kinds, width and the twelve presets (drag payload QV_ARROW_PRESET).
void draw_arrow_kind_popup(AppState& app, float s);
// Shape previews, brackets, symbols and reaction-condition pictures.
void draw_shape_kind_popup(AppState& app, float s);
// Line, fill, corners and shadow of the selected shapes, or of new shapes.
void draw_shape_style_popup(AppState& app, float s);
// Mode, thickness, marks, depth and colour of the highlight brush.
void draw_highlight_settings_popup(AppState& app, float s);
// The coordination-sphere button and, while its tool is armed, its settings.
void draw_coordination_sphere_section(AppState& app, quorvane::StripFlow& flow, ImVec2 origin, float s);
// Font, size, style tiles, alignment and spacing of the text, labels or new text.
void draw_text_toolbox(AppState& app, quorvane::StripFlow& flow, ImVec2 origin, float s);

// Shape-style writes shared by the selection and the template: dashed clears the
// dotted flag; dotted sets it with the dash bit; a convexity under 0.02 in
// magnitude is 0; rounded corners go only to rectangles (kind 1, the template's
// shape kind for the template).
void set_shape_dashed(quorvane::PlacedGraphic& graphic, bool on);
void set_shape_dotted(quorvane::PlacedGraphic& graphic, bool on);
void set_shape_convexity(quorvane::PlacedGraphic& graphic, float value);
void set_shape_rounded(quorvane::PlacedGraphic& graphic, bool on, int kind);
// The fill bits of a rectangle or ellipse: mode 0 none, 1 tint, 2 solid, 3 sphere.
void apply_fill_mode(int mode, quorvane::PlacedGraphic& graphic);

// Paints one of the twelve arrow presets centred at `centre`, `scale` pixels per
// millimetre, with the kind, line width (pt-like units of arrows) and colour.
void draw_arrow_preset(ImDrawList* draw_list, ImVec2 centre, float scale, int preset, int kind,
                       float width, ImU32 colour);
