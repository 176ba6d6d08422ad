// ImDrawListPainter: the ObjectPainter that draws on a Dear ImGui draw list (the
// canvas, tool-strip buttons, previews), so sheet objects look the same on screen
// as in the exported pictures that ScenePainter feeds.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

#include "depict/painter.h"

namespace quorvane {

// 0xAARRGGBB to the draw list's packed order (red and blue exchanged).
constexpr ImU32 argb_to_imgui(uint32_t argb) {
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

// The anti-aliased outline of an arc of the ellipse centre + Rot(rotation)
// (rx cos t, ry sin t) for t from start to end, written straight into the list: a
// core of width - 1 and a one-pixel fringe on each side (below width 1 a ramp
// whose centre carries alpha x width), closed when the sweep is a full turn, with
// faded caps otherwise. Colour in the draw list's order.
void stroke_elliptical_arc(ImDrawList* list, ImVec2 centre, float rx, float ry, float rotation,
                           float start, float end, float width, ImU32 colour);
// The segment count stroke_elliptical_arc uses (2 to 4096).
int elliptical_arc_segments(float rx, float ry, float sweep, float width);

class ImDrawListPainter : public ObjectPainter {
 public:
  explicit ImDrawListPainter(ImDrawList* list) : list_(list) {}
  void polyline(const std::vector<VecPt>& points, float width, uint32_t colour) override;
  void line(VecPt a, VecPt b, float width, uint32_t colour) override;
  void fill_triangle(VecPt a, VecPt b, VecPt c, uint32_t colour) override;
  void fill_circle(VecPt centre, float radius, uint32_t colour) override;
  void fill_convex(const std::vector<VecPt>& points, uint32_t colour) override;
  void circle(VecPt centre, float radius, float width, uint32_t colour) override;
  void ellipse(VecPt centre, float rx, float ry, float rotation, float width, uint32_t colour,
               bool filled) override;
  void arc(VecPt centre, float rx, float ry, float rotation, float start, float end, float width,
           uint32_t colour) override;
  void fill_polygon(const std::vector<VecPt>& points, uint32_t colour) override;

 private:
  ImDrawList* list_;
  std::vector<ImVec2> scratch_;
  const std::vector<ImVec2>& copy(const std::vector<VecPt>& points);
};

}  // namespace quorvane
