// Where a figure's frozen drawing is shown inside its box: scaled to fit and
// centred, for every painter of figures.
#pragma once

#include "core/document_records.h"

namespace quorvane {

// The scale and the top-left corner of the drawing in sheet units; false when the
// drawing has no size or the box gives no positive scale (nothing is drawn).
bool figure_drawing_frame(const PlacedFigure& figure, float& scale, float& left, float& top);

}  // namespace quorvane
