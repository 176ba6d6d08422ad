// The selection box and its handles: which handles the current selection has,
// where they lie on the screen, how they are painted and which one lies under the
// pointer. Nothing is stored: every frame derives them afresh from the selection
// and the sheet; only the handle being dragged (AppState::object_handle_drag) is read.
#pragma once

#include <imgui.h>

#include <array>
#include <vector>

#include "core/document_records.h"
#include "depict/object_bounds.h"

struct AppState;

// A box on the sheet in mm with a valid flag.
using ObjectBox = quorvane::ObjectBounds;

// Handle codes; 0 is no handle. Codes 1 to 10 are edge masks of the selection box.
namespace handle_code {
inline constexpr int kLeft = 1, kRight = 2, kTop = 4, kBottom = 8;
inline constexpr int kStrokeKnob = 256;
inline constexpr int kArcStart = 512, kArcEnd = 513, kArcRadius = 514;
inline constexpr int kLineStart = 520, kLineEnd = 521;
inline constexpr int kCorner = 530, kBulge = 531;
inline constexpr int kGraphicBox = 600;  // + edge mask: a single shape's own box
inline constexpr int kRotate = 640, kTilt = 641;
// Edge masks of the eight box handles in their fixed order: top-left, top,
// top-right, right, bottom-right, bottom, bottom-left, left.
inline constexpr std::array<int, 8> kBoxOrder{5, 4, 6, 2, 10, 8, 9, 1};
}  // namespace handle_code

// A shape-specific handle and its sheet point (mm).
struct EditPoint {
  int code = 0;
  float x = 0, y = 0;
};

// The handles of a single rectangle, ellipse or arc on its own rotated box (screen).
struct GraphicHandles {
  std::array<ImVec2, 8> points{};
  std::array<int, 8> codes{};
  ImVec2 top_mid, rotate_knob, tilt_knob;
};

// Symbol kinds (3, 8 to 14, 18 to 26).
bool is_symbol_graphic_kind(int kind);

// Working-structure atoms the handles act on: selected atoms, the current atom,
// the ends of selected bonds and of the current bond, each once; empty for one
// atom or when no structure on the sheet is being edited.
std::vector<int> handle_atom_ids(const AppState& app);
// Sheet objects the handles act on (selected objects and arrows with their pair
// members); empty while atoms take the handles, or when any member is missing or
// a stoichiometry table.
std::vector<int> handle_object_ids(const AppState& app);
// The graphic when the handles act on exactly one object and it is a graphic.
const quorvane::PlacedGraphic* single_selected_graphic(const AppState& app);
bool selection_is_symbols_only(const AppState& app);

bool object_box(AppState& app, int id, ObjectBox& out);
bool object_box(AppState& app, const quorvane::SheetObject& object, ObjectBox& out);
bool objects_box(AppState& app, const std::vector<int>& ids, ObjectBox& out);
// Atoms take the box of their positions grown by kAtomHandleGap screen pixels on
// every side, so that no handle sits on an atom; objects their own boxes.
bool selection_box(AppState& app, ObjectBox& out);
inline constexpr float kAtomHandleGap = 12;
// The atoms' sheet box grown by kAtomHandleGap at the current zoom.
bool atom_handle_box(AppState& app, const std::vector<int>& atoms, ObjectBox& out);

// Screen points of the eight box handles in the order of handle_code::kBoxOrder.
std::array<ImVec2, 8> box_handle_points(const AppState& app, ImVec2 origin, const ObjectBox& box);
// The corner square (first) and the stroke knob (second) of a symbols-only selection.
std::array<ImVec2, 2> symbol_handle_points(const AppState& app, ImVec2 origin,
                                           const ObjectBox& box);
bool graphic_handle_points(const AppState& app, ImVec2 origin, GraphicHandles& out);
std::vector<EditPoint> graphic_edit_points(const AppState& app);

void draw_selection_handles(AppState& app, ImVec2 origin);
// The handle under a canvas-local point, 0 for none.
int handle_at(AppState& app, ImVec2 origin, float local_x, float local_y);
