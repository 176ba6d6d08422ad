// Painting on a Dear ImGui draw list, the one way the user interface draws what
// depict describes: the ObjectPainter that arrows, graphics and previews are
// drawn through (the canvas, the palettes, the tool previews), the items of a
// vector scene (template thumbnails, 3D models), and structure plans mapped onto
// the screen, with the label faces of the font registry. Colours stored in the
// model are 0xRRGGBB, painter colours 0xAARRGGBB, draw-list colours red lowest.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "depict/painter.h"
#include "depict/structure_plan.h"
#include "depict/vector_scene.h"

struct FaceLadder;

namespace quorvane {

// Graph (x, y) to a screen point.
using GraphToScreen = std::function<ImVec2(float, float)>;

// 0xAARRGGBB to the draw list's packed order (red and blue exchanged).
constexpr ImU32 argb_to_imgui(uint32_t argb) {
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}
// A model colour 0xRRGGBB as an opaque draw-list colour.
ImU32 opaque_model_colour(int32_t rgb);

// The anti-aliased outline of an arc of the ellipse centre + Rot(rotation)
// (rx cos t, ry sin t) for t from start to end, written straight into the list: a
// core of width - 1 and a one-pixel fringe on each side (below width 1 a ramp
// whose centre carries alpha x width), closed when the sweep is a full turn, with
// faded caps otherwise. Colour in the draw list's order.
void stroke_elliptical_arc(ImDrawList* list, ImVec2 centre, float rx, float ry, float rotation,
                           float start, float end, float width, ImU32 colour);
// The segment count stroke_elliptical_arc uses (2 to 4096).
int elliptical_arc_segments(float rx, float ry, float sweep, float width);

// Text is drawn in `font` (the current one when null) and left out below 2.5 pixels.
class DrawListPainter : public ObjectPainter {
 public:
  explicit DrawListPainter(ImDrawList* list, ImFont* font = nullptr) : list_(list), font_(font) {}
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
  void fill_rect(VecPt a, VecPt b, float rounding, uint32_t colour) override;
  void stroke_rect(VecPt a, VecPt b, float rounding, float width, uint32_t colour) override;
  void text(VecPt at, float size, uint32_t colour, const std::string& text) override;
  float text_width(const std::string& text, float size) override;

 private:
  ImFont* face() const;
  ImDrawList* list_;
  ImFont* font_ = nullptr;
  std::vector<ImVec2> scratch_;
  const std::vector<ImVec2>& copy(const std::vector<VecPt>& points);
};

// Scene items with every point mapped to offset + k * point; text runs in the
// given font (the current one when null), skipped below 3 pixels. Images are
// left out.
void paint_scene_items(ImDrawList* list, const std::vector<SceneItem>& items, float k, ImVec2 offset,
                       ImFont* font = nullptr);

// How a plan lies on the screen: plan point p at offset + k * p.
struct PlanView {
  float k = 1;
  ImVec2 offset;
  // Labels drawn with the faces of their family and style, this ladder for
  // runs of no family of their own.
  const FaceLadder* ladder = nullptr;
  // Per atom slot, 0 or a colour (0xAARRGGBB) that replaces the colour of the
  // atom's label, charge and radical dots (the live warnings).
  const std::vector<uint32_t>* atom_colours = nullptr;
};

// Shapes [begin, end) of the plan.
void paint_plan(ImDrawList* list, const StructurePlan& plan, const PlanView& view, size_t begin, size_t end);

// The screen box of a plan shape as paint_plan draws it, a text by its runs from
// first_run on at the widths of their faces; false when it draws nothing there.
bool plan_shape_box(const SceneItem& shape, const PlanView& view, size_t first_run, ImVec2& min, ImVec2& max);

}  // namespace quorvane
