// Atom labels and short styled texts on draw lists: measuring, drawing with sub-
// and superscripts, underline, strike-through and drop shadow, the ink boxes of
// their glyphs (which bonds stop short of), the offset that puts a label's anchor
// letter on its atom, and labels whose anchoring symbol has its own colour.
// Flags: 1 bold, 2 italic, 4 underline, 8 strike-through, 16 drop shadow, 32 whole
// text as subscript, 64 whole text as superscript. Colours in draw-list order.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "app/face_ladder.h"
#include "core/graph.h"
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
std::vector<labelink::InkBox> rich_ink(const FaceLadder& ladder, float size, ImVec2 top_left, const char* text,
                                       bool chem, int flags, int family);
// The label box centre's offset from the atom (y always 0).
ImVec2 atom_label_offset(const MoleculeGraph& graph, int atom, const std::string& text, const FaceLadder* ladder,
                         float size, float width, bool chem, int flags, int family);
// text[0, start) and text[end, ...) in the base colour, text[start, end) in the
// anchor colour, each piece after the previous one's measured width.
void draw_anchor_coloured_label(ImDrawList* list, const FaceLadder* ladder, float size, ImVec2 top_left,
                                const std::string& text, size_t start, size_t end, ImU32 anchor_colour,
                                ImU32 base_colour, int flags, bool chem, int family);

}  // namespace quorvane
