#include "gui/menus/about_window.h"

#include <gtest/gtest.h>

#include <set>

#include "menu_fixtures.h"

TEST(AboutWindowTest, ShortLicenceNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"MIT License (dual-licensed MIT / public domain; used under MIT)", "MIT License"},
      {"Mozilla Public License 2.0 (MPL-2.0)", "MPL-2.0"},
      {"BSD 3-Clause License", "BSD 3-Clause License"},
      {"Published data, cited", "Published data"},
  };
  for (const auto& [licence, want] : cases) EXPECT_EQ(short_licence_name(licence), want);
}

TEST(AboutWindowTest, CreditsNameWhatIsLinkedAndEveryLicenceIsShipped) {
  std::set<std::string> names;
  for (const CreditEntry& e : about_credits()) {
    names.insert(e.name);
    EXPECT_FALSE(e.used_for.empty()) << e.name;
    EXPECT_FALSE(e.licence.empty()) << e.name;
    // The libraries' and faces' licence texts come from their installed packages.
    if (!e.licence_file.empty()) {
      EXPECT_FALSE(load_licence_text(e.licence_file).empty()) << e.licence_file;
    }
  }
  for (const char* linked : {"Dear ImGui", "CoordGen (coordgenlibs)", "SDL2", "gemmi",
                             "stb (stb_image, stb_image_write, stb_truetype)"})
    EXPECT_TRUE(names.count(linked)) << linked;
  for (const CreditEntry& e : about_credits()) EXPECT_EQ(e.name.find("Microsoft"), std::string::npos);
}

TEST(AboutWindowTest, RelativeLicenceFilesAreLookedForNextToTheProgram) {
  quorvane::test::ScratchFolder dir;
  qvtest::ScopedExeFolder exe(dir.file("bin/sub"));
  EXPECT_EQ(load_licence_text(""), "");
  EXPECT_EQ(load_licence_text("licenses/x.txt"), "");
  dir.write("bin/sub/.keep", "");
  dir.write("licenses/x.txt", "terms");  // two levels above the program's folder
  EXPECT_EQ(load_licence_text("licenses/x.txt"), "terms");
}
