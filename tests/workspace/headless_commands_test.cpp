// The commands that need no window: one row per id, each with an action and the
// test of when it is available; run by id only through the installed entry.
#include "workspace/headless_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/test_app.h"

TEST(HeadlessCommands, RowsAreUniqueAndRunByIdOnlyWhenAvailable) {
  std::set<std::string> ids;
  for (const HeadlessCommand& c : headless_commands()) {
    ASSERT_NE(c.id, nullptr);
    EXPECT_TRUE(ids.insert(c.id).second) << "twice: " << c.id;
    EXPECT_NE(c.run, nullptr) << c.id;
    EXPECT_TRUE(c.label || c.label_of) << c.id;
    EXPECT_EQ(headless_command(c.id), &c);
  }
  EXPECT_EQ(headless_command("file.quit"), nullptr);  // needs the window

  qvtest::TestApp app;
  auto enabled = [&](const char* id) { return !headless_command(id)->enabled || headless_command(id)->enabled(app); };
  EXPECT_FALSE(enabled("file.delete_sheet"));  // the only sheet
  headless_command("file.add_sheet")->run(app);
  EXPECT_EQ(app.document.sheets.size(), 2u);
  EXPECT_EQ(app.document.active_sheet, 1);
  EXPECT_TRUE(enabled("file.delete_sheet"));
  ASSERT_TRUE(enabled("file.previous_sheet"));
  headless_command("file.previous_sheet")->run(app);
  EXPECT_EQ(app.document.active_sheet, 0);
  EXPECT_FALSE(enabled("file.previous_sheet"));

  // By id, a command runs only through the entry the program installs.
  const CommandResult none = run_command_by_id(app, "file.add_sheet");
  EXPECT_FALSE(none.ok);
  EXPECT_NE(none.message.find("file.add_sheet"), std::string::npos);
  EXPECT_EQ(app.document.sheets.size(), 2u);
  install_command_runner([](AppState&, std::string_view id) { return CommandResult{true, "ran " + std::string(id)}; });
  EXPECT_EQ(run_command_by_id(app, "file.add_sheet").message, "ran file.add_sheet");
  install_command_runner(nullptr);
}
