/*
 * Turns charges into text and paints them, plain or with a circled sign, along with radical dots.
 * An atom's charge passes through its charge mark, if any, which shifts and scales it, and then
 * reaches the common text painter. Measuring and painting split the text in the same way and use
 * the same proportions, so both must be changed together.
 */
#include "gui/canvas/charge_painter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "depict/structure_scene.h"
#include "depict/vector_scene.h"
#include "gui/canvas/rich_label.h"

namespace quorvane {

std::string charge_text(int charge) {
  if (charge == 0) return {};
  const char* sign = charge > 0 ? "+" : "-";
  const int m = std::abs(charge);
  if (m == 1) return sign;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d%s", m, sign);
  return buf;
}

// The circled width is the circle's diameter, twice the 0.42 radius used in painting, plus body
// and gap. At size 10 with a body 6 pixels wide that is 8.4 + 6 + 2.2 = 16.6.
float charge_label_width(const FaceLadder* ladder, const Style& style, const std::string& text, float size) {
  ImFont* face = ladder_face(ladder, size);
  std::string body, sign;
  if (style.charge_circled && split_trailing_charge(text, body, sign))
    return 0.84f * size + (body.empty() ? 0.0f : face_text_size(face, size, body.c_str()).x + 0.22f * size);
  return face_text_size(face, size, text.c_str()).x;
}

void draw_charge_text(ImDrawList* list, const FaceLadder* ladder, const Style& style, const char* text, float size,
                      ImVec2 top_left, ImU32 colour) {
  if (!list || !text || !*text) return;
  ImFont* face = ladder_face(ladder, size);
  std::string body, sign;
  if (!style.charge_circled || !split_trailing_charge(text, body, sign)) {
    list->AddText(face, size, top_left, colour, text);
    return;
  }
  const float r = 0.42f * size;
  // Line thickness grows with the text but stays at least one pixel: size 20 gives 1.5 plain and
  // 2.7 bold.
  const float t = std::max((style.charge_bold ? 1.8f : 1.0f) * 0.075f * size, 1.0f);
  float x = top_left.x;
  if (!body.empty()) {
    list->AddText(face, size, top_left, colour, body.c_str());
    x += face_text_size(face, size, body.c_str()).x + 0.22f * size;
  }
  const ImVec2 c(x + r, top_left.y + 0.5f * size);
  list->AddCircle(c, r, colour, 20, t);
  list->AddRectFilled(ImVec2(c.x - 0.56f * r, c.y - t / 2), ImVec2(c.x + 0.56f * r, c.y + t / 2), colour);
  // The horizontal bar above serves both signs; only a plus gets the upright one.
  if (sign == "+")
    list->AddRectFilled(ImVec2(c.x - t / 2, c.y - 0.56f * r), ImVec2(c.x + t / 2, c.y + 0.56f * r), colour);
}

void draw_atom_charge(ImDrawList* list, const FaceLadder* ladder, const Style& style, const MoleculeGraph& graph,
                      int atom, float scale, const std::string& text, float size, ImVec2 top_left, ImU32 colour) {
  const auto it = graph.charge_marks.find(atom);
  if (it == graph.charge_marks.end()) {
    draw_charge_text(list, ladder, style, text.c_str(), size, top_left, colour);
    return;
  }
  const ChargeMark& m = it->second;
  const float w = charge_label_width(ladder, style, text, size);
  // The mark's offset, in graph units, moves the label's centre, not its corner, so scaling leaves
  // the centre in place. At scale 20, dx = 1 moves it 20 pixels right. The width is measured again
  // at the new size before going back to a corner.
  const ImVec2 c(top_left.x + w / 2 + scale * m.dx, top_left.y + size / 2 + scale * m.dy);
  const float s = size * m.scale;
  // Written as a negation so that a NaN size is refused along with zero and negative ones.
  if (!(s > 0) || s > 1e5f) return;
  const float w2 = charge_label_width(ladder, style, text, s);
  draw_charge_text(list, ladder, style, text.c_str(), s, ImVec2(c.x - w2 / 2, c.y - s / 2), colour);
}

ImU32 style_color_override(const Style& style, ImU32 fallback, bool monochrome) {
  if (monochrome || style.charge_color.empty()) return fallback;
  float r, g, b;
  if (!parse_color(style.charge_color, r, g, b)) return fallback;
  // Clamping comes first because converting an out-of-range float to unsigned is undefined; 0.5
  // becomes 128.
  auto ch = [](float v) { return unsigned(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return IM_COL32(ch(r), ch(g), ch(b), 255);
}

void draw_radical_dots(ImDrawList* list, int count, float font_size, ImVec2 centre, float half_height,
                       ImU32 colour) {
  const RadicalDots dots = radical_dot_row(count, font_size, centre.x, centre.y, half_height);
  for (int i = 0; i < dots.count; ++i) list->AddCircleFilled(ImVec2(dots.x[i], dots.y), dots.radius, colour, 12);
}

}  // namespace quorvane
