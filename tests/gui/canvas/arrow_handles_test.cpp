/*
 * Checks that an arrow's handles lie on what is drawn and are found where they lie. For each
 * sample arrow, handle points and polyline come from the same view and origin, so they compare
 * directly in screen pixels. The same points then go back through the hit test, which must name
 * the matching handle.
 */
#include "gui/canvas/arrow_handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/test_app.h"

using namespace quorvane;

namespace {

// Takes the shortest distance over the segments, clamping each projection to the segment's ends. A
// zero-length segment counts as its start point; a path of fewer than two points gives 1e30.
float distance_to_path(ImVec2 p, const std::vector<ImVec2>& path) {
  float best = 1e30f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const ImVec2 a = path[i], b = path[i + 1];
    const float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const float t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
  }
  return best;
}

TEST(ArrowHandles, TheBendHandleSitsOnTheDrawnCurveAndEachHandleIsFoundAtItsPoint) {
  qvtest::TestApp app;
  app.view.view_zoom = 4;
  app.view.view_pan = {30, 20};
  const ImVec2 origin(100, 50);
  const struct {
    float x1, y1, x2, y2, cx, cy;
  } arrows[] = {
      {10, 10, 30, 10, 20, 18},   // bent down
      {10, 10, 30, 10, 20, 2},    // bent up
      {10, 10, 20, 30, 30, 15},   // slanted, strongly bent
      {10, 10, 40, 25, 25, 17.5f},  // straight: the control point is the middle
  };
  for (const auto& c : arrows) {
    PlacedArrow a;
    a.id = 3;
    a.x1 = c.x1, a.y1 = c.y1, a.x2 = c.x2, a.y2 = c.y2, a.cx = c.cx, a.cy = c.cy;
    ImVec2 start, end, middle, side;
    arrow_handle_points(app, origin, a, start, end, middle, side);
    const std::vector<ImVec2> path = arrow_screen_polyline(app, origin, a);
    ASSERT_GE(path.size(), 2u);
    EXPECT_LE(distance_to_path(middle, path), 1.0f) << "control " << c.cx << ", " << c.cy;
    EXPECT_LE(distance_to_path(start, path), 1.0f);
    EXPECT_LE(distance_to_path(end, path), 1.0f);
    // The bend handle halves the path: as far along it from either end.
    float along = 0, to_middle = 0, nearest = 1e30f;
    // Here along is the length before segment i, so adding the stretch from path[i] gives the
    // handle's position on the path. It must be read before along grows by this segment.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      const float d = distance_to_path(middle, {path[i], path[i + 1]});
      if (d < nearest) nearest = d, to_middle = along + std::hypot(middle.x - path[i].x, middle.y - path[i].y);
      along += std::hypot(path[i + 1].x - path[i].x, path[i + 1].y - path[i].y);
    }
    EXPECT_NEAR(to_middle / along, 0.5f, 0.12f) << "control " << c.cx << ", " << c.cy;

    // The hit test takes coordinates relative to origin, while the handle points already include
    // it, hence the subtraction.
    auto at = [&](ImVec2 p) { return arrow_handle_at(app, origin, a, p.x - origin.x, p.y - origin.y); };
    EXPECT_EQ(at(start), ARROW_HANDLE_START);
    EXPECT_EQ(at(end), ARROW_HANDLE_END);
    EXPECT_EQ(at(ImVec2(middle.x + 5, middle.y)), ARROW_HANDLE_BEND);
    EXPECT_EQ(at(side), ARROW_HANDLE_WIDTH);
    EXPECT_EQ(at(arrow_rotation_handle(app, origin, a)), ARROW_HANDLE_ROTATE);
    EXPECT_EQ(at(ImVec2(start.x - 40, start.y - 40)), ARROW_HANDLE_NONE);
  }
}

}  // namespace
