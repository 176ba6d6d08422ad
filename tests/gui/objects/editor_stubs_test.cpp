/*
 * Checks that the stubbed features only leave a message on the status line, and that the worker
 * thread can be joined in any state.
 */
#include "workspace/commands/editor_stubs.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

TEST(EditorStubs, EachFeatureReportsOnTheStatusLineForFourSeconds) {
  struct Case {
    const char* feature;
    void (*call)(qvtest::TestApp&);
  };
  // The lambdas give stubs with different results one signature and check each result on the way.
  const Case cases[] = {
      {"3D depiction styles", [](qvtest::TestApp& a) { EXPECT_EQ(stub_3d_depiction_styles(a, 3), 0); }},
      {"3D geometry", [](qvtest::TestApp& a) { EXPECT_FALSE(stub_3d_geometry(a)); }},
      {"online lookup", [](qvtest::TestApp& a) { stub_online_lookup(a); }},
  };
  for (const Case& c : cases) {
    qvtest::TestApp app;
    app.frame_time = 10;
    const quorvane::Document before = app.document;
    c.call(app);
    EXPECT_EQ(app.status_text, std::string(c.feature) + " is not available in the editor-only build");
    // The message expires 4 seconds after the frame time of 10.
    EXPECT_DOUBLE_EQ(app.status_until, 14);
    EXPECT_EQ(app.document.sheets.size(), before.sheets.size());
    EXPECT_TRUE(app.undo_stack.empty());
  }
}

TEST(EditorStubs, JoiningTheUnstartedWorkerReturnsAtOnce) {
  qvtest::TestApp app;
  // Joining a std::thread that was never started throws, so joinable() has to be tested first.
  join_conformer_worker(app);
  bool ran = false;
  app.conformer_worker = std::thread([&] { ran = true; });
  join_conformer_worker(app);
  // Reading the flag is free of a race only because the join has finished.
  EXPECT_TRUE(ran);
  EXPECT_FALSE(app.conformer_worker.joinable());
}
