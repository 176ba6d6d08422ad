/*
 * Places a sheet arrow's path, box and edit handles on the screen and finds the handle under the
 * mouse. Hit testing computes its points with the same functions that supply the handle positions,
 * so a change to a position moves its grab area too. Points are in screen pixels, with origin the
 * canvas corner, while the mouse position comes in relative to that corner.
 */
#include "gui/canvas/arrow_handles.h"

#include <algorithm>
#include <cmath>

#include "depict/arrows.h"
#include "gui/canvas/sheet_geometry.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/placement.h"

using namespace quorvane;

namespace {


}  // namespace

std::vector<ImVec2> arrow_screen_polyline(const AppState& app, ImVec2 origin, const PlacedArrow& arrow) {
  ViewTransform t;
  // A zoom of zero or less counts as 1, so the path does not collapse or flip.
  t.scale = app.view.view_zoom > 0 ? app.view.view_zoom : 1.0f;
  t.dx = origin.x + app.view.view_pan.x;
  t.dy = origin.y + app.view.view_pan.y;
  std::vector<ImVec2> out;
  for (const VecPt& p : arrow_path_points(arrow, t)) out.emplace_back(p.x, p.y);
  return out;
}

bool arrow_screen_bounds(const AppState& app, ImVec2 origin, const PlacedArrow& arrow, ImVec2& min, ImVec2& max) {
  const std::vector<ImVec2> path = arrow_screen_polyline(app, origin, arrow);
  if (path.empty()) return false;
  // Starts inside out so that the first point sets both corners; min and max are left untouched
  // when there is no path.
  min = ImVec2(1e9f, 1e9f);
  max = ImVec2(-1e9f, -1e9f);
  auto add = [&](ImVec2 p) {
    min = ImVec2(std::min(min.x, p.x), std::min(min.y, p.y));
    max = ImVec2(std::max(max.x, p.x), std::max(max.y, p.y));
  };
  for (const ImVec2& p : path) add(p);
  // tails is a flat list of x, y pairs in sheet units, and a trailing single number is ignored.
  for (size_t i = 0; i + 1 < arrow.tails.size(); i += 2)
    add(sheet_to_screen(app, origin, arrow.tails[i], arrow.tails[i + 1]));
  return true;
}

void arrow_handle_points(const AppState& app, ImVec2 origin, const PlacedArrow& a, ImVec2& start, ImVec2& end,
                         ImVec2& middle, ImVec2& side) {
  start = sheet_to_screen(app, origin, a.x1, a.y1);
  end = sheet_to_screen(app, origin, a.x2, a.y2);
  middle = ImVec2(0.5f * (start.x + end.x), 0.5f * (start.y + end.y));
  // For a single curve, the middle is the quadratic Bezier at t = 0.5, not its control point:
  // start (0,0), control (50,40) and end (100,0) give (50,20). Straight arrows and splines of four
  // or more points keep the midpoint of the chord.
  if (a.spline.size() / 2 < 4 && !a.is_straight()) {
    const ImVec2 c = sheet_to_screen(app, origin, a.cx, a.cy);
    middle = ImVec2((start.x + 2 * c.x + end.x) / 4, (start.y + 2 * c.y + end.y) / 4);
  }
  const float dx = end.x - start.x, dy = end.y - start.y, len = std::hypot(dx, dy);
  const float o = a.stroke * 8 + 14;
  // The width handle sits at right angles to the chord, farther out for thicker strokes: stroke 1
  // gives 22 pixels, so a middle of (50,20) on a level chord puts it at (50,42). A chord too short
  // to have a direction puts it to the left instead of dividing by almost zero.
  side = len > 0.1f ? ImVec2(middle.x - o * dy / len, middle.y + o * dx / len) : ImVec2(middle.x - o, middle.y);
}

ImVec2 arrow_rotation_handle(const AppState& app, ImVec2 origin, const PlacedArrow& arrow) {
  ObjectBounds box;
  if (arrow_bounds(const_cast<AppState&>(app), arrow, box)) {
    const ImVec2 lo = sheet_to_screen(app, origin, box.x0, box.y0);
    const ImVec2 hi = sheet_to_screen(app, origin, box.x1, box.y1);
    return ImVec2(0.5f * (lo.x + hi.x), lo.y - 26);
  }
  return sheet_to_screen(app, origin, arrow.x1, arrow.y1);
}

// Handles can overlap, and the first test that passes wins, so the order of the tests decides what
// is grabbed.
int arrow_handle_at(const AppState& app, ImVec2 origin, const PlacedArrow& a, float mx, float my) {
  const ImVec2 m(origin.x + mx, origin.y + my);
  auto near = [&](ImVec2 p, float r) { return screen_distance(p, m) <= r; };
  // i steps over x, y pairs, so i / 2 is the point's number: the second tail point, at i = 2,
  // returns 101.
  for (size_t i = 0; i + 1 < a.tails.size(); i += 2)
    if (near(sheet_to_screen(app, origin, a.tails[i], a.tails[i + 1]), 8)) return ARROW_HANDLE_TAIL + int(i / 2);
  for (size_t i = 0; i + 1 < a.nodes.size(); i += 2)
    if (near(sheet_to_screen(app, origin, a.nodes[i], a.nodes[i + 1]), 8)) return ARROW_HANDLE_NODE + int(i / 2);
  ImVec2 start, end, middle, side;
  arrow_handle_points(app, origin, a, start, end, middle, side);
  const bool spline = a.spline.size() / 2 >= 4;
  // A spline offers its ends only if it has nodes, and never a bend handle, as its shape does not
  // come from the single control point.
  if (!spline || !a.nodes.empty()) {
    if (near(start, 8)) return ARROW_HANDLE_START;
    if (near(end, 8)) return ARROW_HANDLE_END;
    if (!spline && near(middle, 8)) return ARROW_HANDLE_BEND;
  }
  if (near(side, 8)) return ARROW_HANDLE_WIDTH;
  if (near(arrow_rotation_handle(app, origin, a), 12)) return ARROW_HANDLE_ROTATE;
  return ARROW_HANDLE_NONE;
}
