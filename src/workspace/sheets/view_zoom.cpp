/*
 * Fits the view to a box by taking the tighter of the two axis zooms, clamping it, and only then
 * working out the pan from the clamped value.
 */
#include "workspace/sheets/view_zoom.h"

#include <algorithm>
#include <cmath>

#include "workspace/state/view_state.h"

void zoom_view_to_box(ViewState& view, const quorvane::ObjectBounds& box, quorvane::VecPt size) {
  if (!box.valid) return;
  const float room_x = size.x - kScrollbarBand, room_y = size.y - kScrollbarBand;
  const float bw = box.x1 - box.x0, bh = box.y1 - box.y0;
  // A side under 1 mm counts as 1, so a single point divides by no zero.
  float z = std::min((room_y - 2 * kFitMargin) / std::max(bh, 1.0f), (room_x - 2 * kFitMargin) / std::max(bw, 1.0f));
  if (!std::isfinite(z)) return;
  z = std::clamp(z, kMinZoom, kMaxZoom);
  view.view_zoom = z;
  view.view_pan = {room_x / 2 - (box.x0 + box.x1) / 2 * z, room_y / 2 - (box.y0 + box.y1) / 2 * z};
}
