// The twelve ready-made arrows of the arrow palette and their placement on the
// active sheet.
#pragma once

#include "core/document_records.h"

struct AppState;

namespace quorvane {

// The preset's arrow (0..11; any other value builds preset 0) with the kind and
// line width, its lengths times k, centred on (x, y) by the box of its ends, spline
// and tails.
PlacedArrow make_default_arrow(int preset, int kind, float x, float y, float width, float k);

}  // namespace quorvane

// Pushes an undo step and adds the preset's arrow (the arrow_kind and arrow_width
// settings) centred on the sheet point, selected; its id, -1 for a preset above 11
// or without an active sheet.
int add_arrow_object(AppState& app, int preset, float x, float y);
