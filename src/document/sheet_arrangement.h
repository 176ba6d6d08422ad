// The geometry of the arrangement commands on sheet records: moves that align,
// distribute or tabulate boxes, stacking-order changes, and the operations that
// translate, mirror and turn one sheet object according to its kind. Pure: the
// box functions compute and change nothing; the object functions change only the
// object they are given.
#pragma once

#include <cstdint>
#include <vector>

#include "core/document_records.h"
#include "depict/object_bounds.h"

namespace quorvane {

// A box on the sheet in millimetres (y downward).
struct ArrangeBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool valid = false;
};

struct ArrangeMove {
  int64_t index = 0;  // into the box list
  float dx = 0, dy = 0;
};

struct ZOrderChange {
  int32_t id = 0;
  int32_t z = 0;
};

// Edge 0 left, 1 horizontal centre, 2 right, 3 top, 4 vertical centre, 5 bottom,
// against the union of all boxes; fewer than two boxes or another edge: none.
std::vector<ArrangeMove> align_moves(const std::vector<ArrangeBox>& boxes, int edge);
// Axis 0 horizontal, any other vertical: equal gaps, the first and last box (by
// leading edge) stay; fewer than three boxes: none.
std::vector<ArrangeMove> distribute_moves(const std::vector<ArrangeBox>& boxes, int axis);
// For each box the index of the box it travels with: a label lying at most reach
// below a horizontally overlapping non-label (and at most 2 mm into it) travels
// with the nearest such box; every other box with itself.
std::vector<int32_t> attach_labels_above(const std::vector<ArrangeBox>& boxes,
                                         const std::vector<bool>& is_label, float reach);
// Reading order of two unit boxes: rows first (tops apart by more than half the
// smaller height), then left to right.
bool reading_order_before(const std::vector<ArrangeBox>& units, size_t a, size_t b);
// The moves that put the units (boxes grouped by unit index) into grid cells in
// reading order; columns 0 or less: ceil(sqrt(units)). Fewer than two units: none.
std::vector<ArrangeMove> grid_moves(const std::vector<ArrangeBox>& boxes,
                                    const std::vector<int32_t>& units, int columns, float gap_x,
                                    float gap_y);

// The stacking value of an object, from the field its kind uses.
int32_t object_z(const SheetObject& object);
void set_object_z(SheetObject& object, int32_t z);
// Mode 0 Bring to Front, 1 Send to Back, 2 Bring Forward, any other Send
// Backward: the selection moves as a block by one common shift; empty when that
// changes nothing.
std::vector<ZOrderChange> z_order_changes(const Sheet& sheet, const std::vector<int32_t>& ids,
                                          int mode);
// Stores each z (ids above 0 naming an object of the sheet; others are skipped).
void apply_z_order(Sheet& sheet, const std::vector<ZOrderChange>& changes);

// Moves any kind of object by (dx, dy) mm; a structure's atoms keep their own
// coordinates (its placement moves).
void translate_sheet_object(SheetObject& object, float dx, float dy);
// Mirrors about x = axis (horizontal) or y = axis; false, unchanged, for a placed
// structure (mirrored through its atoms) and an object without a box. A text's
// box is measured by measure (estimated without one), here and in the turn.
bool flip_sheet_object(SheetObject& object, bool horizontal, float axis, const TextBoundsHook& measure = {});
// Turns the object about (px, py) by angle radians (clockwise on the sheet for a
// positive angle); texts, images, tables and figures only move their centre.
void rotate_sheet_object(SheetObject& object, float px, float py, float angle, const TextBoundsHook& measure = {});

}  // namespace quorvane
