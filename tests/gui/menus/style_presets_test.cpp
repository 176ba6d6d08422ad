// Style presets and ".cds" style sheets.
#include "gui/menus/style_presets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gui/menus/style_sheet.h"
#include "platform/files.h"
#include "menu_fixtures.h"
#include "workspace/sheets/editor_document.h"

namespace {

// Every test starts with two shipped presets on disk, "ACS Document 1996" and "Wide", and with one
// drawn structure to restyle. Presets of the user live in presets/ of the same scratch folder, so
// a test can see whether a key reached the shipped or the user's files.
class StylePresetsTest : public qvtest::MenuTest {
 protected:
  void SetUp() override {
    // Widths in a preset are relative to a bond 40 units long, not in points. A line of 0.6 pt on
    // a 14.4 pt bond becomes 0.6 * 40 / 14.4 = 1.66667.
    dir.write("data/style-presets/ACS Document 1996.style",
              "# Quorvane style preset: ACS Document 1996\npage_bond_pt 14.4\nbond_width 1.66667\n"
              "font_size 27.7778\n");
    dir.write("data/style-presets/Wide.style", "page_bond_pt 20\nbond_width 3\n");
    draw("CCO");  // with nothing selected the working Style is the style target
  }
  void user_preset(const std::string& name, const std::string& text) {
    dir.write("presets/" + name + ".style", text);
  }
};

// A .cds file: the header, the document object at offset 28 and its properties.
std::string cds(const std::vector<std::pair<uint16_t, std::string>>& props, bool object = true) {
  std::string b = "VjCD0100";
  // Zero bytes fill the rest of the header, because parsing starts at offset 28 whatever the magic
  // is followed by.
  b.resize(28, '\0');
  auto u16 = [&](uint16_t v) { b += char(v & 0xFF), b += char(v >> 8); };
  auto i32 = [](int32_t v) {
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k) s[size_t(k)] = char((uint32_t(v) >> (8 * k)) & 0xFF);
    return s;
  };
  // Without the object tag the properties begin right at offset 28, a form the parser also has to
  // accept.
  if (object) {
    u16(0x8000);
    b += i32(1);
  }
  // A record is a 2-byte tag, a 2-byte length and the value, all low byte first. The length is cut
  // to 16 bits, so a value must stay below 65536 bytes.
  for (const auto& [tag, bytes] : props) {
    u16(tag);
    u16(uint16_t(bytes.size()));
    b += bytes;
  }
  u16(0);
  u16(0);
  (void)i32;
  return b;
}
std::string fixed(float pt) {
  // Lengths are 16.16 fixed point. 14.4 becomes 943718 (0x000E6666), stored as 66 66 0E 00; the
  // fraction is truncated, which is why parsed lengths are compared with a tolerance.
  const int32_t v = int32_t(pt * 65536);
  std::string s(4, '\0');
  for (int k = 0; k < 4; ++k) s[size_t(k)] = char((uint32_t(v) >> (8 * k)) & 0xFF);
  return s;
}
std::string le16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }

}  // namespace

// A "builtin:" key tries the shipped folder first and then the user's, while "user:" looks only
// among the user's presets. The extras pointer may be null when the caller wants just the Style.
TEST_F(StylePresetsTest, KeysNameAShippedOrAUserPreset) {
  quorvane::Style s;
  quorvane::StylePresetExtras extras;
  EXPECT_TRUE(load_style_preset("builtin:Wide", s, &extras));
  EXPECT_EQ(s.bond_width, 3);
  EXPECT_EQ(extras.page_bond_pt, 20);
  user_preset("Mine", "bond_width 7\n");
  EXPECT_TRUE(load_style_preset("builtin:Mine", s, nullptr));  // no shipped one: the user's
  EXPECT_EQ(s.bond_width, 7);
  // "user:Wide" fails because Wide exists only as a shipped preset. "builtin:../presets/Mine"
  // would lead back to the file written above if it were joined to the user folder, so it has to
  // fail on its name and not for want of a file.
  for (const char* bad : {"", "Wide", "other:Wide", "user:Wide", "builtin:../presets/Mine",
                          "user:..", "builtin:a/b"})
    EXPECT_FALSE(load_style_preset(bad, s, nullptr)) << bad;
}

TEST_F(StylePresetsTest, TheDefaultPresetFallsBackToTheBuiltInDefault) {
  // No file has this name, so the shipped ACS preset is applied instead of leaving the style
  // alone.
  app->settings.default_style_preset = "user:gone";
  apply_selected_style_preset(*app);
  EXPECT_NEAR(app->editor.style.bond_width, 1.66667f, 1e-5f);
  // New structures take the preset's page bond length in millimetres: 14.4 pt * 0.35277778 = 5.08
  // mm.
  EXPECT_NEAR(app->new_fragment_scale, 14.4f * 0.35277778f, 1e-5f);
  app->settings.default_style_preset = "builtin:Wide";
  apply_selected_style_preset(*app);
  EXPECT_EQ(app->editor.style.bond_width, 3);
  // The shipped folder without the default: nothing readable, nothing changes.
  std::filesystem::remove(dir.file("data/style-presets/ACS Document 1996.style"));
  app->settings.default_style_preset = "user:gone";
  // 9 appears in no preset, so finding it afterwards proves that nothing was written to the style.
  app->editor.style.bond_width = 9;
  apply_selected_style_preset(*app);
  EXPECT_EQ(app->editor.style.bond_width, 9);  // nothing readable: unchanged
}

TEST_F(StylePresetsTest, APresetRestylesTheSelectionAndSetsItsPageBondLength) {
  quorvane::PlacedFragment* f = active_fragment(*app);
  float x0, y0, x1, y1;
  app->editor.graph.bounding_box(x0, y0, x1, y1);
  // Centre of the structure on the page, from the graph's own box and the fragment's offset and
  // scale. A preset changes offset and scale but not the atom coordinates, so the same x0 and x1
  // serve for the check afterwards.
  const float cx = f->x + f->scale * (x0 + x1) / 2;
  choose_style_preset(*app, "builtin:Wide", "Wide");
  EXPECT_EQ(status(), "style: Wide");
  EXPECT_EQ(app->editor.style.bond_width, 3);
  // Fetched again after the edit instead of relying on the pointer taken before it.
  f = active_fragment(*app);
  EXPECT_NEAR(f->scale, 20 * 0.35277778f, 1e-5f);
  EXPECT_NEAR(f->x + f->scale * (x0 + x1) / 2, cx, 1e-3f);  // the centre stays on the page
  EXPECT_FALSE(app->undo_stack.empty());

  // A value that differs from the preset applied above shows that a failed read keeps the current
  // style.
  app->editor.style.bond_width = 5;
  choose_style_preset(*app, "user:none", "none");
  EXPECT_EQ(status(), "could not read preset none");
  EXPECT_EQ(app->editor.style.bond_width, 5);
}

TEST_F(StylePresetsTest, PageBondLengthsHaveAFloorAndCountTheStructures) {
  // The result is the number of structures rescaled. The 0.2 pt asked for is raised to 0.5 pt, and
  // 0.5 * 0.35277778 gives the 0.17638889 expected below.
  EXPECT_EQ(set_page_bond_length(*app, 0.2f), 1);
  EXPECT_NEAR(active_fragment(*app)->scale, 0.176388890f, 1e-7f);
  app->editor.graph = {};
  new_document(*app);
  EXPECT_EQ(set_page_bond_length(*app, 10), 0);
}

TEST_F(StylePresetsTest, SavedPresetsNeedASafeNameAndAWritableFolder) {
  // Separators of either kind and any ".." are refused, even inside a name as in "x..y". The
  // status line quotes the name as it was given.
  for (const char* bad : {"a/b", "..", "x..y", "back\\slash"}) {
    EXPECT_FALSE(save_current_as_preset(*app, bad)) << bad;
    EXPECT_EQ(status(), std::string("not saved: \"") + bad + "\" cannot name a preset file");
  }
  // 4.5 has an exact binary form, so the value read back from the text file can be compared for
  // equality.
  app->editor.style.bond_width = 4.5f;
  ASSERT_TRUE(save_current_as_preset(*app, "House"));
  EXPECT_EQ(status(), "saved preset House");
  quorvane::Style back;
  quorvane::StylePresetExtras extras;
  ASSERT_TRUE(load_style_preset("user:House", back, &extras));
  EXPECT_EQ(back.bond_width, 4.5f);
  EXPECT_NEAR(extras.page_bond_pt, 14.4f, 0.01f);  // 5.08 mm

  // A rewrite that fails on the disk keeps the preset saved before.
  static const quorvane::platform::DurableWriteCalls failing_rename = [] {
    // Only the rename is replaced. The new text is still written by the real calls and the failure
    // comes at the step that would put it in place of the old file.
    quorvane::platform::DurableWriteCalls c = quorvane::platform::system_durable_write_calls();
    c.rename = [](const char*, const char*) { return -1; };
    return c;
  }();
  const std::string before = dir.read("presets/House.style");
  app->editor.style.bond_width = 2.0f;
  // The table is a global setting and is held by pointer, hence the static above. It is taken out
  // straight after the one save, or later writes would fail too.
  quorvane::platform::set_durable_write_calls(&failing_rename);
  EXPECT_FALSE(save_current_as_preset(*app, "House"));
  quorvane::platform::set_durable_write_calls(nullptr);
  EXPECT_EQ(status().rfind("ERROR: could not write ", 0), 0u) << status();
  EXPECT_EQ(dir.read("presets/House.style"), before);

  // A plain file now has the folder's name, so the folder cannot be created and the save must
  // report an error.
  std::filesystem::remove_all(dir.file("presets"));
  dir.write("presets", "a file where the folder should be");
  EXPECT_FALSE(save_current_as_preset(*app, "House"));
  EXPECT_EQ(status().rfind("ERROR: could not write ", 0), 0u) << status();
}

TEST(CdsStyleSheetTest, RefusalsCarryTheirExactReasons) {
  StyleSheet s;
  std::string error;
  const std::string good = cds({{0x0805, fixed(14.4f)}});
  struct Case {
    std::string bytes;
    const char* error;
  };
  // The first input keeps its magic but is only 31 bytes long, which counts as having no header.
  // In the fourth, 28 header bytes, 6 for the object and 4 for the record head leave 2 of the 4
  // value bytes before the cut at 40.
  const Case cases[] = {
      {good.substr(0, 31), "not a .cds style sheet (no VjCD0100 header)"},
      {"VjCD0101" + good.substr(8), "not a .cds style sheet (no VjCD0100 header)"},
      {cds({{0x0807, fixed(0.6f)}}), "no document BondLength: not a style sheet"},
      {cds({{0x0805, fixed(14.4f)}}).substr(0, 40), "truncated property record"},
      {cds({{0x0805, fixed(0)}}), "BondLength is zero"},
  };
  for (const Case& c : cases) {
    // Emptied so that a message left by the case before cannot satisfy the comparison.
    error.clear();
    EXPECT_FALSE(parse_cds_style_sheet(c.bytes, s, &error));
    EXPECT_EQ(error, c.error);
  }
  EXPECT_FALSE(parse_cds_style_sheet("", s, nullptr));  // no error text asked for
}

TEST(CdsStyleSheetTest, ValuesFontsAndNames) {
  // A font table with ids 3 ("Arial") and 7, and a label style naming id 3, 10 pt bold.
  std::string table = le16(0) + le16(2) + le16(3) + le16(0) + le16(5) + "Arial" + le16(7) +
                      le16(0) + le16(5) + "Times";
  // Units differ by property: 0x0804 is in tenths of a percent, so 180 reads as 18. The label
  // style holds font id, face and size in twentieths of a point, so 200 reads as 10.
  const std::string bytes = cds({{0x0100, table},
                                 {0x0805, fixed(14.4f)},
                                 {0x0807, fixed(0.6f)},
                                 {0x0806, fixed(2)},
                                 {0x0808, fixed(1.6f)},
                                 {0x0809, fixed(2.5f)},
                                 {0x0804, le16(180)},
                                 {0x080A, le16(3) + le16(1) + le16(200)}});
  StyleSheet s;
  std::string error;
  ASSERT_TRUE(parse_cds_style_sheet(bytes, s, &error)) << error;
  EXPECT_NEAR(s.bond_length, 14.4f, 1e-4f);
  EXPECT_NEAR(s.line_width, 0.6f, 1e-4f);
  EXPECT_NEAR(s.bold_width, 2, 1e-4f);
  EXPECT_NEAR(s.margin_width, 1.6f, 1e-4f);
  EXPECT_NEAR(s.hash_spacing, 2.5f, 1e-4f);
  EXPECT_NEAR(s.bond_spacing, 18, 1e-4f);
  EXPECT_EQ(s.label_font, "Arial");
  EXPECT_EQ(s.label_size, 10);
  EXPECT_EQ(s.label_face, 1);
  // A font id that the table lacks leaves the name empty; properties without the
  // document object tag start at offset 28.
  StyleSheet t;
  ASSERT_TRUE(parse_cds_style_sheet(cds({{0x0805, fixed(10)}, {0x080A, le16(9) + le16(2) + le16(240)}}, false), t, &error));
  EXPECT_EQ(t.label_font, "");
  EXPECT_EQ(t.label_size, 12);

  quorvane::test::ScratchFolder dir;
  // The preset name is the file name without its extension, matched in either case. A file called
  // just ".cds" keeps its full name, since stripping it would leave nothing.
  for (const auto& [file, name] : {std::pair("ACS.CDS", "ACS"), std::pair(".cds", ".cds"),
                                   std::pair("house.cds", "house")}) {
    StyleSheet n;
    ASSERT_TRUE(read_cds_style_sheet(dir.write(file, bytes), n, &error)) << file;
    EXPECT_EQ(n.name, name);
  }
  StyleSheet seed;
  ASSERT_TRUE(read_cds_style_sheet(std::string(QV_TEST_DATA_DIR) + "/cds_corpus/journal.cds", seed, &error));
  EXPECT_EQ(seed.name, "journal");
  EXPECT_NEAR(seed.bond_length, 14.4f, 1e-4f);
  EXPECT_EQ(seed.label_font, "Arial");
  EXPECT_FALSE(read_cds_style_sheet(dir.file("missing.cds"), t, &error));
  EXPECT_EQ(error, "cannot open " + dir.file("missing.cds"));
}

TEST_F(StylePresetsTest, AnImportedStyleSheetIsAppliedAndSavedAsAPreset) {
  const std::string bytes = cds({{0x0805, fixed(14.4f)}, {0x0807, fixed(0.9f)}});
  const std::string path = dir.write("Journal.cds", bytes);
  import_style_sheet_file(*app, path);
  EXPECT_EQ(status(), "applied style \"Journal\" to 1 structure");
  // The sheet's 0.9 pt line is converted to the 40-unit bond: 0.9 * 40 / 14.4 = 2.5, the value
  // also found in the saved preset below.
  EXPECT_NEAR(app->editor.style.bond_width, 0.9f * 40 / 14.4f, 1e-4f);
  EXPECT_NEAR(app->new_fragment_scale, 14.4f * 0.35277778f, 1e-5f);
  quorvane::Style saved;
  ASSERT_TRUE(load_style_preset("user:Journal", saved, nullptr));
  EXPECT_NEAR(saved.bond_width, 2.5f, 1e-4f);
  // Importing it again overwrites the preset.
  dir.write("Journal.cds", cds({{0x0805, fixed(14.4f)}, {0x0807, fixed(0.36f)}}));
  // 0.36 * 40 / 14.4 = 1.0, so the second import is told apart from the first by its width.
  import_style_sheet_file(*app, path);
  ASSERT_TRUE(load_style_preset("user:Journal", saved, nullptr));
  EXPECT_NEAR(saved.bond_width, 1.0f, 1e-4f);

  import_style_sheet_file(*app, dir.write("bad.cds", "VjCD0100"));
  EXPECT_EQ(status(), "not imported: not a .cds style sheet (no VjCD0100 header)");
  // Applying and saving are separate steps. A name that cannot be a preset file still restyles the
  // structure, and the status line reports both results.
  import_style_sheet_file(*app, dir.write("x..y.cds", bytes));
  EXPECT_EQ(status(), "applied style \"x..y\" to 1 structure  (not saved as a preset: \"x..y\" "
                      "cannot name a preset file)");
}
