/*
 * Pins down the text form of the application settings: what the writer puts out, how the reader
 * treats odd lines, and when autosave touches the disk. Some tests work on text alone, others on
 * presets/__settings__.style below a scratch folder that stands in for the program folder.
 * Settings and drawing style share that file but are loaded by separate calls. Autosave remembers
 * its state outside the app object, so it has to be reset around each test.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "app/key_bindings.h"
#include "app/settings_table.h"
#include "app_test_support.h"
#include "support/test_app.h"

using qvtest::ScratchFolder;

namespace {

// Both the folder override and the autosave state outlive a single app object, so SetUp and
// TearDown handle them as a pair. A test that left either behind would change what the next one
// reads or writes.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quorvane::set_exe_folder_override(dir.path());
    reset_settings_autosave();
  }
  // Runs while dir still exists, so the override is dropped before the folder it names goes out of
  // scope.
  void TearDown() override {
    quorvane::set_exe_folder_override("");
    reset_settings_autosave();
  }
  std::string settings_file() const { return dir.file("presets/__settings__.style"); }
  ScratchFolder dir;
};

}  // namespace

TEST_F(SettingsTest, WriteReadAndRewriteAreIdentical) {
  auto a = std::make_unique<qvtest::TestApp>();
  reset_key_bindings(*a);
  a->editor.style.font_family = "Liberation Sans";
  a->editor.style.element_color = {{8, "#ff0d0d"}};
  a->editor.style.charge_color = "#123456";
  a->settings.style3d_look = Style3dLook{{1, 2, 0, 1}, true, {0.25f, 1.0f}};
  a->settings.style3d_bg_rgb[1] = 0.5f;
  a->settings.export3d_gif = Export3dGif{100, 2.5f, 2};
  // Values here must lie inside the reader's limits or the round trip would alter them. At icon
  // scale 1.25 the strip may not be narrower than 56 * 1.25 = 70, so 123.5 survives.
  a->settings.toolstrip_width = 123.5f;
  a->settings.custom_colors[2] = 0xABCDEF;
  a->settings.custom_colors[9] = 1;
  a->settings.infopanel_sections = 0x1234;
  a->settings.assistant_panel = true;
  a->settings.assistant_panel_width = 300;
  // Bits 63 and 0 together demand an exact unsigned 64-bit path: a double would round the low bit
  // away, and a signed 64-bit parse cannot hold the high one.
  a->settings.toolbar_buttons = 0x8000000000000001ull;
  a->settings.toolbar_icon_scale = 1.25f;
  a->settings.default_style_preset = "user:My Style";
  a->settings.key_bindings[3] = KeyBinding{600, false, true, true};
  a->settings.key_bindings[7] = KeyBinding{};
  const std::string text = serialize_settings(*a);
  save_settings(*a);
  EXPECT_EQ(dir.read("presets/__settings__.style"), text);

  // Key bindings are not reset on this object, so the ones it ends up with come from the file,
  // including the cleared binding 7.
  auto b = std::make_unique<qvtest::TestApp>();
  // The style lines need their own load, because the settings reader does not apply style keys;
  // without this call the second text would differ in its style part.
  b->editor.style.load_preset_file(kSettingsPresetName, nullptr);
  load_settings(*b);
  EXPECT_EQ(serialize_settings(*b), text);
  EXPECT_EQ(b->editor.style, a->editor.style);
  save_settings(*b);
  EXPECT_EQ(dir.read("presets/__settings__.style"), text);

  // rfind with position 0 can match only at the start, which makes this a prefix test that does
  // not search the whole text.
  EXPECT_EQ(
      text.rfind("# Quorvane style preset: __settings__\nbond_length 40\nbond_width 1.8\n", 0), 0u);
  // The three lines must be adjacent, which shows that slots 3 to 8, still 0, write nothing.
  // Colours and masks are printed in decimal: 0xABCDEF is 11259375 and 0x1234 is 4660.
  EXPECT_NE(text.find("\ncustom_color 2 11259375\ncustom_color 9 1\ninfopanel_sections 4660\n"),
            std::string::npos);
  EXPECT_NE(text.find("\nhotkey 3 600 0 1 1\n"), std::string::npos);
  // Comparing the exact tail also checks that the text ends with a newline and that nothing
  // follows the last key binding.
  const std::string last = "hotkey 11 546 1 1 0\n";
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

// The defaults as the file holds them, in the order of the one table of rows that
// both the writer and the reader walk.
TEST_F(SettingsTest, DefaultLinesInTableOrder) {
  auto a = std::make_unique<qvtest::TestApp>();
  reset_key_bindings(*a);
  std::ostringstream out;
  write_app_settings(*a, out);
  // Flags are written as 0 or 1. The two masks default to all ones, 2^32 - 1 and 2^64 - 1, so the
  // toolbar value also has bits set that belong to no button.
  EXPECT_EQ(out.str(),
      "style3d_atom_scale 0.7\n"
      "style3d_bond_width 10\n"
      "style3d_look 0 0 1 0 0 0.8 0\n"
      "style3d_quality 3\n"
      "style3d_ensemble_cloud 0\n"
      "style3d_cloud_opacity 0.5\n"
      "style3d_bg_custom 0\n"
      "style3d_bg_rgb 1 1 1\n"
      "style3d_spin_speed 30\n"
      "export3d_scale 2\n"
      "export3d_transparent 1\n"
      "export3d_crop 1\n"
      "export3d_gif 72 6 1\n"
      "label_ez 0\n"
      "label_rs 0\n"
      "ap_mark_style 0\n"
      "fixed_bonds 1\n"
      "auto_align 0\n"
      "label_ch_pka 0\n"
      "toolstrip_width 64\n"
      "infopanel_width 260\n"
      "tpl_thumb_px 84\n"
      "tpl_floating 0\n"
      "ui_dark 0\n"
      "infopanel_sections 4294967295\n"
      "align_palette 0\n"
      "allow_assistants 1\n"
      "live_warnings 0\n"
      "assistant_panel 0 220\n"
      "arrow_width 1.75\n"
      "arrow_kind 0\n"
      "zoom_panel 1\n"
      "sheet_export_dpi 300\n"
      "sheet_export_fmt 0\n"
      "sheet_export_jpegq 95\n"
      "reaction_panel 0\n"
      "stoich_columns 191\n"
      "stoich_layout 0\n"
      "scheme_number_order 0\n"
      "scheme_number_reagents 0\n"
      "scheme_number_gap 4\n"
      "atom_number_scheme 0\n"
      "atom_number_carbons 1\n"
      "mol_version 0\n"
      "copy_image_mode 2\n"
      "copy_image_quality 4\n"
      "copy_vector 1\n"
      "copy_vector_opaque 0\n"
      "toolbar_buttons 18446744073709551615\n"
      "toolbar_icon_scale 1\n"
      "toolbar_button_style 0\n"
      "hotkey 0 559 1 0 0\n"
      "hotkey 1 560 1 0 0\n"
      "hotkey 2 564 1 0 0\n"
      "hotkey 3 571 1 0 0\n"
      "hotkey 4 570 1 0 0\n"
      "hotkey 5 548 1 0 0\n"
      "hotkey 6 567 1 0 0\n"
      "hotkey 7 546 1 0 0\n"
      "hotkey 8 556 1 1 0\n"
      "hotkey 9 525 0 0 0\n"
      "hotkey 10 561 1 0 0\n"
      "hotkey 11 546 1 1 0\n");
  // Custom colours and the style preset are written only once they are set.
  std::string keys;
  // Each key gets a trailing space, so the searches below match whole keys that stand next to each
  // other. They fix the place of the rows that produced no line above.
  for (const SettingRow& row : setting_rows()) keys += std::string(row.key) + ' ';
  EXPECT_NE(keys.find(" ui_dark custom_color infopanel_sections "), std::string::npos);
  EXPECT_NE(keys.find(" toolbar_button_style default_style_preset hotkey "), std::string::npos);
}

// Each case loads its lines into a fresh app, so a field that still has its default shows that the
// line was dropped or refused. Depending on the key, a bad value is moved to the nearest limit,
// replaced by the default, or ignored with its line.
TEST_F(SettingsTest, ReadRules) {
  struct Case {
    const char* text;
    std::function<void(const qvtest::TestApp&)> check;
  };
  const Case cases[] = {
      {"hotkey 12 571 1 0 0\nhotkey 3 571 1 0 0\nhotkey 4 570 1\n",
       [](const qvtest::TestApp& a) {
         // Index 12 is past the last binding, 11. That line is skipped without ending the read, so
         // the one for binding 3 still counts.
         EXPECT_EQ(a.settings.key_bindings[3], (KeyBinding{571, true, false, false}));
         EXPECT_EQ(a.settings.key_bindings[4], KeyBinding{});  // a line that does not read whole is ignored
       }},
      {"sheet_export_dpi 50\n", [](const qvtest::TestApp& a) { EXPECT_EQ(a.settings.sheet_export_dpi, 300); }},
      {"sheet_export_dpi 1201\n", [](const qvtest::TestApp& a) { EXPECT_EQ(a.settings.sheet_export_dpi, 300); }},
      {"sheet_export_dpi 1200\n", [](const qvtest::TestApp& a) { EXPECT_EQ(a.settings.sheet_export_dpi, 1200); }},
      {"toolbar_icon_scale 3\n", [](const qvtest::TestApp& a) { EXPECT_EQ(a.settings.toolbar_icon_scale, 2.0f); }},
      {"toolbar_icon_scale 0\ntoolstrip_width 20\n",
       [](const qvtest::TestApp& a) {
         // A scale of 0 falls back to 1, whereas 3 in the case before is cut to 2. The strip's
         // minimum then follows from the scale: 56 * 1 here, and 56 * 2 = 112 in the case with
         // scale 2.
         EXPECT_EQ(a.settings.toolbar_icon_scale, 1.0f);
         EXPECT_EQ(a.settings.toolstrip_width, 56.0f);
       }},
      {"toolstrip_width 400\n", [](const qvtest::TestApp& a) { EXPECT_EQ(a.settings.toolstrip_width, 320.0f); }},
      {"toolbar_icon_scale 2\ntoolstrip_width 60\n",
       [](const qvtest::TestApp& a) { EXPECT_EQ(a.settings.toolstrip_width, 112.0f); }},
      {"custom_color 10 255\ncustom_color 2 4278190335\n",
       [](const qvtest::TestApp& a) {
         // 4278190335 is 0xFF0000FF; only the low 24 bits are kept, which leaves 0x0000FF = 255.
         EXPECT_EQ(a.settings.custom_colors[2], 255u);
         // There are ten slots, 0 to 9. The line for slot 10 is dropped, so slot 2 is the single
         // nonzero one.
         EXPECT_EQ(std::count(a.settings.custom_colors.begin(), a.settings.custom_colors.end(), 0u), 9);
       }},
      {"default_style_preset   builtin:ACS Document 1996  \r\n",
       [](const qvtest::TestApp& a) { EXPECT_EQ(a.settings.default_style_preset, "builtin:ACS Document 1996"); }},
      {"label_ez yes\nfixed_bonds 0\n",
       [](const qvtest::TestApp& a) {
         // A word that is not a number reads as off. The line after it is still read and turns off
         // a flag whose default is on.
         EXPECT_FALSE(a.settings.label_ez);
         EXPECT_FALSE(a.settings.fixed_bonds);
       }},
      {"label_ez -3\nallow_assistants\n",
       [](const qvtest::TestApp& a) {
         // A flag is on for a nonzero number, not just for 1, so -3 counts as on.
         EXPECT_TRUE(a.settings.label_ez);
         EXPECT_FALSE(a.settings.allow_assistants);  // a missing flag reads as off
       }},
      {"style3d_quality 9\nexport3d_scale x\nstyle3d_atom_scale\ninfopanel_width 10\ntpl_thumb_px "
       "500\n",
       [](const qvtest::TestApp& a) {
         EXPECT_EQ(a.settings.style3d_quality, 4);
         EXPECT_EQ(a.settings.export3d_scale, 1);  // not a number reads 0, then the clamp
         // A bare key leaves this number at its default, unlike the bare flag in the case before,
         // which turns off.
         EXPECT_FLOAT_EQ(a.settings.style3d_atom_scale, 0.7f);
         EXPECT_EQ(a.settings.infopanel_width, 160.0f);
         EXPECT_EQ(a.settings.tpl_thumb_px, 160.0f);
       }},
      {"style3d_look 5 -1 2 3 1 2 -1\nstyle3d_bg_rgb 2 0.5\nexport3d_gif 500 0.2 7\n",
       [](const qvtest::TestApp& a) {
         // The line holds four modes, the flag and two values, and each mode has its own limits: 5
         // becomes 1, -1 becomes 0, 2 stays, and 3 becomes 2. The values 2 and -1 are cut to 1 and
         // 0.
         EXPECT_EQ(a.settings.style3d_look.modes, (std::array<int32_t, 4>{1, 0, 2, 2}));
         EXPECT_TRUE(a.settings.style3d_look.flag);
         EXPECT_EQ(a.settings.style3d_look.values, (std::array<float, 2>{1.0f, 0.0f}));
         EXPECT_EQ(a.settings.style3d_bg_rgb[0], 1.0f);  // two values of three: the line is ignored
         EXPECT_EQ(a.settings.export3d_gif.frames, 180);
         EXPECT_EQ(a.settings.export3d_gif.seconds, 1.0f);
         EXPECT_EQ(a.settings.export3d_gif.mode, 2);
       }},
      {"export3d_gif 24 10\nassistant_panel 1 50\narrow_width 0.05\narrow_kind 11\n",
       [](const qvtest::TestApp& a) {
         EXPECT_EQ(a.settings.export3d_gif.frames, 24);
         EXPECT_EQ(a.settings.export3d_gif.mode, 1);  // the third value is optional
         EXPECT_TRUE(a.settings.assistant_panel);
         EXPECT_EQ(a.settings.assistant_panel_width, 220.0f);
         // Arrow width and kind go back to their defaults when out of range, while the GIF numbers
         // in the case before move to the nearest limit (500 frames become 180).
         EXPECT_EQ(a.settings.arrow_width, 1.75f);
         EXPECT_EQ(a.settings.arrow_kind, 0);
       }},
      {"tpl_floating 1\ntoolbar_button_style 7\ntoolbar_buttons -\nscheme_number_gap "
       "99\ncopy_image_quality 0\n",
       [](const qvtest::TestApp& a) {
         EXPECT_TRUE(a.settings.tpl_floating);
         // Reading this key also changes state outside the settings: the templates panel is
         // opened.
         EXPECT_TRUE(a.templates_open);
         EXPECT_EQ(a.settings.toolbar_button_style, 0);
         // A lone minus sign is no number, so the mask keeps all its bits instead of becoming 0
         // and hiding the buttons.
         EXPECT_EQ(a.settings.toolbar_buttons, ~uint64_t(0));
         EXPECT_EQ(a.settings.scheme_number_gap, 40.0f);
         EXPECT_EQ(a.settings.copy_image_quality, 1);
       }},
      {"bond_length 12\nunknown_key 5\n# hotkey 0 1 1 1 1\n",
       [](const qvtest::TestApp& a) {
         EXPECT_EQ(a.editor.style.bond_length, 40);  // Style keys are not application settings
         // The app starts with empty bindings, so an empty binding 0 proves that the line behind
         // the # was not read.
         EXPECT_EQ(a.settings.key_bindings[0], KeyBinding{});
       }},
  };
  for (const Case& c : cases) {
    // All cases share the assertions' loop; the trace puts the lines of the failing case into the
    // message.
    SCOPED_TRACE(c.text);
    auto a = std::make_unique<qvtest::TestApp>();
    load_settings_text(*a, std::string("# Quorvane style preset: __settings__\n") + c.text);
    c.check(*a);
  }
}

TEST_F(SettingsTest, HeaderOnlyFileStillAppliesTheToolStripRule) {
  auto a = std::make_unique<qvtest::TestApp>();
  a->settings.toolstrip_width = 10;
  // The file has no toolstrip_width line, so the limit has to be applied after reading as a whole,
  // not just when that key turns up.
  dir.write("presets/__settings__.style", "# Quorvane style preset: __settings__\n");
  load_settings(*a);
  EXPECT_EQ(a->settings.toolstrip_width, 56.0f);
  auto b = std::make_unique<qvtest::TestApp>();
  b->settings.toolstrip_width = 10;
  std::filesystem::remove(settings_file());
  load_settings(*b);  // no file: nothing changes, not even the rule
  EXPECT_EQ(b->settings.toolstrip_width, 10.0f);
}

// The time is passed in as seconds, so the test never sleeps. The wait is inclusive: text first
// seen at 10.0 is not written at 10.9 but is at 11.0.
TEST_F(SettingsTest, AutosaveWritesOnceTheTextHasBeenStillForASecond) {
  auto a = std::make_unique<qvtest::TestApp>();
  autosave_settings_at(*a, 10.0);
  autosave_settings_at(*a, 10.9);
  EXPECT_FALSE(std::filesystem::exists(settings_file()));
  autosave_settings_at(*a, 11.0);  // the first save about 1 s after the first frame
  ASSERT_TRUE(std::filesystem::exists(settings_file()));
  EXPECT_EQ(dir.read("presets/__settings__.style"), serialize_settings(*a));

  a->settings.ui_dark = true;
  autosave_settings_at(*a, 12.0);
  a->settings.label_rs = true;  // changes again: the second counts from here
  autosave_settings_at(*a, 12.5);
  // 13.4 is 1.4 s after the first change but only 0.9 s after the second at 12.5. A write here
  // would mean that the second change had not restarted the wait.
  autosave_settings_at(*a, 13.4);
  EXPECT_EQ(dir.read("presets/__settings__.style").find("label_rs 1"), std::string::npos);
  autosave_settings_at(*a, 13.5);
  EXPECT_NE(dir.read("presets/__settings__.style").find("label_rs 1\n"), std::string::npos);

  // Unchanged text is not written again.
  std::filesystem::remove(settings_file());
  // The text is compared with what was last saved, not with the disk, so deleting the file does
  // not bring it back.
  autosave_settings_at(*a, 20.0);
  EXPECT_FALSE(std::filesystem::exists(settings_file()));
}
