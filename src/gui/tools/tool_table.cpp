/*
 * Holds one constant row per editor tool and the functions that search it and run its hooks. A
 * change of tool through pick_tool ends strokes first and then sets the current id;
 * end_strokes_of_other_tools does the same clean-up for tools that are not current and also drops
 * half-made picks. Pointers and spans handed out refer to static data, so callers may keep them.
 */
#include "gui/tools/tool_table.h"

#include <algorithm>
#include <array>
#include <utility>

#include "gui/tools/canvas_commands.h"
#include "gui/tools/chain_tool.h"
#include "gui/tools/lasso_tool.h"
#include "gui/tools/ring_tool.h"
#include "gui/tools/shape_tool.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_records.h"
#include "workspace/state/drawing_choices.h"
#include "workspace/state/editor_states.h"

namespace {

// Stored key numbers of the tool keys.
constexpr int32_t kSpace = 524;
// Takes capital letters only: 'A' gives 546 and 'X' gives 546 + 23 = 569.
constexpr int32_t letter(char c) { return 546 + (c - 'A'); }

// Ends no stroke, so it suits the rows that have no end_stroke hook, such as Ring and Orbitals.
void to_select(AppState& app) { current_tool_of(app) = TOOL_SELECT; }

// Escape for the three sweeping brushes. The stroke is closed before the tool changes, so it is
// not left open under Select.
void end_brush_and_select(AppState& app) {
  end_tool_strokes(app);
  current_tool_of(app) = TOOL_SELECT;
}

// Rows in the order the tool keys are tried; the strip orders its buttons by slot.
constexpr ToolRow kTools[] = {
    {TOOL_SELECT, "Select", nullptr, {{kSpace}}, "sel", 4, 0,
     "Select / move\nClick: select | drag: move | box-select on empty space\ndouble-click: select whole "
     "molecule | grey wheel: rotate\nAlt+click a bond: select the half on that side\nA selected shape "
     "gets resize handles on its corners"},
    {TOOL_CHAIN, "Chain", chain_tool_frame, {{letter('X'), true}}, "chain", 8, 7,
     "Chain (drag out a carbon zig-zag)\nDrag from an atom to grow off it, or from empty\nspace for a free "
     "chain; the count follows the drag\nRight-click on the canvas: back to Select",
     nullptr, nullptr,
     [](AppState& app) {
       // This drag has no end_stroke hook in its row, so Escape has to clear it here before the
       // tool is left.
       chain_tool(app).chain_drag.active = false;
       current_tool_of(app) = TOOL_SELECT;
     }},
    {TOOL_DRAW_ATOM, "Draw", nullptr,
     {{letter('X'), false, false, [](AppState& app) {
         // The key restores the plain single bond (style 0), whatever style a tile had armed
         // before. Shift with the same letter picks the Chain tool instead.
         pick_tool(app, TOOL_DRAW_ATOM);
         drawing_of(app).draw_bond_style = 0;
       }}}},
    {TOOL_RING, "Ring", ring_tool_frame,
     {{letter('J'), false, false, [](AppState& app) {
         // Arms benzene (size 6, aromatic) and forgets the ring chosen last.
         pick_tool(app, TOOL_RING);
         ring_tool(app).ring_size = 6;
         ring_tool(app).ring_aromatic = true;
       }}},
     nullptr, -1, -1, nullptr, nullptr, nullptr, to_select},
    {TOOL_SHAPE, "Shape", shape_tool_frame,
     {{letter('T'), true, false, [](AppState& app) { choose_shape_kind(app, 5); }},
      {letter('E'), true, false, [](AppState& app) { choose_shape_kind(app, 8); }}},
     "shape", 11, 10,
     "Shapes (drag to draw)\nClick to arm and pick a kind\nShift: square / circle, or 15-degree "
     "line\nBRACKETS come as a PAIR: drag a box and you get\n\"[ ]\" around it \xE2\x80\x94 A -> [TS] -> B. "
     "Select either\nhalf and the handles resize both\nRight-click on the canvas: back to Select",
     nullptr, nullptr,
     [](AppState& app) {
       shape_tool(app).shape_drag.active = false;
       current_tool_of(app) = TOOL_SELECT;
     }},
    {TOOL_TEXT, "Text", text_tool_frame, {{letter('T'), false, true}}, "text", 9, 8,
     "Text\nClick an atom: edit its label (OAc, tBu, ...)\nClick empty space: sheet text (reagent above an "
     "arrow, caption)\nDouble-click a sheet text to edit it"},
    {TOOL_ARROW, "Arrow", nullptr, {{letter('E'), false, true}}, "arrow", 10, 9,
     "Arrows (drag on empty space)\nClick to arm and pick a kind\nStays armed, same kind, until "
     "Esc\nMECHANISM arrows are drawn as arcs and are\ncosmetic - reaction analysis ignores them\nDrag an "
     "arrow's middle handle to bend it"},
    {TOOL_ORBITAL, "Orbitals", orbital_tool_frame, {{letter('G'), true}}, nullptr, -1, -1, nullptr, nullptr,
     nullptr, to_select},
    {TOOL_LASSO, "Lasso", lasso_tool_frame, {}, "lasso", 6, 2,
     "Lasso select (drag a freeform outline)\nAtoms by centre, bonds when both ends are caught,\narrows "
     "and other molecules only when fully inside\nShift: add to the selection",
     nullptr, nullptr,
     [](AppState& app) {
       // The outline goes with the flag, so a later lasso does not start with old points.
       lasso_tool(app).lasso_active = false;
       lasso_tool(app).lasso_points.clear();
       current_tool_of(app) = TOOL_SELECT;
     }},
    {TOOL_ERASER, "Eraser", eraser_tool_frame, {}, "eraser", 7, 3,
     "Eraser (hold and sweep)\nAtoms, bonds, arrows, text and shapes go as the\nbrush touches them; the "
     "whole stroke is one undo\nBrushing another molecule switches to it first\nRight-click on the canvas: "
     "back to Select",
     end_eraser_stroke, nullptr, end_brush_and_select},
    {TOOL_HAND, "Hand", hand_tool_frame, {}, "hand", 5, 1,
     "Hand (pan)\nDrag to move the view \xE2\x80\x94 nothing in the document changes\nMiddle-drag pans from "
     "any tool; right-click: back to Select"},
    {TOOL_ABBREV_BRUSH, "Abbreviate", abbrev_brush_frame, {}, "abbrev", 33, 4,
     "Abbreviation brush (hold and sweep)\nLeft-drag: contract known groups under the brush\n  "
     "(CH3->Me, cyclohexyl->Cy, OAc, NHBoc, TBS, ...)\nRight-drag: expand them again\nA substituted group "
     "is not contracted; the whole\nstroke is one undo   Esc: back to Select",
     end_abbrev_stroke, nullptr, end_brush_and_select},
    {TOOL_HIGHLIGHT_BRUSH, "Highlight brush", highlight_brush_frame, {}, "hlbrush", 34, 5,
     "Highlight brush (hold and sweep)\nClick to arm it and set colour / thickness / depth\nLeft-drag: "
     "paint   Right-drag: wipe\nEsc: back to Select",
     end_highlight_stroke, nullptr, end_brush_and_select},
    {TOOL_COORD_SPHERE, "Coordination sphere", coord_sphere_tool_frame},
    {TOOL_ATOM_MAP, "Atom map", atom_map_tool_frame, {}, "atommap", 36, 6,
     "Atom-atom mapping\nClick an atom, then the SAME atom in the product:\nboth take one map "
     "number\nRight-click an atom: unmap it   Esc: back to Select\nReaction > Map Reaction does the whole "
     "scheme at once",
     nullptr, reset_map_pick,
     [](AppState& app) {
       // Escape works in two steps: with a first atom picked it only drops that pick, and the next
       // press goes back to Select.
       if (map_pick_of(app).atom < 0)
         current_tool_of(app) = TOOL_SELECT;
       else
         reset_map_pick(app);
     }},
    {TOOL_TEMPLATE, "Template", template_tool_frame, {}, nullptr, -1, -1, nullptr, nullptr, nullptr,
     [](AppState& app) {  // as a right click: the template is put down
       current_tool_of(app) = TOOL_SELECT;
       // -1 means that no template is held.
       template_entry_index_of(app) = -1;
     }},
};

}  // namespace

std::span<const ToolRow> tool_rows() { return kTools; }

const ToolRow* tool_row(int32_t id) {
  for (const ToolRow& row : kTools)
    if (row.id == id) return &row;
  return nullptr;
}

// Built on the first call and kept, which static initialisation makes thread-safe. Of the 16 rows,
// 11 have a slot, numbered 0 to 10. Slots should stay unique, because std::sort leaves the order
// of equal ones open.
std::span<const ToolRow* const> strip_tool_rows() {
  static const auto rows = [] {
    // Sized for the worst case. Entries from n on stay null, and the returned span stops before
    // them.
    std::array<const ToolRow*, std::size(kTools)> all{};
    size_t n = 0;
    for (const ToolRow& row : kTools)
      if (row.strip_slot >= 0) all[n++] = &row;
    std::sort(all.begin(), all.begin() + long(n),
              [](const ToolRow* a, const ToolRow* b) { return a->strip_slot < b->strip_slot; });
    return std::pair{all, n};
  }();
  return {rows.first.data(), rows.second};
}

void pick_tool(AppState& app, int32_t id) {
  // Hooks run while the old tool is still the current one.
  end_tool_strokes(app);
  current_tool_of(app) = id;
}

// Calls the hook of each row that has one, whether or not that tool is in use, so a hook must do
// no harm when no stroke is open. Pending picks are left alone here: a picked map atom goes only
// when end_strokes_of_other_tools next runs with another tool current.
void end_tool_strokes(AppState& app) {
  for (const ToolRow& row : kTools)
    if (row.end_stroke) row.end_stroke(app);
}

void end_strokes_of_other_tools(AppState& app) {
  const int32_t current = current_tool_of(app);
  for (const ToolRow& row : kTools) {
    // The current tool is spared, or its own stroke would be cut off on the next frame.
    if (row.id == current) continue;
    if (row.end_stroke) row.end_stroke(app);
    if (row.drop_pending) row.drop_pending(app);
  }
}
