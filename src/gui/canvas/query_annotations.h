// What a structure in an R-group query shows besides its atom labels: its R-group
// membership ("R3 ="), its substituent-table rows, the texts of its query bonds
// and its attachment-point marks. Texts use the interface font.
#pragma once

#include <imgui.h>

#include <string>

#include "core/graph.h"
#include "gui/canvas/draw_list_painter.h"

namespace quorvane {

// Lays a text out as chemical runs (scripts at 0.7 size, raised 0.12 or lowered
// 0.38 size) and draws it unless draw is false; returns its width.
float draw_chem_text_line(ImDrawList* list, ImFont* font, float size, ImVec2 top_left, ImU32 colour,
                          const std::string& text, bool draw);

// mark_style: 0 wavy cut bond, 1 orb on the atom, 2 bond ending in an orb.
void draw_query_annotations(ImDrawList* list, const MoleculeGraph& graph, const GraphToScreen& to_screen,
                            float scale, ImU32 colour, int mark_style);

}  // namespace quorvane
