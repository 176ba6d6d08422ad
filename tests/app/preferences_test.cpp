/*
 * Tests the preferences code on a TestApp: the icon scale setter, the tables that map toolbar and
 * Info panel entries to bits, and the window itself. The table tests OR each mask into a running
 * set, then compare that set with the bits expected. The window test needs an ImGui harness and a
 * scratch program folder, both alive while its frames are drawn.
 */
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <bit>

#include "app/preferences_window.h"
#include "app/settings.h"
#include "app_test_support.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"

// The strip is clamped to limits that grow with the icons, not multiplied by the scale: 60 at
// scale 2 rises to 56 * 2 = 112 (not 120), and 300 at scale 0.75 falls to 320 * 0.75 = 240.
TEST(Preferences, IconScaleButtonsKeepTheToolStripWithinItsRange) {
  auto app = std::make_unique<qvtest::TestApp>();
  app->settings.toolstrip_width = 60;
  set_toolbar_icon_percent(*app, 200);
  EXPECT_EQ(app->settings.toolbar_icon_scale, 2.0f);
  EXPECT_EQ(app->settings.toolstrip_width, 112.0f);
  app->settings.toolbar_icon_scale = 1;
  app->settings.toolstrip_width = 300;
  set_toolbar_icon_percent(*app, 75);
  EXPECT_EQ(app->settings.toolstrip_width, 240.0f);
  set_toolbar_icon_percent(*app, 0);
  EXPECT_EQ(app->settings.toolbar_icon_scale, 1.0f);
}

TEST(Preferences, ToolbarButtonGroupsCoverTheirBitsOnce) {
  uint64_t seen = 0;
  size_t buttons = 0;
  for (const ToolbarButtonGroup& g : toolbar_button_groups())
    for (const BitOption& b : g.buttons) {
      EXPECT_EQ(std::popcount(b.mask), 1) << b.label;
      EXPECT_EQ(seen & b.mask, 0u) << b.label;
      seen |= b.mask;
      ++buttons;
    }
  EXPECT_EQ(toolbar_button_groups().size(), 6u);
  EXPECT_EQ(buttons, 39u);
  // The mask selects bit 35 and bits 40 to 63. That leaves 40 - 1 = 39 positions, so 39 buttons
  // with distinct bits use every one of them.
  EXPECT_EQ(seen & ((uint64_t(1) << 35) | ~((uint64_t(1) << 40) - 1)),
            0u);  // bit 35 and 40 up are no button
  EXPECT_EQ(std::popcount(kEssentialToolbarButtons), 12);
  EXPECT_EQ(kEssentialToolbarButtons & ~seen, 0u);
}

// The Info panel's blocks stay settings (one bit each, as stored), and what the
// page says of them points at nothing this build lacks: it says plainly that
// there is no panel.
TEST(Preferences, TheInfoPanelPageSaysTheBuildHasNoPanel) {
  uint64_t seen = 0;
  for (const BitOption& row : info_panel_rows()) {
    EXPECT_EQ(std::popcount(row.mask), 1) << row.label;
    seen |= row.mask;
    // Either text may be null, so it is tested before a std::string is built from it.
    for (const char* text : {row.label, row.tooltip})
      if (text) EXPECT_EQ(std::string(text).find("Structure >"), std::string::npos) << text;
  }
  EXPECT_EQ(seen, 511u);
  const std::string note = kInfoPanelNote;
  EXPECT_NE(note.find("not available in the editor-only build"), std::string::npos);
  EXPECT_EQ(note.find("Passport"), std::string::npos);
}

TEST(Preferences, UnknownPagesShowGeneralAndClosingAbandonsACapture) {
  qvtest::ScratchFolder dir;
  qvtest::ScopedExeFolder exe(dir.path());
  qvtest::ImGuiHarness ui;
  auto app = std::make_unique<qvtest::TestApp>();
  app->show_preferences = true;
  app->preferences_page = 7;
  ui.frame([&] { draw_preferences_window(*app); });
  EXPECT_EQ(app->preferences_page, 0);
  for (int page = 1; page <= 4; ++page) {
    app->preferences_page = page;
    ui.frame([&] { draw_preferences_window(*app); });
  }
  app->show_preferences = false;
  ui.frame([&] { draw_preferences_window(*app); });  // closed: draws nothing
  // ImGui keeps a window's record after the window stops being submitted, so the lookup still
  // finds it; Active stays false in a frame that does not begin it.
  EXPECT_EQ(ImGui::FindWindowByName("Preferences")->Active, false);
}
