#include "gui/commands/charge_mark_handles.h"

#include <gtest/gtest.h>

#include "workspace/command_fixtures.h"

namespace {

// A select-tool canvas at 40 px per unit with one charge mark box around (100, 100).
struct ChargeCanvas {
  qvtest::TestApp app;
  int32_t atom = -1;
  ChargeCanvas() {
    app.current_tool = 0;
    app.view.graph_scale = 40;
    atom = app.editor.graph.add_atom(7, 0, 1, 0, -1, 0, false, 0, 0);
    app.charge_hit_boxes = {{atom, 95, 95, 105, 105}};
  }
  bool step(quorvane::VecPt m, bool clicked, bool down, bool dbl = false, bool shift = false) {
    ++app.frame_count;  // every step a frame of its own
    return drag_charge_mark(app, m, true, clicked, down, dbl, shift);
  }
  const quorvane::ChargeMark* mark() const {
    const auto it = app.editor.graph.charge_marks.find(atom);
    return it == app.editor.graph.charge_marks.end() ? nullptr : &it->second;
  }
};

}  // namespace

TEST(ChargeMarkHandles, MoveResizeAndReset) {
  ChargeCanvas c;
  // A press that moves less than a pixel changes nothing and records no step.
  EXPECT_TRUE(c.step({100, 100}, true, true));
  EXPECT_TRUE(c.step({100.5f, 100}, false, true));
  EXPECT_TRUE(c.step({100.5f, 100}, false, false));
  EXPECT_FALSE(c.mark());
  EXPECT_EQ(c.app.edit_count, 0);

  // Move by 20 px: half a bond length.
  c.step({100, 100}, true, true);
  c.step({120, 100}, false, true);
  c.step({120, 100}, false, false);
  ASSERT_TRUE(c.mark());
  EXPECT_FLOAT_EQ(c.mark()->dx, 0.5f);
  EXPECT_EQ(c.app.edit_count, 1);

  // Resize from the corner; the size stays within 0.25 to 6.
  c.app.charge_hit_boxes = {{c.atom, 115, 95, 125, 105}};
  EXPECT_TRUE(c.step({127, 107}, true, true));
  EXPECT_EQ(c.app.charge_mark_drag.mode, 2);
  c.step({1000, 1000}, false, true);
  EXPECT_FLOAT_EQ(c.mark()->scale, 6);
  c.step({120.1f, 100.1f}, false, true);
  EXPECT_FLOAT_EQ(c.mark()->scale, 0.25f);
  c.step({120, 100}, false, false);

  // Shift is left to the tool; a double click restores the automatic place.
  EXPECT_FALSE(c.step({120, 100}, true, true, false, true));
  EXPECT_TRUE(c.step({120, 100}, true, true, true));
  EXPECT_FALSE(c.mark());
  c.step({120, 100}, false, false);

  // A mark a few pixels across lies within its grip's reach: a press inside it
  // moves it, beside it at the grip resizes it, and a double click there puts it back.
  c.app.charge_hit_boxes = {{c.atom, 118, 98, 121, 103}};
  EXPECT_TRUE(c.step({119, 99}, true, true));
  EXPECT_EQ(c.app.charge_mark_drag.mode, 1);
  c.step({129, 99}, false, true);
  c.step({129, 99}, false, false);
  ASSERT_TRUE(c.mark());
  EXPECT_FLOAT_EQ(c.mark()->dx, 0.25f);
  EXPECT_TRUE(c.step({123, 105}, true, true));
  EXPECT_EQ(c.app.charge_mark_drag.mode, 2);
  c.step({123, 105}, false, false);
  EXPECT_TRUE(c.step({119, 99}, true, true, true));
  EXPECT_FALSE(c.mark());
  c.app.current_tool = 1;
  EXPECT_FALSE(c.step({120, 100}, true, true));
}
