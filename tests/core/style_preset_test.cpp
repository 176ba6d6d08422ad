/*
 * Checks how a Style is read from and written to preset text, and how presets are found by name.
 * The fixture gives each test an empty scratch folder that serves as both program folder and
 * working folder, so lookups there see just what the test wrote. Tests either hand raw text to
 * read_preset or send a style through write_preset and load_preset_file, then compare fields and
 * file contents. The working folder is state of the whole process, so these tests must not run on
 * parallel threads of one process.
 */
#include "core/style_preset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"

namespace fs = std::filesystem;
using quorvane::Style;
using quorvane::StylePresetExtras;

namespace {

// The program folder is a scratch folder, so user presets land in its "presets".
class StylePresetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "qvpreset-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and templ holds
    // the real folder name only after this call.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    quorvane::set_exe_folder_override(dir_.string());
    cwd_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The process has to step out of the scratch folder before it is deleted; otherwise the next
    // SetUp would ask for a working folder that no longer exists.
    fs::current_path(cwd_);
    quorvane::set_exe_folder_override("");
    fs::remove_all(dir_);
  }
  // Binary mode keeps a "\r\n" in the text as it is on every platform. The stream is a temporary,
  // so the file is flushed and closed before the path is returned and can be read at once.
  std::string write(const std::string& rel, const std::string& text) {
    const fs::path p = dir_ / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // A file that can't be opened reads as empty text rather than failing the test here.
  std::string read(const std::string& rel) {
    std::ifstream f(dir_ / rel, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  fs::path dir_;

 private:
  fs::path cwd_;
};

}  // namespace

TEST_F(StylePresetTest, ReadRules) {
  struct Case {
    const char* text;
    std::function<void(const Style&, const StylePresetExtras&)> check;
  };
  const Case cases[] = {
      {"font_family Times New Roman \r\n",
       [](const Style& s, const StylePresetExtras&) {
         // The value is the rest of the line: inner spaces stay, while the trailing space and
         // carriage return go.
         EXPECT_EQ(s.font_family, "Times New Roman");
         EXPECT_FALSE(s.label_bold);  // a font without a weight or slant gets the plain face
         EXPECT_FALSE(s.label_italic);
       }},
      {"font_family Courier\nlabel_bold 1\n",
       [](const Style& s, const StylePresetExtras&) {
         EXPECT_TRUE(s.label_bold);
         // Italic starts out true and the text never mentions it, so naming a font clears both
         // flags even when only the weight is given.
         EXPECT_FALSE(s.label_italic);
       }},
      {"bond_length abc\nbond_width\nfont_size 12.5\n",
       [](const Style& s, const StylePresetExtras&) {
         EXPECT_EQ(s.bond_length, 0);  // not a number reads 0
         EXPECT_EQ(s.bond_width, 7);   // a missing value leaves the field
         EXPECT_EQ(s.font_size, 12.5f);
       }},
      {"element_color 0 #ff0000\nelement_color 119 #00ff00\nelement_color 8 #0000ff\nelement_color "
       "7\n",
       [](const Style& s, const StylePresetExtras&) {
         // The map starts with keys 1 and 8. Elements 0 and 119 and the line for 7 without a
         // colour add nothing, so the size stays 2.
         ASSERT_EQ(s.element_color.size(), 2u);  // 1 kept from before, 8 replaced
         EXPECT_EQ(s.element_color.at(8), "#0000ff");
       }},
      {"# comment bond_length 1\n\nshow_carbons x\nshow_hydrogens 2\nBOND_LENGTH 3\nbackground  "
       "black  extra\n",
       [](const Style& s, const StylePresetExtras&) {
         // A flag value is not limited to 0 and 1: x gives false and 2 gives true.
         EXPECT_FALSE(s.show_carbons);
         EXPECT_TRUE(s.show_hydrogens);
         EXPECT_EQ(s.bond_length, 40);  // keys are case-sensitive
         // Unlike a font name, a colour ends at the first blank after it, and extra blanks before
         // it are skipped.
         EXPECT_EQ(s.background, "black");
       }},
      {"bond_length 1e300\nbond_width -1e39\nfont_size 12\n",
       [](const Style& s, const StylePresetExtras&) {
         // 1e300 and -1e39 both lie beyond the largest float, about 3.4e38 in size.
         EXPECT_EQ(s.bond_length, Style{}.bond_length);  // out of any range: the field stays
         EXPECT_EQ(s.bond_width, 7);
         EXPECT_EQ(s.font_size, 12);
       }},
      {"page_bond_pt 12\nstyle3d_atom_scale 0.7\nstyle3d_bond_width 10\n",
       [](const Style&, const StylePresetExtras& e) {
         EXPECT_EQ(e.page_bond_pt, 12);
         EXPECT_FLOAT_EQ(e.style3d_atom_scale, 0.7f);
         EXPECT_EQ(e.style3d_bond_width, 10);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Style s;
    // These starting values let a check tell a field that was kept from one that was reset or
    // overwritten.
    s.bond_width = 7;
    s.label_bold = s.label_italic = true;
    s.element_color = {{1, "#111111"}, {8, "#222222"}};
    StylePresetExtras extras;
    // Malformed lines don't make a read fail: each text in the table must still return true.
    ASSERT_TRUE(s.read_preset(write("p.style", c.text), &extras));
    c.check(s, extras);
  }
  Style untouched;
  EXPECT_FALSE(untouched.read_preset((dir_ / "missing.style").string(), nullptr));
  EXPECT_EQ(untouched, Style{});
}

TEST_F(StylePresetTest, WriteThenReadGivesTheSameStyleAndTheSameFile) {
  Style s;
  s.bond_width = 1.8f;
  s.font_family = "DejaVu Sans Mono";
  s.label_italic = true;
  s.charge_color = "#c00000";
  s.element_color = {{8, "#ff0d0d"}, {7, "#3050f8"}};
  const StylePresetExtras extras{12, 0.7f, 10};
  s.write_preset("round", &extras);
  // Nothing has created "presets" yet, so write_preset has to make the folder itself as well as
  // add the extension.
  const std::string text = read("presets/round.style");
  // With a start position of 0, rfind can match only at the very beginning, so a result of 0 means
  // the file starts with this text.
  EXPECT_EQ(text.rfind("# Quorvane style preset: round\npage_bond_pt 12\nstyle3d_atom_scale 0.7\n"
                       "style3d_bond_width 10\nbond_length 40\nbond_width 1.8\n",
                       0),
            0u)
      << text;
  // Colours come out by ascending element number although 8 was listed before 7, which keeps the
  // file text repeatable.
  EXPECT_NE(text.find("element_color 7 #3050f8\nelement_color 8 #ff0d0d\n"), std::string::npos);
  Style back;
  StylePresetExtras got;
  ASSERT_TRUE(back.load_preset_file("round", &got));
  EXPECT_EQ(back, s);
  EXPECT_EQ(got.page_bond_pt, 12);
  // Writes over the first file from the style that was read back, so a value that lost digits on
  // the way, such as 1.8, would change the text.
  back.write_preset("round", &extras);
  EXPECT_EQ(read("presets/round.style"), text);

  // These are the values for which the extras get no line at all in the file.
  const StylePresetExtras none{0, -1, -1};
  s.charge_color.clear();
  s.write_preset("plain", &none);
  const std::string plain = read("presets/plain.style");
  EXPECT_EQ(plain.find("page_bond_pt"), std::string::npos);
  EXPECT_EQ(plain.find("style3d"), std::string::npos);
  EXPECT_EQ(plain.find("charge_color"), std::string::npos);
}

TEST_F(StylePresetTest, NamesThatWouldLeaveTheFolderAreRefused) {
  Style s;
  for (const char* bad : {"../evil", "a/b", "a\\b", "..", ".", ""}) {
    SCOPED_TRACE(bad);
    s.write_preset(bad, nullptr);
    EXPECT_EQ(quorvane::preset_file_path(bad), "");
    EXPECT_FALSE(s.load_preset_file(bad, nullptr));
    EXPECT_FALSE(s.load_builtin_preset(bad, nullptr));
  }
  // From inside "presets", "../evil" would land here, one level up.
  EXPECT_FALSE(fs::exists(dir_ / "evil.style"));
  // The explicit length 3 carries the zero byte into the string; built from the bare literal it
  // would end after "a".
  EXPECT_FALSE(quorvane::is_safe_file_name(std::string("a\0b", 3)));
  EXPECT_TRUE(quorvane::is_safe_file_name("ACS Document 1996"));
}

TEST_F(StylePresetTest, ListingShippedAndUserPresets) {
  // Neither the program's folder nor the working folder has them: those the build
  // ships are found above the test program's file.
  const std::string shipped = quorvane::builtin_style_presets_folder();
  EXPECT_EQ(shipped.rfind(dir_.string(), 0), std::string::npos) << shipped;
  EXPECT_EQ(fs::path(shipped).filename(), "style-presets");
  Style s;
  EXPECT_FALSE(s.load_builtin_preset("Nature", nullptr));
  EXPECT_EQ(s, Style{});

  // Those in the program's folder come first.
  write("data/style-presets/Wiley.style", "bond_length 30\n");
  // Only the last ".style" is cut off, so the dot within "v1.2" survives in the listed name.
  write("data/style-presets/ACS v1.2.style", "bond_length 20\n");
  write("data/style-presets/notes.txt", "");
  EXPECT_EQ(quorvane::builtin_style_presets_folder(), dir_.string() + "/data/style-presets");
  // The list is sorted, since Wiley was created first, and notes.txt is left out for its
  // extension.
  EXPECT_EQ(quorvane::list_builtin_style_presets(),
            (std::vector<std::string>{"ACS v1.2", "Wiley"}));
  ASSERT_TRUE(s.load_builtin_preset("Wiley", nullptr));
  EXPECT_EQ(s.bond_length, 30);

  // A preset under this name is kept out of the user list, which is why Mine stands alone below.
  Style().write_preset("__settings__", nullptr);
  Style().write_preset("Mine", nullptr);
  EXPECT_EQ(quorvane::list_user_style_presets(), std::vector<std::string>{"Mine"});
}
