#include "core/steady_clock.h"
#include "support/test_app.h"
#include "workspace/state/status_line.h"

#include <gtest/gtest.h>

TEST(StatusLine, LaterMessagesReplaceEarlierOnes) {
  qvtest::TestApp app;
  app.frame_time = 10;
  set_status(app, "a", 5);
  EXPECT_DOUBLE_EQ(set_status(app, "b", 1), 11);
  EXPECT_EQ(app.status_text, "b");
  EXPECT_DOUBLE_EQ(app.status_until, 11);
  set_status(app, "c", 0);  // expires at once: never shown
  EXPECT_FALSE(app.frame_time < app.status_until);
}

// A question that held the frame for a minute: a message set after it still
// shows for its seconds from then, not from the frame's start.
TEST(StatusLine, AMessageSetAfterAQuestionCountsFromWhenItIsSet) {
  qvtest::TestApp app;
  app.frame_time = 10;
  app.frame_clock = quorvane::steady_seconds() - 60;
  const double until = set_status(app, "not saved", 5);
  EXPECT_GE(until, 75);
  EXPECT_LT(until, 80);
}

TEST(StatusLine, AMessageReadsAsAnErrorAWarningOrPlainNews) {
  const std::pair<const char*, StatusTone> cases[] = {
      {"ERROR: could not write /tmp/x.png", StatusTone::error},
      {"SMILES parse error: unexpected ')'", StatusTone::error},
      {"sheet export failed: could not write the file", StatusTone::error},
      {"chemical warning: Texas carbon", StatusTone::warning},
      {"3D geometry is not available in the editor-only build", StatusTone::warning},
      {"nothing to export", StatusTone::warning},
      {"not saved: /tmp/a.qvd was changed on disk since it was opened or last saved", StatusTone::warning},
      {"3 picture(s) not shown: the pictures on show would decode to more than 1 GiB", StatusTone::warning},
      {"saved PNG: /tmp/molecule.png", StatusTone::info},
      {"opened: /tmp/a.qvd", StatusTone::info},
      {"placed: c1ccccc1", StatusTone::info},
  };
  for (const auto& [text, tone] : cases) EXPECT_EQ(status_tone(text), tone) << text;
  // A failure posted as such stays one whatever its words, until the next message.
  qvtest::TestApp app;
  set_status(app, "this crystal is an extended network - no molecules to draw", 5);
  EXPECT_EQ(shown_status_tone(app), StatusTone::info);
  app.status_error = 1;
  EXPECT_EQ(shown_status_tone(app), StatusTone::error);
  set_status(app, "drew 2 molecules", 5);
  EXPECT_EQ(shown_status_tone(app), StatusTone::info);
}
