// The commands that need no window: one row per id, each with an action, run by
// id only when it is available, as the bridge runs them.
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
  EXPECT_FALSE(run_headless_command(app, "no.such.command").ok);
  const CommandResult disabled = run_headless_command(app, "file.delete_sheet");  // the only sheet
  EXPECT_FALSE(disabled.ok);
  EXPECT_NE(disabled.message.find("file.delete_sheet"), std::string::npos);
  EXPECT_TRUE(run_headless_command(app, "file.add_sheet").ok);
  EXPECT_EQ(app.document.sheets.size(), 2u);
  EXPECT_EQ(app.document.active_sheet, 1);
  EXPECT_TRUE(run_headless_command(app, "file.previous_sheet").ok);
  EXPECT_EQ(app.document.active_sheet, 0);
  EXPECT_FALSE(run_headless_command(app, "file.previous_sheet").ok);
}
