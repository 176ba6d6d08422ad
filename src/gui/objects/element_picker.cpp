/*
 * Lays the atomic numbers out in a fixed 10 x 18 grid and draws it, together with a strip of quick
 * choices, as coloured buttons. The quick tiles and the full table share one tile function, which
 * takes its colours from the element and reports a click. The table just hands back the chosen
 * number, so what happens next is up to its caller. In the strip's popup, a click in either part
 * stores the symbol, arms drawing and closes the popup.
 */
#include "gui/objects/element_picker.h"

#include <algorithm>
#include <string>

#include "core/elements.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/drawing_choices.h"

namespace quorvane {

namespace {

constexpr const char* kQuickElements[12] = {"C", "N", "O", "S", "P", "F", "Cl", "Br", "I", "B", "Si", "Se"};

using Grid = std::array<std::array<uint8_t, 18>, 10>;

// Rows 0 to 6 hold the main table, row 7 stays zero as a gap, and rows 8 and 9 hold 57 to 71 and
// 89 to 103. run writes consecutive numbers rightwards: run(5, 3, 72, 86) fills columns 3 to 17.
Grid build_grid() {
  Grid g{};
  auto run = [&](int row, int col, int from, int to) {
    for (int z = from; z <= to; ++z) g[size_t(row)][size_t(col++)] = uint8_t(z);
  };
  g[0][0] = 1, g[0][17] = 2;
  run(1, 0, 3, 4), run(1, 12, 5, 10);
  run(2, 0, 11, 12), run(2, 12, 13, 18);
  run(3, 0, 19, 36);
  run(4, 0, 37, 54);
  run(5, 0, 55, 56), run(5, 3, 72, 86);
  run(6, 0, 87, 88), run(6, 3, 104, 118);
  run(8, 2, 57, 71);
  run(9, 2, 89, 103);
  return g;
}

const Grid& grid() {
  static const Grid g = build_grid();
  return g;
}

// The added term lets even a black channel lighten: 0 * 1.12 + 0.04 = 0.04. Alpha is left as it
// was.
ImVec4 scaled(ImVec4 c, float f, float add) {
  return ImVec4(std::min(c.x * f + add, 1.0f), std::min(c.y * f + add, 1.0f), std::min(c.z * f + add, 1.0f), c.w);
}

}  // namespace

int periodic_grid_cell(int row, int column) {
  if (row < 0 || row >= 10 || column < 0 || column >= 18) return 0;
  return grid()[size_t(row)][size_t(column)];
}

bool element_tile_button(int z, const char* label, ImVec2 size, bool selected) {
  const ImU32 fill = element_color_u32(z);
  const ImVec4 base = ImGui::ColorConvertU32ToFloat4(fill);
  ImGui::PushStyleColor(ImGuiCol_Button, base);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, scaled(base, 1.12f, 0.04f));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, scaled(base, 0.8f, 0));
  ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(contrast_text_color(fill)));
  const bool clicked = ImGui::Button(label, size);
  ImGui::PopStyleColor(4);
  if (selected)
    ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                        ImGui::GetColorU32(ImVec4(0.29f, 0.56f, 0.85f, 0.95f)), 0, 0, 2);
  return clicked;
}

bool periodic_table_picker(int* chosen, int current) {
  const float fs = ImGui::GetFontSize();
  const ImVec2 cell(1.625f * fs, 1.4375f * fs);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
  bool clicked = false;
  for (int row = 0; row < 10 && !clicked; ++row) {
    if (row == 8) ImGui::Dummy(ImVec2(1, 0.25f * fs));
    for (int col = 0; col < 18; ++col) {
      if (col > 0) ImGui::SameLine();
      const int z = periodic_grid_cell(row, col);
      if (z == 0) {
        // An empty cell still takes up a full tile, otherwise the elements after it would slide
        // out of their columns.
        ImGui::Dummy(cell);
        continue;
      }
      ImGui::PushID(z);
      if (element_tile_button(z, element_symbol(z).c_str(), cell, z == current)) {
        *chosen = z;
        clicked = true;
      }
      ImGui::PopID();
    }
  }
  ImGui::PopStyleVar();
  return clicked;
}

}  // namespace quorvane

void draw_element_picker(DrawingChoices& drawing, float s) {
  using namespace quorvane;
  if (ImGui::Button(drawing.draw_element.c_str(), ImVec2(44 * s, 30 * s))) ImGui::OpenPopup("##elem_picker");
  imgui_compat::set_item_tooltip("Element for drawing (click to choose)");
  if (!ImGui::BeginPopup("##elem_picker")) return;
  const int current = element_number(drawing.draw_element);
  const float fs = ImGui::GetFontSize();
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
  for (int i = 0; i < 12; ++i) {
    if (i % 6 != 0) ImGui::SameLine();
    const int z = element_number(kQuickElements[i]);
    // The same symbols appear again in the table below, whose ids are the atomic numbers, so the
    // quick tiles start at 1000 to keep the two sets apart.
    ImGui::PushID(1000 + i);
    if (element_tile_button(z, kQuickElements[i], ImVec2(1.875f * fs, 1.625f * fs), z == current)) {
      drawing.draw_element = kQuickElements[i];
      drawing.element_armed = true;
      ImGui::CloseCurrentPopup();
    }
    ImGui::PopID();
  }
  ImGui::PopStyleVar();
  ImGui::Separator();
  int chosen = 0;
  if (periodic_table_picker(&chosen, current)) {
    drawing.draw_element = element_symbol(chosen);
    drawing.element_armed = true;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}
