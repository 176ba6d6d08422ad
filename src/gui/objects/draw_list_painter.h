// Painting onto a Dear ImGui draw list: the ObjectPainter that arrows and
// graphics are drawn through on the palettes, and the items of a VectorScene
// mapped onto the screen (template thumbnails).
#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

#include "depict/painter.h"
#include "depict/vector_scene.h"

namespace quorvane::guirender {

// 0xAARRGGBB to the draw list's packed colour (red and blue swapped).
ImU32 argb_to_im(uint32_t argb);

// Any simple polygon, filled by ear clipping (Dear ImGui 1.86 fills only convex
// outlines); a polygon that does not clip falls back to a convex fill.
void fill_simple_polygon(ImDrawList* draw_list, const std::vector<ImVec2>& points, ImU32 colour);

class DrawListPainter : public ObjectPainter {
 public:
  explicit DrawListPainter(ImDrawList* draw_list) : dl_(draw_list) {}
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
  ImDrawList* dl_;
};

// Paints scene items with every point mapped to offset + k * point; text runs use
// the given font (the current one when null). Images are skipped.
void draw_scene_items(ImDrawList* draw_list, const std::vector<SceneItem>& items, float k,
                      ImVec2 offset, ImFont* font = nullptr);

}  // namespace quorvane::guirender
