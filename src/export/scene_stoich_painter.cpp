/*
 * Turns the table painter's calls into VectorScene items, multiplying positions and sizes in table
 * millimetres by s_ on the way in. The scene's colours are plain "#RRGGBB" text, so translucency
 * is settled here rather than by whoever draws the scene.
 */
#include "export/scene_stoich_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvane {

// Half-transparent red, 0x800000FF, has a = 128/255: red stays 255, green and blue become 127,
// giving "#FF7F7F".
std::string stoich_colour_text(uint32_t abgr) {
  const double a = double(abgr >> 24) / 255.0;
  auto ch = [&](int shift) { return unsigned(std::lround(double((abgr >> shift) & 0xFF) * a + (1 - a) * 255)); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ch(0), ch(8), ch(16));
  return buf;
}

void SceneStoichPainter::fill_rect(float x0, float y0, float x1, float y1, uint32_t colour, float rounding) {
  // A zero alpha byte means no fill. Without this return it would become opaque "#FFFFFF" and
  // cover what lies beneath.
  if (colour <= 0xFFFFFFu) return;
  scene_.add_rounded_rect(s_ * x0, s_ * y0, s_ * x1, s_ * y1, stoich_colour_text(colour), s_ * rounding);
}

void SceneStoichPainter::stroke_rect(float x0, float y0, float x1, float y1, uint32_t colour, float,
                                     float thickness) {
  scene_.add_polyline({{s_ * x0, s_ * y0}, {s_ * x1, s_ * y0}, {s_ * x1, s_ * y1}, {s_ * x0, s_ * y1}},
                      stoich_colour_text(colour), std::max(s_ * thickness, 0.5f));
}

void SceneStoichPainter::line(float x0, float y0, float x1, float y1, uint32_t colour, float thickness) {
  scene_.add_line(s_ * x0, s_ * y0, s_ * x1, s_ * y1, stoich_colour_text(colour), std::max(s_ * thickness, 0.5f));
}

// Measured at the scene size the text is drawn in, then divided by s_, because the table is laid
// out in millimetres.
float SceneStoichPainter::text_width(const std::string& text, float size) {
  const TextMeasure& m = measure_ ? measure_ : TextMeasure(approx_text_size);
  return m(text, s_ * size).x / s_;
}

void SceneStoichPainter::text(float x, float y, float size, uint32_t colour, const std::string& text) {
  if (text.empty()) return;
  SceneItem item;
  item.kind = kSceneText;
  item.points = {{s_ * x, s_ * y}};
  item.fill = stoich_colour_text(colour);
  item.font_family = "Aptos";
  SceneTextRun run;
  run.text = text;
  run.size = s_ * size;
  item.runs.push_back(std::move(run));
  scene_.items.push_back(std::move(item));
}

}  // namespace quorvane
