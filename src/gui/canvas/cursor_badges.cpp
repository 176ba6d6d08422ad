/*
 * Paints a small disc beside the pointer for the armed element, working out its place and colours
 * afresh each frame from the drawing choices.
 */
#include "gui/canvas/cursor_badges.h"

#include <algorithm>

#include "core/elements.h"
#include "gui/canvas/canvas_frame.h"
#include "gui/canvas/element_colours.h"
#include "workspace/state/app_records.h"
#include "workspace/state/drawing_choices.h"

void paint_element_badge(CanvasFrame& f) {
  const AppState& app = f.app;
  if (f.capture || !drawing_of(app).element_armed) return;
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  const ImVec2 local(mouse.x - f.origin.x, mouse.y - f.origin.y);
  // The right and lower edges are exclusive, and a NaN position fails too.
  if (!(local.x >= 0 && local.y >= 0 && local.x < f.size.x && local.y < f.size.y)) return;
  const int z = quorvane::element_number(drawing_of(app).draw_element);
  // A symbol that yields no element number gets no badge.
  if (z <= 0) return;
  const ImU32 fill = quorvane::element_color_u32(z);
  const char* t = drawing_of(app).draw_element.c_str();
  const ImVec2 s = ImGui::CalcTextSize(t);
  // The radius has a floor of 10. Text 22 pixels wide gives 16, putting the centre 32 pixels right
  // of and below the pointer.
  const float r = std::max(s.x / 2 + 5, 10.0f);
  const ImVec2 c(mouse.x + 16 + r, mouse.y + 16 + r);
  f.list->AddCircleFilled(c, r, fill, 24);
  f.list->AddCircle(c, r, IM_COL32(0x1E, 0x1E, 0x1E, 0xC8), 24, 1.2f);
  f.list->AddText(ImVec2(c.x - s.x / 2, c.y - s.y / 2), quorvane::contrast_text_color(fill), t);
}
