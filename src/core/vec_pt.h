// VecPt: a 2D point or size of two floats, shared by the graph's drawing
// queries, the depiction and every painter.
#pragma once

namespace quorvane {

struct VecPt {
  float x = 0;
  float y = 0;
};

}  // namespace quorvane
