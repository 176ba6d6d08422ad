/*
 * Draws icon buttons in ImGui test frames and judges them by the vertices they add to the window's
 * draw list, so no image is compared. Most tests take two measurements and compare them with each
 * other, which leaves exact glyph shapes free to change. The scale and look are set through a call
 * that takes no context, so the helper sets them before drawing and puts them back afterwards. The
 * ring test counts vertices directly.
 */
#include "gui/objects/tool_icons.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>

#include "support/imgui_harness.h"

using namespace quorvane;

namespace {

// Bounds are offsets from the button's centre. They start inverted so that the first vertex sets
// all four; with no vertices they stay at 1e9 and -1e9, so check the count first.
struct Extent {
  int vertices = 0;
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
};

// Draws one icon button at (100, 100) and measures the vertices its glyph added.
Extent measure(qvtest::ImGuiHarness& h, const char* id, const IconGlyph& glyph, float scale,
               ImVec2 size = ImVec2(44, 38)) {
  Extent e;
  h.frame([&] {
    set_icon_look(scale, 0);
    ImGui::SetNextWindowPos(ImVec2(100, 100));
    ImGui::Begin("icons", nullptr, ImGuiWindowFlags_NoDecoration);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const int start = dl->VtxBuffer.Size;
    icon_button(id, false, size, glyph);
    const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    const ImVec2 c((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
    // The tile's frame (an unrounded filled rectangle) takes the first four.
    const int button_vertices = 4;
    for (int i = start + button_vertices; i < dl->VtxBuffer.Size; ++i) {
      const ImVec2 p = dl->VtxBuffer[i].pos;
      e.left = std::min(e.left, p.x - c.x), e.right = std::max(e.right, p.x - c.x);
      e.top = std::min(e.top, p.y - c.y), e.bottom = std::max(e.bottom, p.y - c.y);
    }
    e.vertices = dl->VtxBuffer.Size - start - button_vertices;
    ImGui::End();
  });
  // The look outlives the frame; without this, later drawing would keep the measured scale.
  set_icon_look(1, 0);
  return e;
}

}  // namespace

TEST(ToolIcons, TheScaleSettingIsClamped) {
  // Zero and negative settings give 1, not the lower limit: -2 becomes 1 while 0.5 becomes 0.75.
  // Above the range, 3 becomes 2.
  for (auto [setting, used] : {std::pair{0.0f, 1.0f}, {-2.0f, 1.0f}, {0.5f, 0.75f}, {3.0f, 2.0f},
                               {1.5f, 1.5f}, {0.75f, 0.75f}})
    EXPECT_FLOAT_EQ(effective_icon_scale(setting), used) << setting;
}

TEST(ToolIcons, AScaledGlyphGrowsAboutTheButtonCentre) {
  qvtest::ImGuiHarness h;
  for (const char* id : {"chain", "sel", "tg_fix"}) {
    const Extent one = measure(h, id, IconGlyph::by_id(), 1.0f);
    // The button grows by the same factor as the glyph: 44 x 38 times 1.5 is 66 x 57.
    const Extent big = measure(h, id, IconGlyph::by_id(), 1.5f, ImVec2(66, 57));
    ASSERT_GT(one.vertices, 0) << id;
    EXPECT_EQ(one.vertices, big.vertices) << id;
    EXPECT_NEAR(big.left, 1.5f * one.left, 0.05f) << id;
    EXPECT_NEAR(big.right, 1.5f * one.right, 0.05f) << id;
    EXPECT_NEAR(big.top, 1.5f * one.top, 0.05f) << id;
    EXPECT_NEAR(big.bottom, 1.5f * one.bottom, 0.05f) << id;
  }
}

TEST(ToolIcons, SpokesAreClampedToTwoAndEight) {
  qvtest::ImGuiHarness h;
  // The vertex count stands in for the number of spokes. Equal counts for 12 and 8 show the upper
  // limit, and differing counts for 7 and 8 show that it is not lower.
  auto spokes = [&](int cn) { return measure(h, "coordsphere", IconGlyph::of(IconGlyph::COORD, cn), 1).vertices; };
  EXPECT_EQ(spokes(12), spokes(8));
  EXPECT_EQ(spokes(1), spokes(2));
  EXPECT_NE(spokes(3), spokes(2));
  EXPECT_NE(spokes(7), spokes(8));
}

TEST(ToolIcons, WithoutIconFilesTheRingGlyphIsDrawn) {
  qvtest::ImGuiHarness h;
  int plain = 0, aromatic = 0;
  for (bool arom : {false, true})
    h.frame([&] {
      ImGui::Begin("rings");
      ImDrawList* dl = ImGui::GetWindowDrawList();
      const int before = dl->VtxBuffer.Size;
      ring_icon_button(6, arom, false, ImVec2(44, 38), 3);
      (arom ? aromatic : plain) = dl->VtxBuffer.Size - before;
      ImGui::End();
    });
  EXPECT_GT(plain, 6 * 4);  // six edges on a tile
  EXPECT_GT(aromatic, plain);  // and the inner circle
}
