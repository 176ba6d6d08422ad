// A headless canvas: one sheet holding the working structure at a fixed view, and
// frames that paint it with draw_canvas into a window whose draw list a probe reads.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

#include "app/font_atlas.h"
#include "app/font_registry.h"
#include "gui/canvas/canvas_painting.h"
#include "gui/canvas/draw_probe.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"

namespace qvtest {

inline constexpr ImU32 kInk = IM_COL32(0x1A, 0x1A, 0x1A, 0xFF);

class CanvasFixture : public ::testing::Test {
 protected:
  ImGuiHarness ui{ImVec2(1000, 800)};
  qvtest::TestApp app;
  ImVec2 origin{0, 0};
  ImVec2 size{900, 700};

  void SetUp() override {
    quorvane::reset_font_registry();
    // Labels draw with the harness font through the interface ladder.
    quorvane::ui_label_ladder = FaceLadder{};
    quorvane::ui_label_ladder.faces[0] = ui.font();
    quorvane::ui_label_ladder.sizes[0] = 64;  // a high cap: the bitmap font scales
    quorvane::ui_label_ladder.count = 1;
    app.document = quorvane::Document{};
    quorvane::PlacedFragment f;
    f.id = 1;
    f.x = 20;
    f.y = 20;
    f.scale = 10;  // 40 px per bond at zoom 4
    app.document.sheets[0].objects.emplace_back(std::move(f));
    app.document.next_object_id = 2;
    app.edited_fragment_id = 1;
    app.view.view_zoom = 4;
    app.view.view_pan = {0, 0};
  }
  void TearDown() override { quorvane::ui_label_ladder = FaceLadder{}; }

  // Screen point of a graph point of the working structure (placement 20, 20 mm, scale 10).
  ImVec2 at(float x, float y) const {
    return ImVec2(origin.x + app.view.view_zoom * (20 + 10 * x) + app.view.view_pan.x,
                  origin.y + app.view.view_zoom * (20 + 10 * y) + app.view.view_pan.y);
  }

  // One frame: draw_canvas into a full window, then look at what it drew.
  void paint(const std::function<void(DrawProbe&)>& look) {
    ui.frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1000, 800));
      ImGui::Begin("probe", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
      DrawProbe probe(ImGui::GetWindowDrawList());
      draw_canvas(app, origin, size);
      if (look) look(probe);
      ImGui::End();
    });
  }
};

}  // namespace qvtest
