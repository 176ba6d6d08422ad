/*
 * Builds an arrow from a preset number around the origin, then moves it so that its extent is
 * centred on the requested point. Adding one to the sheet goes through the same builder at scale 1
 * and selects the new arrow if it got a positive id.
 */
#include "gui/tools/arrow_presets.h"

#include <algorithm>
#include <cmath>

#include "workspace/app_state.h"
#include "workspace/placement.h"
#include "workspace/undo_history.h"

namespace quorvane {

PlacedArrow make_default_arrow(int preset, int kind, float x, float y, float width, float k) {
  PlacedArrow a;
  a.type = uint8_t(kind);
  a.stroke = width;
  a.color = 0;
  auto straight = [&](float x1, float y1, float x2, float y2) {
    a.x1 = x1 * k, a.y1 = y1 * k, a.x2 = x2 * k, a.y2 = y2 * k;
    // The third point is the midpoint, which keeps the arrow straight.
    a.cx = 0.5f * (a.x1 + a.x2), a.cy = 0.5f * (a.y1 + a.y2);
  };
  const float pi = 3.14159265358979f;
  switch (preset) {
    case 1: straight(-12.5f, 0, 12.5f, 0); break;
    case 2: straight(0, -6, 0, 6); break;
    case 3: straight(-4.25f, -4.25f, 4.25f, 4.25f); break;
    case 4: a.set_arc(0, 0, 5 * k, pi, pi / 2); break;
    case 5: a.set_arc(0, 0, 5 * k, 0, -pi / 2); break;
    case 6: a.set_arc(0, 0, 5 * k, pi, pi); break;
    case 7: a.set_arc(0, 0, 5 * k, 0, -pi); break;
    case 8: a.set_arc(0, 0, 5 * k, pi, 1.5f * pi); break;
    case 9: a.set_arc(0, 0, 5 * k, 0, -1.5f * pi); break;
    case 10:
    case 11:
      straight(0, 0, 15, 0);
      a.tails = preset == 10 ? std::vector<float>{-8 * k, -6 * k, -8 * k, 6 * k}
                             : std::vector<float>{-8 * k, -6 * k, -8 * k, 0, -8 * k, 6 * k};
      break;
    default: straight(-7.5f, 0, 7.5f, 0); break;
  }
  float x0 = std::min(a.x1, a.x2), y0 = std::min(a.y1, a.y2);
  float x1 = std::max(a.x1, a.x2), y1 = std::max(a.y1, a.y2);
  for (const std::vector<float>* list : {&a.spline, &a.tails})
    for (size_t i = 0; i + 1 < list->size(); i += 2) {
      x0 = std::min(x0, (*list)[i]), x1 = std::max(x1, (*list)[i]);
      y0 = std::min(y0, (*list)[i + 1]), y1 = std::max(y1, (*list)[i + 1]);
    }
  // Tails count towards the extent. Preset 10 spans -8 to 15 at scale 1, so its centre is 3.5, and
  // placed at x = 100 its shaft starts at 96.5.
  a.translate(x - 0.5f * (x0 + x1), y - 0.5f * (y0 + y1));
  return a;
}

}  // namespace quorvane

int add_arrow_object(AppState& app, int preset, float x, float y) {
  // Refused before the undo call, so a failed request leaves no undo entry. Presets below 1 pass
  // and get the default straight arrow.
  if (preset > 11 || !app.document.current_sheet()) return -1;
  push_undo(app);
  const int id = add_arrow_to_sheet(
      app, quorvane::make_default_arrow(preset, app.arrow_kind, x, y, app.arrow_width, 1.0f));
  if (id > 0) {
    app.selection.clear();
    app.selection.current_arrow = id;
  }
  return id;
}
