#include "gui/menus/about_window.h"

#include <gtest/gtest.h>

#include <link.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "menu_fixtures.h"
#include "platform/files.h"
#include "support/sanitized_build.h"

TEST(AboutWindowTest, ShortLicenceNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"MIT License (dual-licensed MIT / public domain; used under MIT)", "MIT License"},
      {"Mozilla Public License 2.0 (MPL-2.0)", "MPL-2.0"},
      {"BSD 3-Clause License", "BSD 3-Clause License"},
      {"Published data, cited", "Published data"},
  };
  for (const auto& [licence, want] : cases) EXPECT_EQ(short_licence_name(licence), want);
}

namespace {

// The shared libraries this test program links, as its dynamic section names
// them: the libraries the editor links (both link the same floors).
std::vector<std::string> linked_libraries() {
  std::vector<std::string> out;
  const char* strings = nullptr;
  for (const ElfW(Dyn)* d = _DYNAMIC; d->d_tag != DT_NULL; ++d)
    if (d->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(d->d_un.d_ptr);
  for (const ElfW(Dyn)* d = _DYNAMIC; strings && d->d_tag != DT_NULL; ++d)
    if (d->d_tag == DT_NEEDED) out.emplace_back(strings + d->d_un.d_val);
  return out;
}

}  // namespace

TEST(AboutWindowTest, CreditsNameWhatIsLinkedAndEveryLicenceIsShipped) {
  std::set<std::string> names, files;
  for (const CreditEntry& e : about_credits()) {
    names.insert(e.name);
    EXPECT_FALSE(e.used_for.empty()) << e.name;
    EXPECT_FALSE(e.licence.empty()) << e.name;
    // The texts come from the installed packages, gathered by the build into the
    // licenses folder beside the program.
    if (!e.licence_file.empty()) {
      EXPECT_EQ(e.licence_file.rfind("licenses/", 0), 0u) << e.licence_file;
      EXPECT_FALSE(load_licence_text(e.licence_file).empty()) << e.licence_file;
      files.insert(e.licence_file.substr(9));
    }
  }
  // Every shared library linked is credited.
  const std::pair<const char*, const char*> credited[] = {
      {"libSDL2", "SDL2"},
      {"libxcb", "libxcb"},
      {"libOpenGL", "libglvnd (libOpenGL)"},
      {"libcoordgen", "CoordGen (coordgenlibs)"},
      {"libz.", "zlib"},
      {"libstb", "stb (stb_image, stb_image_write, stb_truetype)"},
      {"librsvg", "librsvg"},
      {"libcairo", "cairo"},
      {"libgobject", "GLib (GObject)"},
      {"libglib", "GLib (GObject)"},
      {"libstdc++", "GCC run-time libraries (libstdc++, libgcc_s)"},
      {"libgcc_s", "GCC run-time libraries (libstdc++, libgcc_s)"},
      {"libm.", "GNU C Library"},
      {"libc.", "GNU C Library"},
  };
  // The editor is the normal build; the sanitizer build links with clang, which
  // keeps libraries its objects never call (libGLX, libgio beside librsvg).
  const std::vector<std::string> linked =
      quorvane::test::kSanitizedBuild ? std::vector<std::string>{} : linked_libraries();
  if (!quorvane::test::kSanitizedBuild) EXPECT_GE(linked.size(), 10u);
  for (const std::string& library : linked) {
    const char* credit = nullptr;
    for (const auto& [prefix, name] : credited)
      if (library.rfind(prefix, 0) == 0) credit = name;
    ASSERT_NE(credit, nullptr) << library << " is linked but not credited";
    EXPECT_TRUE(names.count(credit)) << credit;
  }
  // Compiled in rather than linked.
  for (const char* built_in : {"Dear ImGui", "gemmi", "PEGTL"}) EXPECT_TRUE(names.count(built_in)) << built_in;
  for (const CreditEntry& e : about_credits()) EXPECT_EQ(e.name.find("Microsoft"), std::string::npos);

  // The folder beside the program (two levels above this test program) holds a
  // file for each credited licence and nothing else.
  std::set<std::string> shipped;
  for (const auto& f : std::filesystem::directory_iterator(quorvane::exe_folder() + "/../../licenses"))
    shipped.insert(f.path().filename().string());
  EXPECT_EQ(shipped, files);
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
