// The twelve ready-made arrows of the arrow palette as sheet arrows: straight
// arrows of three lengths and orientations, arcs of a quarter, half and three
// quarters of a circle in both senses, and arrows with two or three tails.
#pragma once

#include "core/document_records.h"

namespace quorvane {

// The preset's arrow (0..11; any other number builds preset 0) at scale k,
// centred on (x, y) by the box of its ends, spline and tail points.
PlacedArrow make_default_arrow(int preset, int kind, float x, float y, float width, float k);

}  // namespace quorvane
