/*
 * Drives the canvas view through its zoom, fit, scroll-bar and pointer functions and checks the
 * zoom and pan they leave in app.view. The pure view functions are called directly, while wheel
 * and button behaviour needs whole ImGui frames, which navigate() supplies. Screen position is
 * zoom times sheet position plus pan, and most expected numbers follow from that.
 */
#include "gui/canvas/canvas_navigation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gui/canvas/canvas_fixture.h"
#include "workspace/sheets/editor_document.h"

using namespace quorvane;

namespace {

class ViewNavigation : public qvtest::CanvasFixture {
 protected:
  // One frame of navigation on the canvas window's area.
  bool navigate() {
    // Carries the handler's result out of the frame callback: true means navigation used this
    // frame's input.
    bool used = false;
    ui.frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1000, 800));
      ImGui::Begin("canvas", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
      ImGui::InvisibleButton("area", size);
      used = handle_canvas_navigation(app, origin, size);
      ImGui::End();
    });
    return used;
  }
};

}  // namespace

TEST_F(ViewNavigation, ZoomStepsClampAndKeepThePointUnderThePointer) {
  app.view.view_zoom = 50;
  zoom_by_factor(app, 1.25f, ImVec2(1000, 600));
  // 50 x 1.25 would be 62.5, so the upper limit of 60 applies.
  EXPECT_FLOAT_EQ(app.view.view_zoom, 60);
  app.view.view_zoom = 4;
  app.view.view_pan = {10, 20};
  zoom_about_point(app, 8, 110, 220);
  EXPECT_FLOAT_EQ(app.view.view_pan.x, 110 - 100 * 2);  // sheet point (25, 50) stays at (110, 220)
  EXPECT_FLOAT_EQ(app.view.view_pan.y, 220 - 200 * 2);
  zoom_about_point(app, 0.01f, 0, 0);
  EXPECT_FLOAT_EQ(app.view.view_zoom, kMinZoom);
  // With zoom 0 there is no sheet point to hold, and even 123, above the limit of 60, is kept as
  // given.
  app.view.view_zoom = 0;  // not fitted yet: only stored
  zoom_about_point(app, 123, 0, 0);
  EXPECT_FLOAT_EQ(app.view.view_zoom, 123);
  zoom_actual_size(app, ImVec2(800, 600));
  EXPECT_FLOAT_EQ(app.view.view_zoom, kActualSizeZoom);
}

TEST_F(ViewNavigation, FittingThePageAndABox) {
  app.view.view_zoom = 0;
  update_canvas_view(app, 1200, 800);
  EXPECT_NEAR(app.view.view_zoom, 3.580952f, 1e-5);  // min(1152 / 297, 752 / 210)
  EXPECT_NEAR(app.view.view_pan.x + app.view.view_zoom * 297 / 2, 600, 1e-3);
  // The box goes 40 px clear inside what the 14 px scroll-bar bands leave.
  fit_view_to_rect(app, ObjectBounds{10, 10, 20, 20, true}, ImVec2(1000, 600));
  // Height decides: (600 - 14 - 80) / 10 = 50.6, against 90.6 for the width.
  EXPECT_FLOAT_EQ(app.view.view_zoom, (600 - 14 - 80) / 10.0f);
  EXPECT_FLOAT_EQ(app.view.view_pan.x, (1000 - 14) / 2.0f - 15 * app.view.view_zoom);
  const float before = app.view.view_zoom;
  // Default bounds hold no box, so the view must stay as it was.
  fit_view_to_rect(app, ObjectBounds{}, ImVec2(1000, 600));
  EXPECT_EQ(app.view.view_zoom, before);
  ObjectBounds box;
  EXPECT_FALSE(selection_sheet_box(app, box));  // "Sel" is disabled with nothing selected
}

TEST_F(ViewNavigation, ScrollBarsOnlyWhenThePageDoesNotFit) {
  app.view.view_zoom = 2;  // 900 px show 450 mm: the whole A4 page plus margins fits
  EXPECT_FALSE(scrollbar_geometry(app, size, 1).visible);
  app.view.view_zoom = 10;
  const ScrollbarGeometry g = scrollbar_geometry(app, size, 1);
  ASSERT_TRUE(g.visible);
  EXPECT_FLOAT_EQ(g.track_length, size.x - 4);
  // At zoom 10 the 900 px show 90 of 337 mm, giving a thumb of about 239 px; the 24 px minimum
  // does not apply here.
  EXPECT_FLOAT_EQ(g.thumb_length, std::max(900.0f / 10 / 337 * (size.x - 4), 24.0f));
  EXPECT_FLOAT_EQ(g.cross_start, size.y - 9);
  int axis = 0;
  EXPECT_TRUE(scrollbar_at(app, ImVec2(3, size.y - 10), size, axis));  // the whole band, even at the far left
  EXPECT_EQ(axis, 1);
  EXPECT_FALSE(scrollbar_at(app, ImVec2(3, size.y - 20), size, axis));
  app.view.view_zoom = 0;
  EXPECT_FALSE(scrollbar_geometry(app, size, 2).visible);
}

TEST_F(ViewNavigation, WheelZoomsAboutThePointerAndAChordPanSwallowsTheButtons) {
  app.view.view_zoom = 4;
  ui.mouse_move(ImVec2(300, 200));
  // ImGui finds the hovered window from the windows of the previous frame, so one frame must pass
  // before the wheel turns.
  navigate();  // the window becomes hovered
  ImGui::SetCurrentContext(ui.context());
  ImGui::GetIO().MouseWheel = 1;
  navigate();
  EXPECT_NEAR(app.view.view_zoom, 4 * 1.18f, 1e-4);
  EXPECT_NEAR((300 - app.view.view_pan.x) / app.view.view_zoom, 300.0f / 4, 1e-3);

  app.rubber_band.active = true;
  ui.mouse_down(0);
  ui.mouse_down(1);
  EXPECT_TRUE(navigate());
  EXPECT_FALSE(app.rubber_band.active);
  // Read after the chord has begun, so the next frame's pan shows just the pointer's move from 300
  // to 330.
  const VecPt pan = app.view.view_pan;
  ui.mouse_move(ImVec2(330, 210));
  EXPECT_TRUE(navigate());
  EXPECT_FLOAT_EQ(app.view.view_pan.x, pan.x + 30);
  ui.mouse_up(1);
  EXPECT_TRUE(navigate());  // the pan ends
  EXPECT_TRUE(navigate());  // the left button stays swallowed until it is released
  ui.mouse_up(0);
  // The frame that sees the release is still swallowed; the one after it is the first to report
  // false.
  EXPECT_TRUE(navigate());
  EXPECT_FALSE(navigate());
}

TEST(ZoomPanel, ReadsThePercentOfActualSize) {
  // Numbers are padded to three places, and an unfitted zoom of 0 reads as 100%.
  const std::pair<float, const char*> table[] = {
      {kActualSizeZoom, "100%"}, {kMinZoom, "  5%"}, {kMaxZoom, "1588%"}, {0, "100%"}};
  for (const auto& [zoom, text] : table) EXPECT_EQ(zoom_percent_text(zoom), text) << zoom;
}
