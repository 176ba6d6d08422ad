// A command run for a caller that is no user reports what it posted, and a fault
// below it becomes a failed result instead of ending the editor.
#include "workspace/state/command_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/test_app.h"
#include "workspace/state/status_line.h"

TEST(CommandGuard, TheResultIsTheMessageTheCommandPosted) {
  qvtest::TestApp app;
  set_status(app, "an earlier message", 3);
  struct Case {
    std::function<void(qvtest::TestApp&)> command;
    bool ok;
    const char* message;
  };
  const Case cases[] = {
      {[](AppState&) {}, true, ""},
      {[](qvtest::TestApp& a) { set_status(a, "saved a.mol", 4); }, true, "saved a.mol"},
      {[](qvtest::TestApp& a) { set_status(a, "nothing to aromatize", 2.5); }, true, "nothing to aromatize"},
      {[](qvtest::TestApp& a) { set_status(a, "could not fuse a ring onto that bond", 2.5); }, false,
       "could not fuse a ring onto that bond"},
      {[](AppState&) { throw std::runtime_error("disk full"); }, false, "ERROR: disk full"},
      {[](qvtest::TestApp& a) {  // a failure posted in neutral words
         set_status(a, "3D export: no conformers", 5);
         a.status_error = 1;
       },
       false, "3D export: no conformers"},
  };
  for (const Case& c : cases) {
    const CommandResult r = run_reported(app, [&] { c.command(app); });
    EXPECT_EQ(r.ok, c.ok) << c.message;
    EXPECT_EQ(r.message, c.message);
  }
}
