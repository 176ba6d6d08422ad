/*
 * Fits a box into a view of the given size and centres it there, changing nothing for an invalid
 * box.
 */
#include "workspace/view_zoom.h"

#include <algorithm>
#include <cmath>

#include "workspace/app_state.h"

void zoom_view_to_box(AppState& app, const quorvane::ObjectBounds& box, quorvane::VecPt size) {
  if (!box.valid) return;
  const float bw = box.x1 - box.x0, bh = box.y1 - box.y0;
  // Leaves 40 px free on each side, and the tighter axis decides: a 100 x 50 box in 880 x 280 px
  // gives min(200 / 50, 800 / 100) = 4.
  float z = std::min((size.y - 80) / std::max(bh, 1.0f), (size.x - 80) / std::max(bw, 1.0f));
  if (!std::isfinite(z)) return;
  z = std::clamp(z, kMinZoom, kMaxZoom);
  app.view.view_zoom = z;
  app.view.view_pan = {size.x / 2 - (box.x0 + box.x1) / 2 * z, size.y / 2 - (box.y0 + box.y1) / 2 * z};
}
