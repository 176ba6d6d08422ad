// Short styled texts on draw lists: measuring, and drawing with sub- and
// superscripts, underline, strike-through and drop shadow. (Atom labels are
// part of the structure's drawing plan.)
// Flags: 1 bold, 2 italic, 4 underline, 8 strike-through, 16 drop shadow, 32 whole
// text as subscript, 64 whole text as superscript. Colours in draw-list order.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "app/face_ladder.h"
#include "depict/chem_label.h"

namespace quorvane {

// The face a ladder gives for a size; the interface font for a null or empty ladder.
ImFont* ladder_face(const FaceLadder* ladder, float px);
// Width and height of text drawn with a face at px (no wrapping).
ImVec2 face_text_size(ImFont* face, float px, const char* begin, const char* end = nullptr);

ImVec2 measure_rich_text(const FaceLadder* ladder, float size, const char* text, bool chem, int flags,
                         int family);
void draw_rich_text(ImDrawList* list, const FaceLadder* ladder, float size, ImVec2 top_left, ImU32 colour,
                    const char* text, int flags, bool chem, int family);

}  // namespace quorvane
