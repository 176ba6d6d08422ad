/*
 * Drops preset arrows on a sheet and checks their geometry, style, selection and single undo step,
 * and that refused drops return -1.
 */
#include "support/test_app.h"
#include "workspace/sheets/arrow_drop.h"

#include <gtest/gtest.h>

TEST(ArrowDrop, APresetArrowIsOneUndoableSelectedStep) {
  qvtest::TestApp app;
  app.settings.arrow_kind = 5;
  app.settings.arrow_width = 2;
  // Presets 12 and -1 are both out of range and must leave no trace.
  EXPECT_EQ(add_arrow_object(app, 12, 50, 50), -1);
  EXPECT_EQ(add_arrow_object(app, -1, 50, 50), -1);
  EXPECT_TRUE(app.undo_stack.empty());
  EXPECT_TRUE(app.document.sheets[0].objects.empty());

  const int32_t id = add_arrow_object(app, 1, 50, 40);
  ASSERT_GT(id, 0);
  EXPECT_EQ(app.undo_stack.size(), 1u);
  const auto* a = app.document.sheets[0].objects.back().get_if<quorvane::PlacedArrow>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->id, id);
  // The arrow is 25 long and centred on the drop point: 50 - 12.5 and 50 + 12.5.
  EXPECT_FLOAT_EQ(a->x1, 37.5f);
  EXPECT_FLOAT_EQ(a->x2, 62.5f);
  EXPECT_EQ(a->type, 5);
  EXPECT_FLOAT_EQ(a->stroke, 2);
  EXPECT_EQ(app.selection.current_arrow, id);
  EXPECT_EQ(app.selection.arrows.order, std::vector<int32_t>{id});

  // Without an active sheet nothing is added.
  app.document.active_sheet = 3;
  EXPECT_EQ(add_arrow_object(app, 0, 0, 0), -1);
}
