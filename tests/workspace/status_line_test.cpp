/*
 * Checks that a later status message replaces an earlier one's text and expiry, even when shorter:
 * 10 + 1 gives 11, not 15.
 */
#include "workspace/status_line.h"

#include <gtest/gtest.h>

TEST(StatusLine, LaterMessagesReplaceEarlierOnes) {
  AppState app;
  app.frame_time = 10;
  set_status(app, "a", 5);
  EXPECT_DOUBLE_EQ(set_status(app, "b", 1), 11);
  EXPECT_EQ(app.status_text, "b");
  EXPECT_DOUBLE_EQ(app.status_until, 11);
  set_status(app, "c", 0);  // expires at once: never shown
  EXPECT_FALSE(app.frame_time < app.status_until);
}
