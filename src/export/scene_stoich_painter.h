// SceneStoichPainter: the stoichiometry-table painter that appends items to a
// VectorScene, table millimetres times s (scene units per millimetre).
#pragma once

#include "depict/vector_scene.h"
#include "reaction/stoich_painter.h"

namespace quorvane {

class SceneStoichPainter : public stoichtab::StoichPainter {
 public:
  SceneStoichPainter(VectorScene& scene, float s, const TextMeasure& measure)
      : scene_(scene), s_(s), measure_(measure) {}
  void fill_rect(float x0, float y0, float x1, float y1, uint32_t colour, float rounding) override;
  void stroke_rect(float x0, float y0, float x1, float y1, uint32_t colour, float rounding,
                   float thickness) override;
  void line(float x0, float y0, float x1, float y1, uint32_t colour, float thickness) override;
  float text_width(const std::string& text, float size) override;
  void text(float x, float y, float size, uint32_t colour, const std::string& text) override;
  void cell_frame(float, float, float) override {}
  void cell_hit_box(int, int, bool, float, float, float, float) override {}

 private:
  VectorScene& scene_;
  float s_;
  const TextMeasure& measure_;
};

// "#RRGGBB" of a colour packed red-lowest, blended over white by its alpha.
std::string stoich_colour_text(uint32_t abgr);

}  // namespace quorvane
