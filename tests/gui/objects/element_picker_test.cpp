/*
 * Checks the element colours, the layout of the periodic table and the choice of a drawing element
 * by clicking tiles in a popup. The click test draws the picker headless and finds its targets
 * from the font size and the style's spacing.
 */
#include "gui/objects/element_picker.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "support/imgui_harness.h"
#include "support/test_app.h"

using namespace quorvane;

TEST(ElementPicker, ColoursAndTheirLabelContrast) {
  // Colours are packed as alpha, blue, green, red from the top byte down. Atomic numbers outside 1
  // to 118 get the same grey as carbon.
  EXPECT_EQ(element_color_u32(0), 0xFF909090u);
  EXPECT_EQ(element_color_u32(119), 0xFF909090u);
  EXPECT_EQ(element_color_u32(6), 0xFF909090u);    // carbon
  EXPECT_EQ(element_color_u32(7), 0xFFF85030u);    // nitrogen 0x3050F8, red and blue swapped
  EXPECT_EQ(element_color_u32(1), 0xFFFFFFFFu);
  EXPECT_EQ(element_color_u32(110), 0xFF2600EBu);  // from meitnerium on
  EXPECT_EQ(element_color_u32(118), element_color_u32(109));
  EXPECT_EQ(contrast_text_color(element_color_u32(6)), 0xFF141414u);  // luma 144
  EXPECT_EQ(contrast_text_color(element_color_u32(7)), 0xFFFFFFFFu);
  // The boundary: luma 140 is still dark enough for white.
  EXPECT_EQ(contrast_text_color(0xFF8C8C8C), 0xFFFFFFFFu);
  EXPECT_EQ(contrast_text_color(0xFF8D8D8D), 0xFF141414u);
}

TEST(ElementPicker, PeriodicGrid) {
  // Rows 0 to 6 are the main table, row 7 is an empty gap, and rows 8 and 9 hold 57 to 71 and 89
  // to 103 in columns 2 to 16. Their places in the main table, (5, 2) and (6, 2), stay empty, and
  // positions off the grid give 0.
  const struct {
    int row, col, z;
  } cells[] = {{0, 0, 1},   {0, 1, 0},   {0, 17, 2},  {1, 1, 4},   {1, 12, 5},  {2, 17, 18}, {3, 0, 19},
               {4, 17, 54}, {5, 2, 0},   {5, 3, 72},  {6, 2, 0},   {6, 17, 118}, {7, 5, 0},  {8, 2, 57},
               {8, 16, 71}, {9, 2, 89},  {9, 16, 103}, {8, 17, 0}, {10, 0, 0},  {-1, 0, 0}};
  for (const auto& c : cells) EXPECT_EQ(periodic_grid_cell(c.row, c.col), c.z) << c.row << "," << c.col;
  int count = 0;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 18; ++c) count += periodic_grid_cell(r, c) != 0;
  // One filled cell per element: a tile missing or too many would change the sum.
  EXPECT_EQ(count, 118);
}

TEST(ElementPicker, TilesChooseTheDrawingElement) {
  qvtest::ImGuiHarness h;
  qvtest::TestApp app;
  app.drawing.draw_element = "OTs";  // not an element: shown, no tile selected
  auto frame = [&] {
    h.frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(80, 200));
      ImGui::Begin("strip", nullptr, ImGuiWindowFlags_NoDecoration);
      draw_element_picker(app.drawing, 1);
      ImGui::End();
    });
  };
  // Press and release need a frame each, because ImGui detects a click from the change between
  // frames.
  auto click = [&](ImVec2 at) {
    h.mouse_move(at);
    frame();
    h.mouse_down();
    frame();
    h.mouse_up();
    frame();
  };
  frame();
  const ImVec2 button(8 + 22, 8 + 15);
  click(button);
  ImGuiWindow* popup = nullptr;
  // The popup is found by its flag, so the test does not depend on its name.
  for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
    if (w->Active && (w->Flags & ImGuiWindowFlags_Popup)) popup = w;
  ASSERT_NE(popup, nullptr);
  const float fs = ImGui::GetFontSize();
  const ImVec2 first = popup->DC.CursorStartPos;
  const ImVec2 spacing = ImGui::GetStyle().ItemSpacing;
  // Second quick tile: nitrogen.
  click(ImVec2(first.x + 1.875f * fs + spacing.x + 5, first.y + 5));
  EXPECT_EQ(app.drawing.draw_element, "N");
  EXPECT_TRUE(app.drawing.element_armed);
  // Carbon while carbon is current still counts as a choice.
  app.drawing.draw_element = "C";
  // Cleared so that only the next click can set it again.
  app.drawing.element_armed = false;
  // The popup is opened anew at the same place, so the tile position measured before still holds.
  click(button);
  click(ImVec2(first.x + 5, first.y + 5));
  EXPECT_EQ(app.drawing.draw_element, "C");
  EXPECT_TRUE(app.drawing.element_armed);
}
