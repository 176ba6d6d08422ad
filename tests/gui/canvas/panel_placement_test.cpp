// A self-sizing panel with more lines than the window holds stays inside it,
// and one left beyond the window's edge after the window shrank comes back.
#include "gui/canvas/panel_placement.h"

#include <gtest/gtest.h>

#include "support/imgui_harness.h"

namespace {

ImVec2 panel_pos, panel_size;

// One frame of the panel; `place` puts it there first.
void tall_panel(int lines, const ImVec2* place = nullptr) {
  if (place) ImGui::SetNextWindowPos(*place);
  limit_next_panel_to_display();
  if (ImGui::Begin("Tall", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    keep_panel_on_display();
    for (int i = 0; i < lines; ++i) ImGui::Text("line %d of a long report", i);
    panel_pos = ImGui::GetWindowPos();
    panel_size = ImGui::GetWindowSize();
  }
  ImGui::End();
}

}  // namespace

TEST(PanelPlacement, APanelStaysInsideTheWindow) {
  qvtest::ImGuiHarness ui(ImVec2(640, 360));
  const ImVec2 low_right(500, 200), corner(560, 300);
  ui.frame([&] { tall_panel(80, &low_right); });
  ui.frames(3, [] { tall_panel(80); });
  EXPECT_LE(panel_size.y, 360.0f);
  EXPECT_GE(panel_pos.y, 0.0f);
  EXPECT_LE(panel_pos.y + panel_size.y, 360.0f);
  EXPECT_LE(panel_pos.x + panel_size.x, 640.0f);

  // The window shrinks under a small panel placed at its far corner.
  ui.frame([&] { tall_panel(2, &corner); });
  ui.frames(2, [] { tall_panel(2); });
  ImGui::GetIO().DisplaySize = ImVec2(400, 240);
  ui.frames(3, [] { tall_panel(2); });
  EXPECT_LE(panel_pos.x + panel_size.x, 400.0f);
  EXPECT_LE(panel_pos.y + panel_size.y, 240.0f);
}

TEST(PanelPlacement, AMovedPanelKeepsTheMarginFromEachEdge) {
  // A small panel put at each place on a 400 x 240 window: one inside stays
  // where it is, one past an edge comes back to 8 pixels inside that edge.
  qvtest::ImGuiHarness ui(ImVec2(400, 240));
  const struct {
    const char* what;
    ImVec2 place;
    float left, top, right, bottom;  // the edge expected, or -1 where another one is
  } cases[] = {
      {"inside", ImVec2(100, 50), 100, 50, -1, -1},
      {"past the far corner", ImVec2(390, 230), -1, -1, 392, 232},
      {"past the near corner", ImVec2(-50, -20), 8, 8, -1, -1},
      {"past the right edge only", ImVec2(395, 60), -1, 60, 392, -1},
      {"past the bottom edge only", ImVec2(30, 500), 30, -1, -1, 232},
  };
  for (const auto& c : cases) {
    ui.frame([&] { tall_panel(2, &c.place); });
    ui.frames(2, [] { tall_panel(2); });
    if (c.left >= 0) EXPECT_FLOAT_EQ(panel_pos.x, c.left) << c.what;
    if (c.top >= 0) EXPECT_FLOAT_EQ(panel_pos.y, c.top) << c.what;
    if (c.right >= 0) EXPECT_FLOAT_EQ(panel_pos.x + panel_size.x, c.right) << c.what;
    if (c.bottom >= 0) EXPECT_FLOAT_EQ(panel_pos.y + panel_size.y, c.bottom) << c.what;
  }
}
