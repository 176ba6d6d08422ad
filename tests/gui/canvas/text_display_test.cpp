/*
 * Compares two ways of breaking one text into lines: the markup made for the screen and the items
 * of the sheet scene made for the page. Both must measure a font family alike, so the test uses
 * two built-in families and one discovered in a scratch folder.
 */
#include "gui/canvas/text_display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/font_registry.h"
#include "app/page_scenes.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"
#include "support/test_app.h"

using namespace quorvane;

// A text with a wrap width breaks on screen where the exported page breaks it,
// also in a family found among the font files (whose page measure is not the
// family's own file).
TEST(TextDisplay, AWrappedTextBreaksOnScreenAsOnThePage) {
  const std::string mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  QV_NEED_ORACLE(std::filesystem::exists(mono), "DejaVu Sans Mono (scripts/setup installs it)");
  quorvane::test::ScratchFolder fonts;
  std::filesystem::copy_file(mono, fonts.file("DejaVuSansMono.ttf"));
  // The registry is shared by the whole process, so it is emptied before the discovery and again
  // at the end, before the scratch folder goes away.
  reset_font_registry();
  discover_font_families({fonts.path()});
  const int found = find_family_by_name("DejaVu Sans Mono");
  ASSERT_GE(found, 5);
  for (const int family : {0, 1, found}) {
    SCOPED_TRACE(family);
    qvtest::TestApp app;
    PlacedText t;
    t.x = t.y = 20;
    t.text = "iiii iiii iiii iiii iiii iiii iiii iiii iiii iiii iiii iiii";
    t.font_size = 12;
    t.twrap = 30;
    t.tfamily = family;
    app.document.current_sheet()->objects.emplace_back(t);
    std::vector<std::string> screen, page;
    std::istringstream lines(text_display_markup(t, true, nullptr));
    for (std::string line; std::getline(lines, line);) screen.push_back(line);
    SheetSceneReport report;
    // Each text item of the scene is one line, and its runs are joined because a line may be cut
    // into several.
    for (const SceneItem& item : sheet_scene_of(app, *app.document.current_sheet(), false, report).items) {
      if (item.kind != kSceneText) continue;
      std::string line;
      for (const SceneTextRun& r : item.runs) line += r.text;
      page.push_back(line);
    }
    // Without a break both lists would hold the same single line, and the comparison would prove
    // nothing.
    EXPECT_GT(screen.size(), 1u);
    EXPECT_EQ(screen, page);
  }
  reset_font_registry();
}
