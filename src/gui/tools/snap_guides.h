// Snapping a dragged box to the edges, centres and gaps of the other objects, with
// the guide segments the canvas draws while the drag lasts. Pure geometry on
// axis-aligned boxes in the caller's units.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvane {

struct SnapBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The space between a box and the next one along an axis.
struct BoxGap {
  float from = 0;    // hi of the earlier box
  float to = 0;      // lo of the later box
  float middle = 0;  // middle of the two boxes' overlap across
};

struct AxisSnap {
  bool found = false;
  float delta = 0;
  float weight = 0;  // smaller is better
  float position = 0;  // the guide's place; not a number for a gap snap
  float from = 0, to = 0;
  bool gap = false;
  float gap_size = 0;
  int32_t box = -1;  // reference box of a gap snap
};

struct SnapGuide {
  bool vertical = false;
  float position = 0;
  float from = 0, to = 0;
  bool gap_marker = false;
};

struct SnapResult {
  float dx = 0, dy = 0;
  std::vector<SnapGuide> guides;
};

SnapResult snap_moving_box(const SnapBox& box, const std::vector<SnapBox>& others, float dx, float dy,
                           float threshold);
AxisSnap snap_axis(const SnapBox& moved, const std::vector<SnapBox>& boxes, int axis, float threshold);
std::vector<BoxGap> box_gaps(const std::vector<SnapBox>& boxes, int axis);
// Spacing markers for a gap snap: the new spacing and every equal one among the boxes.
void add_gap_guides(int axis, const AxisSnap& snap, const std::vector<SnapBox>& boxes,
                    const SnapBox& snapped, std::vector<SnapGuide>& guides);

}  // namespace quorvane
