// Arrow geometry of the bridge: arrow ends aimed between two boxes with a gap
// to each, and the unit normal that puts captions above (or left of) an arrow.
#pragma once

#include "bridge/live_json.h"
#include "core/vec_pt.h"

namespace quorvane::live {

// Start and end on the line between the two box centres, gap mm outside each box;
// refused when the centres coincide or less than 4 mm of arrow would remain.
void arrow_ends_between(const SheetBox& a, const SheetBox& b, float gap, VecPt& start, VecPt& end);
// The unit normal of the arrow from p to q, pointing up the sheet (left for a
// vertical arrow).
VecPt arrow_up_normal(VecPt p, VecPt q);

}  // namespace quorvane::live
