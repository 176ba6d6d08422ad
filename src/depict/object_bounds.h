// Millimetre bounds of every kind of sheet object, cheap enough to compute for
// all objects whenever the sheet's object index is rebuilt. Structures count
// their atom centres, texts a measured or estimated box, graphics their outline
// with allowances for strokes, heads and shadows, arrows every path point.
#pragma once

#include <functional>

#include "core/document_records.h"

namespace quorvane {

struct ObjectBounds {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool valid = false;
};
// Grows accumulated to hold box; an invalid box adds nothing.
void merge_box(ObjectBounds& accumulated, const ObjectBounds& box);

// The real-font box of a text object in millimetres; false when it cannot measure.
// The caller passes it with each query; the editor holds one that reads its label
// faces (AppState::text_measurer).
using TextBoundsHook = std::function<bool(const PlacedText&, float& width, float& height)>;

// No object gives an invalid result; the override replaces a structure's own graph.
// A text is measured by measure; without one, or when it refuses, its box is
// estimated from its character counts.
ObjectBounds sheet_object_bounds(const SheetObject* object, const MoleculeGraph* graph_override,
                                 const TextBoundsHook& measure = {});

}  // namespace quorvane
