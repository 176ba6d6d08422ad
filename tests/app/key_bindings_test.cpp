/*
 * Checks how the app's keyboard shortcuts are stored, named, matched against key presses, rebound
 * and reloaded. A binding is a key code with Ctrl, Shift and Alt flags, kept in the settings under
 * its command's index, and the tests use those indexes directly. Input is queued on the ImGui
 * harness first and the app function is then called inside a frame, which is where it sees the
 * press. Rebinding is driven by a capture index on the app that the next suitable key press
 * consumes.
 */
#include "app/key_bindings.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "app_test_support.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"

using qvtest::Mods;

namespace {

// The same numbering as in the table of defaults below, where 571 with Ctrl reads "Ctrl+Z" and 556
// with Ctrl and Shift reads "Ctrl+Shift+K".
constexpr int kZ = 571, kK = 556, kEscape = 526, kDelete = 522, kLeftCtrl = 527, kF5 = 576;

class KeyBindingsTest : public ::testing::Test {
 protected:
  // Each test starts from the default bindings and has a scratch folder standing in for the
  // program's own.
  void SetUp() override {
    quorvane::set_exe_folder_override(dir.path());
    reset_key_bindings(*app);
  }
  // Runs before the members are destroyed, so the override has stopped naming the scratch folder
  // by the time that folder goes.
  void TearDown() override { quorvane::set_exe_folder_override(""); }
  // Declared first and therefore destroyed last, after the app and the harness.
  qvtest::ScratchFolder dir;
  std::unique_ptr<qvtest::TestApp> app = std::make_unique<qvtest::TestApp>();
  qvtest::ImGuiHarness ui;
};

}  // namespace

TEST_F(KeyBindingsTest, DefaultsNamesAndTexts) {
  EXPECT_EQ(app->settings.key_bindings[3], (KeyBinding{kZ, true, false, false}));
  EXPECT_EQ(shortcut_text(app->settings.key_bindings[8]), "Ctrl+Shift+K");
  EXPECT_EQ(shortcut_text(app->settings.key_bindings[9]), "Enter");
  EXPECT_EQ(shortcut_text(app->settings.key_bindings[11]), "Ctrl+Shift+A");
  EXPECT_EQ(shortcut_text(KeyBinding{kF5, false, false, true}), "Alt+F5");
  // Key 0 means unbound, and the text then ignores the modifier flags even when all three are set.
  EXPECT_EQ(shortcut_text(KeyBinding{0, true, true, true}), "(none)");
  EXPECT_STREQ(command_name(0), "New document");
  EXPECT_STREQ(command_name(11), "Assistant panel");
  // Valid indexes run from 0 to 11, so 12 and -1 are the nearest ones outside, and both give a
  // placeholder instead of reading past the names.
  EXPECT_STREQ(command_name(12), "?");
  EXPECT_STREQ(command_name(-1), "?");
  // The Keyboard Shortcuts lists offer every binding but the assistant panel's:
  // there is no such panel, though its binding stays in the settings (above).
  for (int i = -1; i <= kKeyBindingCount; ++i)
    EXPECT_EQ(binding_listed(i), i >= 0 && i < kKeyBindingCount && std::string(command_name(i)) != "Assistant panel")
        << i;
  for (int i = 0; i < kKeyBindingCount; ++i) EXPECT_FALSE(app->settings.key_bindings[size_t(i)].alt);
}

TEST_F(KeyBindingsTest, TheTwelveDefaultsAndNoTwoAlike) {
  struct Default {
    const char* name;
    KeyBinding binding;
    const char* text;
  };
  const Default table[kKeyBindingCount] = {
      {"New document", {559, true, false, false}, "Ctrl+N"},
      {"Open document", {560, true, false, false}, "Ctrl+O"},
      {"Save / Export", {564, true, false, false}, "Ctrl+S"},
      {"Undo", {571, true, false, false}, "Ctrl+Z"},
      {"Redo", {570, true, false, false}, "Ctrl+Y"},
      {"Copy", {548, true, false, false}, "Ctrl+C"},
      {"Paste SMILES", {567, true, false, false}, "Ctrl+V"},
      {"Select all", {546, true, false, false}, "Ctrl+A"},
      {"Clean up structure", {556, true, true, false}, "Ctrl+Shift+K"},
      {"Edit atom label", {525, false, false, false}, "Enter"},
      {"Print", {561, true, false, false}, "Ctrl+P"},
      {"Assistant panel", {546, true, true, false}, "Ctrl+Shift+A"},
  };
  // Whatever the user bound, the reset ("Reset all to defaults") brings them back.
  for (KeyBinding& b : app->settings.key_bindings) b = KeyBinding{kF5, false, false, true};
  // Every entry was just set to Alt+F5, so one the reset skipped would show up in the loop below.
  reset_key_bindings(*app);
  for (int i = 0; i < kKeyBindingCount; ++i) {
    SCOPED_TRACE(table[i].name);
    EXPECT_STREQ(command_name(i), table[i].name);
    EXPECT_EQ(app->settings.key_bindings[size_t(i)], table[i].binding);
    EXPECT_EQ(shortcut_text(app->settings.key_bindings[size_t(i)]), table[i].text);
  }
  // One key press may run only one command.
  for (int i = 0; i < kKeyBindingCount; ++i)
    for (int j = i + 1; j < kKeyBindingCount; ++j)
      EXPECT_NE(app->settings.key_bindings[size_t(i)], app->settings.key_bindings[size_t(j)])
          << command_name(i) << " and " << command_name(j) << " share a key";
}

TEST_F(KeyBindingsTest, PressesNeedTheExactModifiers) {
  // Starts as true so that the first check fails if the frame never runs its body.
  bool pressed = true;
  ui.tap_key_code(kZ, Mods{true, true, false});
  ui.frame([&] { pressed = binding_pressed(*app, 3); });
  EXPECT_FALSE(pressed);  // Ctrl+Shift+Z is not Undo
  ui.frame(nullptr);      // the key is seen up again
  ui.tap_key_code(kZ, Mods{true, false, false});
  ui.frame([&] { pressed = binding_pressed(*app, 3); });
  EXPECT_TRUE(pressed);
  ui.frame([&] { pressed = binding_pressed(*app, 3); });
  EXPECT_FALSE(pressed);  // released
  app->settings.key_bindings[3].key = 0;
  ui.frame(nullptr);
  ui.tap_key_code(kZ, Mods{true, false, false});
  // The right side is evaluated only when the unbound command 3 reports no press, so a pass covers
  // both the zero key and the index past the end.
  ui.frame([&] { pressed = binding_pressed(*app, 3) || binding_pressed(*app, 12); });
  EXPECT_FALSE(pressed);
}

TEST_F(KeyBindingsTest, CaptureBindsCancelsAndUnbinds) {
  // Holds the index of the binding waiting for a key; -1 means that no capture is running.
  app->binding_capture = 8;
  ui.frame([&] { EXPECT_FALSE(capture_binding_key(*app)); });  // waits for a key
  EXPECT_EQ(app->binding_capture, 8);
  ui.tap_key_code(kK, Mods{true, true, false});
  ui.frame([&] { EXPECT_TRUE(capture_binding_key(*app)); });
  EXPECT_EQ(app->settings.key_bindings[8], (KeyBinding{kK, true, true, false}));
  EXPECT_EQ(app->binding_capture, -1);

  app->binding_capture = 2;
  ui.tap_key_code(kEscape);
  // Escape ends the capture but returns false, the same result as still waiting; only the index
  // going back to -1 tells them apart.
  ui.frame([&] { EXPECT_FALSE(capture_binding_key(*app)); });
  EXPECT_EQ(app->binding_capture, -1);
  EXPECT_EQ(shortcut_text(app->settings.key_bindings[2]), "Ctrl+S");

  app->binding_capture = 2;
  ui.tap_key_code(kDelete);
  // Unbinding counts as a change, so Delete returns true just as a new key does.
  ui.frame([&] { EXPECT_TRUE(capture_binding_key(*app)); });
  EXPECT_EQ(shortcut_text(app->settings.key_bindings[2]), "(none)");
  EXPECT_TRUE(app->settings.key_bindings[2].ctrl);  // the flags stay

  app->binding_capture = 1;
  // A modifier can itself be the bound key: its own flag is recorded too, hence the doubled
  // "Ctrl+LeftCtrl".
  ui.tap_key_code(kLeftCtrl, Mods{true, false, false});
  ui.frame([&] { EXPECT_TRUE(capture_binding_key(*app)); });
  EXPECT_EQ(shortcut_text(app->settings.key_bindings[1]), "Ctrl+LeftCtrl");
}

TEST_F(KeyBindingsTest, ACapturedBindingSurvivesARestart) {
  app->binding_capture = 3;
  ui.tap_key_code(kF5, Mods{false, true, false});
  // Nothing here saves the settings explicitly, so the capture itself has to have stored them for
  // the reload below to find Shift+F5.
  ui.frame([&] { capture_binding_key(*app); });
  ASSERT_EQ(app->settings.key_bindings[3], (KeyBinding{kF5, false, true, false}));

  // The next run: defaults first, then the settings file.
  auto next = std::make_unique<qvtest::TestApp>();
  reset_key_bindings(*next);
  load_settings(*next);
  EXPECT_EQ(next->settings.key_bindings[3], (KeyBinding{kF5, false, true, false}));
  EXPECT_EQ(shortcut_text(next->settings.key_bindings[3]), "Shift+F5");
  // A binding that was not captured comes back unchanged as well.
  EXPECT_EQ(next->settings.key_bindings[4], app->settings.key_bindings[4]);
}
