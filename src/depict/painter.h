// ObjectPainter: the one painting interface through which arrows, graphic
// objects, orbital pictures and stoichiometry tables are drawn, so the canvas and
// every exported picture share the same drawing code. ScenePainter is the
// implementation that appends items to a VectorScene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "depict/vector_scene.h"

namespace quorvane {

// Sheet millimetres to output units: (scale x + dx, scale y + dy).
struct ViewTransform {
  float scale = 1;
  float dx = 0;
  float dy = 0;
  VecPt map(float x, float y) const { return {scale * x + dx, scale * y + dy}; }
};

// Colours are 0xAARRGGBB; angles radians; widths in output units.
class ObjectPainter {
 public:
  virtual ~ObjectPainter() = default;
  // An open stroked polyline; fewer than two points draw nothing.
  virtual void polyline(const std::vector<VecPt>& points, float width, uint32_t colour) = 0;
  // One segment with flat ends.
  virtual void line(VecPt a, VecPt b, float width, uint32_t colour) = 0;
  virtual void fill_triangle(VecPt a, VecPt b, VecPt c, uint32_t colour) = 0;
  virtual void fill_circle(VecPt centre, float radius, uint32_t colour) = 0;
  virtual void fill_convex(const std::vector<VecPt>& points, uint32_t colour) = 0;
  virtual void circle(VecPt centre, float radius, float width, uint32_t colour) = 0;
  // centre + Rot(rotation) (rx cos t, ry sin t); filled ignores the width.
  virtual void ellipse(VecPt centre, float rx, float ry, float rotation, float width, uint32_t colour,
                       bool filled) = 0;
  // The stroked part of that ellipse for t from start to end (either way).
  virtual void arc(VecPt centre, float rx, float ry, float rotation, float start, float end, float width,
                   uint32_t colour) = 0;
  // Any simple polygon; fewer than three points draw nothing.
  virtual void fill_polygon(const std::vector<VecPt>& points, uint32_t colour) = 0;
  // The axis-aligned rectangle between the corners a and b, corners rounded by
  // `rounding`.
  virtual void fill_rect(VecPt a, VecPt b, float rounding, uint32_t colour) = 0;
  virtual void stroke_rect(VecPt a, VecPt b, float rounding, float width, uint32_t colour) = 0;
  // One line of plain text whose top left is `at`, `size` its font height; and
  // the width the painter gives it.
  virtual void text(VecPt at, float size, uint32_t colour, const std::string& text) = 0;
  virtual float text_width(const std::string& text, float size) = 0;
};

// Appends to a scene. Strokes take the colour blended over white ("#%06x");
// fills do too, and a translucent fill also records the unblended colour in
// fill_translucent with its opacity, for outputs that can show it.
// Rectangles and text are written blended over white in upper-case hex ("#RRGGBB",
// no translucent record); text in `text_family` (Aptos), measured with the given
// measurer (estimated sizes without one).
class ScenePainter : public ObjectPainter {
 public:
  explicit ScenePainter(VectorScene& scene, TextMeasure measure = {}) : scene_(scene), measure_(std::move(measure)) {}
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

  std::string text_family = "Aptos";

 private:
  void mark_translucent(uint32_t colour);
  VectorScene& scene_;
  TextMeasure measure_;
};

// "#rrggbb" of the colour blended over white by its alpha; "#RRGGBB" for the upper-case one.
std::string blended_colour_text(uint32_t argb);
std::string blended_colour_text_upper(uint32_t argb);

}  // namespace quorvane
