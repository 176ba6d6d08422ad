/*
 * Exercises colour blending, star drawing and theme switching; the last two run inside an ImGui
 * harness because they read ImGui's current window and its global style.
 */
#include "app/ui_theme.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "support/imgui_harness.h"

using namespace quorvane;

TEST(UiTheme, BlendAndStar) {
  // Halfway between 0 and 255 is 127.5, which rounds up to 0x80; truncating would give 0x7F.
  EXPECT_EQ(blend_rgb(0x000000, 0xFFFFFF, 0.5f), 0x808080);
  EXPECT_EQ(blend_rgb(0x102030, 0xFFFFFF, 0), 0x102030);
  EXPECT_EQ(blend_rgb(0x102030, 0xA0B0C0, 1), 0xA0B0C0);
  qvtest::ImGuiHarness ui;
  ui.frame([] {
    ImGui::Begin("star");
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const int before = dl->VtxBuffer.Size;
    draw_star(dl, 50, 50, 6, IM_COL32(0xEE, 0xAB, 0x14, 255));
    EXPECT_GE(dl->VtxBuffer.Size - before, 10);
    ImGui::End();
  });
}

TEST(UiTheme, SizesAreSetNotScaledTwice) {
  qvtest::ImGuiHarness ui;
  apply_ui_theme(true);
  // A copy, since GetStyle() returns a reference to the one style that later apply_ui_theme()
  // calls overwrite.
  const ImGuiStyle dark = ImGui::GetStyle();
  EXPECT_FLOAT_EQ(dark.WindowRounding, 8);
  EXPECT_FLOAT_EQ(dark.FramePadding.x, 7);
  EXPECT_FLOAT_EQ(dark.Colors[ImGuiCol_Text].x, 0.9f);
  EXPECT_FLOAT_EQ(dark.Colors[ImGuiCol_FrameBgHovered].w, 0.18f);
  apply_ui_theme(false);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().Colors[ImGuiCol_Text].x, 0.13f);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().Colors[ImGuiCol_FrameBgActive].w, 0.22f);
  apply_ui_theme(true);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().WindowRounding, dark.WindowRounding);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().ItemSpacing.y, dark.ItemSpacing.y);
}
