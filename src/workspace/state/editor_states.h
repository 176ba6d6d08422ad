// Plain records (types only) of the editor's gestures, prompts and choices that
// AppState holds between frames. Each starts in its idle state; the canvas, tool
// and command code that owns a record fills in what it needs.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/document_records.h"
#include "core/graph.h"
#include "core/style.h"
#include "core/vec_pt.h"
#include "reaction/stoich_painter.h"

// The ids of the editor tools (AppState::current_tool).
enum EditorToolId : int32_t {
  TOOL_SELECT = 0,
  TOOL_DRAW_ATOM = 1,
  TOOL_ARROW = 2,
  TOOL_RING = 3,
  TOOL_TEXT = 4,
  TOOL_SHAPE = 5,
  TOOL_LASSO = 6,
  TOOL_ERASER = 7,
  TOOL_CHAIN = 8,
  TOOL_HAND = 9,
  TOOL_ABBREV_BRUSH = 10,
  TOOL_HIGHLIGHT_BRUSH = 11,
  TOOL_COORD_SPHERE = 12,
  TOOL_ATOM_MAP = 13,
  TOOL_ORBITAL = 14,
  TOOL_TEMPLATE = 15,
};

// The program's own copy of selected atoms and objects.
struct InternalClipboard {
  bool has_content = false;
  quorvane::MoleculeGraph graph;
  float x = 0, y = 0;
  float scale = 5.08f;
  quorvane::Style style;
  std::vector<quorvane::SheetObject> objects;
  std::string text;
  uint32_t sequence_number = 0;  // the clipboard's sequence number right after the copy
  int32_t paste_count = 0;
};

// Gestures of the drawing tools (plans are the editing operations' records).
struct CoordSphereSettings {
  int32_t metal = 26;
  int32_t charge = 2;
  int32_t coordination_number = 6;
  uint8_t ligand = 1;
  bool perspective = false;
};
struct HighlightSettings {
  uint32_t colour = 0xFFD54A;
  float size = 8;
  float mark_factor = 1;
  bool in_front = false;
  bool atom_marks = false;
  uint8_t mark_style = 0;
};
struct MapPick {
  int32_t atom = -1;
  int32_t structure = -1;
  int32_t number = 0;
};
// One cell of a stoichiometry table as the canvas painted it, in sheet mm.
using CellHitBox = quorvane::stoichtab::TableCell;
// The popup that edits one cell of a stoichiometry table (table -1: closed).
struct StoichCellEditor {
  int32_t table = -1;
  int32_t entry = -1;
  int32_t column = -1;
  bool product = false;
  bool focus = false;
  char text[32] = {};
};

// Pointer gestures between frames (canvas-local pixels unless noted; the atom
// press is in workspace/state/editor_ids.h).
struct FragmentPress {
  int32_t fragment = -1;  // below 1: none
  int32_t atom = -1;
  int32_t bond = -1;
};
struct RubberBand {
  bool active = false;
  quorvane::VecPt start, current;  // screen
};
struct RotationDrag {
  bool active = false;
  bool moved = false;
  quorvane::VecPt pivot;
  float total_angle = 0, last_angle = 0;
};
struct ArrowHandleDrag {
  int32_t arrow = -1;  // below 1: none
  int32_t handle = 0;
  quorvane::VecPt last_point;
  float last_angle = 0;
};
struct ObjectPress {
  int32_t object = -1;  // below 1: none; the dragged or pending sheet object
  quorvane::VecPt press_point;
  bool moved = false;
  bool grabbed_selection = false;
};
// Pointer gestures between press and release.
// A bond being drawn by the Draw tool: from an atom (-1: from empty canvas) to a
// free end that follows the mouse or to an atom it snaps to.
struct BondDraw {
  bool active = false;
  int32_t start_atom = -1;
  quorvane::VecPt start;        // graph units
  quorvane::VecPt end;          // graph units
  quorvane::VecPt press_point;  // canvas-local pixels
  bool dragged = false;         // moved more than 5 px
  int32_t target_atom = -1;     // the atom the free end snaps to
  int32_t target_fragment = -1;       // above 0: another placed structure under the end
  int32_t target_fragment_atom = -1;  // (preview only)
};
// The Arrow tool's new arrow being dragged out, in screen pixels.
struct ArrowDragOut {
  bool active = false;
  quorvane::VecPt start;
  quorvane::VecPt end;
};
// What a selection-handle drag recorded at its press (AppState::object_handle_drag
// holds the handle code); every drag frame starts again from it.
struct HandleDragStart {
  // The object's state at the press: structures (placement x, y, scale, 0), texts
  // (x, y, font size, 0), graphics, images and figures (x, y, w, h).
  struct Record {
    int32_t id = 0;
    float a = 0, b = 0, c = 0, d = 0;
  };
  struct AtomStart {
    int32_t id = -1;
    float x = 0, y = 0, z = 0;
  };
  bool undo_taken = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the selection box, sheet mm
  bool box_valid = false;
  std::vector<Record> records;
  std::vector<quorvane::PlacedArrow> arrows;  // copies, ids included
  std::vector<AtomStart> atoms;
  int32_t graphic_id = -1;  // the single graphic of a reshaping handle
  quorvane::PlacedGraphic graphic;
  // Sheet mm, taken on the first drag frame.
  quorvane::VecPt start_pointer{std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::quiet_NaN()};
};
// A catalytic-cycle arc: its cycle, step and branch (-1 the step's main arc) and
// the fraction along it.
struct CycleArcRef {
  int32_t cycle = -1;
  int32_t step = -1;
  int32_t branch = -1;
  float fraction = 0;
};
// What the last right-click on the canvas hit; the canvas records it and raises
// menu_request, the context menu opens on its next frame and reads it every frame.
struct ContextTarget {
  int32_t kind = 0;  // 1 structure, 2 arrow, 3 sheet object, 4 empty sheet, 5 cycle arc
  int32_t id = -1;   // the arrow (kind 2) or sheet object (kind 3)
  int32_t cycle = -1;
  int32_t step = 0;
  int32_t branch = -1;  // side arrow hit; -1: the step's own arc
  float arc_position = 0;
  std::vector<std::vector<int32_t>> rings;  // rings of the working structure under the click
  int32_t atom = -1;
  bool menu_request = false;
  quorvane::VecPt sheet_point;  // where the menu was opened, sheet mm (paste)
};
// The catalytic-cycle arc whose handles show (cycle index on the active sheet and
// step, -1 none) and the arc and handle being dragged: handle 0 the start gap,
// 1 the end gap, 2 the bow, -1 when nothing is dragged.
struct CycleHandleFocus {
  int32_t focus_cycle = -1, focus_step = -1;
  int32_t drag_cycle = -1, drag_step = -1;
  int32_t drag_handle = -1;
};
// A drag of an atom's charge glyph: mode 0 idle, 1 move, 2 resize.
struct ChargeMarkDrag {
  int32_t atom = -1;
  int32_t mode = 0;
  bool moved = false;
  quorvane::VecPt press;   // screen
  quorvane::VecPt anchor;  // screen: the mark's centre at the press
  float dx = 0, dy = 0, scale = 1;  // the placement entry at the press
};
struct ChargeHitBox {
  int32_t atom = -1;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// The fields of the Atom Properties dialog: a copy of one atom's values that
// reaches the structure only on Apply or OK. Open while atom >= 0.
struct AtomPropertiesForm {
  int32_t atom = -1;
  bool focus = false;
  char element[8] = {};
  int32_t isotope = 0;
  int32_t charge = 0;
  int32_t radical = 0;
  bool auto_h = true;
  int32_t hydrogens = 0;
  int32_t map = 0;
};

// The R-group definition prompt ("Define R1").
struct RGroupPrompt {
  bool open = false;
  bool first_frame = false;
  int32_t r = 0;
  int32_t root = -1;  // placed structure that holds the site
  int32_t site_atom = -1;
  std::string replaced_label;
  char input[128] = {};
  std::string message;
  bool drawing = false;
  uint8_t picking = 0;  // 1 or 2: the next atom click sets that attachment point
};

// The SMARTS field of the Query Atom menu: one buffer for the whole run, refilled
// when the menu shows another atom (atom -2: refill next time).
struct QuerySmartsField {
  char text[160] = {};
  int32_t atom = -2;
};
// One guide line of an aligned drag (screen pixels): a vertical line at x =
// position or a horizontal one at y = position, from..to along it.
struct AlignGuide {
  bool vertical = false;
  float position = 0;
  float from = 0, to = 0;
  bool ticks = false;
};
using ScreenBox = std::array<float, 4>;  // min x, min y, max x, max y

struct StructureIssue {
  uint8_t kind = 0;
  int32_t atom = -1;
  int32_t other_atom = -1;
  std::string message;
};
