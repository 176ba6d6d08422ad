// Text objects on the canvas: the display markup (wrapped by the TrueType metrics
// of the text's family, so it breaks as in exported pictures), painting and
// measuring multi-line rich text at the size the zoom asks for, the text's
// rectangle on the screen and the sheet, and the editor's text measurer through
// which the object-bounds code measures texts.
#pragma once

#include <imgui.h>

#include <string>

#include "app/face_ladder.h"
#include "core/document_records.h"
#include "depict/object_bounds.h"

struct AppState;

namespace quorvane {

struct CompoundNumbering;  // reaction/compound_fields.h

// The text as shown: its number fields replaced from the table (none when null),
// wrapped at twrap mm (when set) with the chemical flag of the master switch and
// the text's own tchem.
std::string text_display_markup(const PlacedText& text, bool master_chem, const quorvane::CompoundNumbering* fields);
// unitsPerEm / (ascender - descender) of the family's regular label font; a value
// outside (0.3, 1.5) or an unreadable font gives the family's fixed ratio.
float family_em_ratio(int family);

void draw_text_block(ImDrawList* list, const FaceLadder* ladder, float size, ImVec2 anchor, ImU32 colour,
                     const std::string& markup, int flags, bool chem, int family, int align, float line_factor);
ImVec2 measure_text_block(const FaceLadder* ladder, float size, const std::string& markup, bool chem, int flags,
                          int family, float line_factor);

// Face, pixel size, anchor and line factor of a text drawn at a view.
struct TextDisplay {
  const FaceLadder* ladder = nullptr;
  float size = 6;
  ImVec2 anchor;
  float line_factor = 1.15f;
  ImU32 colour = 0;
  bool chem = true;
  std::string markup;
};

// The size (mm) of a text object with the label faces, its fields from the table
// (none when null) and the master chemistry switch; refuses without a
// user-interface context, for sizes of 0 or less and for empty measurements.
bool text_object_size_mm(const quorvane::PlacedText& text, bool master_chem, const quorvane::CompoundNumbering* fields,
                         float& width, float& height);

}  // namespace quorvane

quorvane::TextDisplay text_display(const AppState& app, ImVec2 origin, const quorvane::PlacedText& text);
void text_object_screen_rect(const AppState& app, ImVec2 origin, const quorvane::PlacedText& text, ImVec2& min,
                             ImVec2& max);
quorvane::ObjectBounds text_object_sheet_rect(const AppState& app, const quorvane::PlacedText& text);
// The distinct selected texts, in the selected-object set and as the current object.
int selected_text_count(const AppState& app);
// The editor's text measurer (AppState::text_measurer): text_object_size_mm with
// the editor's chemistry switch and number fields as they are at each call. It
// refuses off the thread that made it, so that texts measured by a worker are
// estimated.
quorvane::TextBoundsHook text_object_measurer(const AppState& app);
