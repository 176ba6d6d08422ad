// The catalytic cycles and the element badge as the canvas paints them.
#include <gtest/gtest.h>

#include <cmath>

#include "document/cycle_layout.h"
#include "gui/canvas/canvas_fixture.h"
#include "gui/objects/element_picker.h"

using namespace quorvane;
using qvtest::CanvasFixture;
using qvtest::DrawBox;
using qvtest::DrawProbe;

namespace {

constexpr ImU32 kGreen = IM_COL32(0x00, 0xC0, 0x00, 0xFF);       // the cycle's colour 0x00C000
constexpr ImU32 kHandleBlue = IM_COL32(0xE6, 0x78, 0x28, 0xFF);  // 0xFF2878E6 packed
constexpr ImU32 kWhite = IM_COL32(0xFF, 0xFF, 0xFF, 0xFF);

// Three lone intermediates of cycle 1 in the working structure (placement 20, 20
// mm, scale 10): at sheet (20, 20), (120, 20) and (70, 100) mm.
class CanvasCycles : public CanvasFixture {
 protected:
  void SetUp() override {
    CanvasFixture::SetUp();
    const float pts[3][2] = {{0, 0}, {10, 0}, {5, 8}};
    for (int i = 0; i < 3; ++i) {
      const int a = app.editor.graph.add_atom(6, 0, 0, 0, -1, 0, false, pts[i][0], pts[i][1], 0);
      app.editor.graph.atoms[size_t(a)].cycle_tag = cycle_tag(1, i + 1);
    }
    CatalyticCycle c;
    c.id = 1;
    c.nodes = {1, 2, 3};
    c.steps.resize(3);
    c.color = 0x00C000;
    app.document.sheets[0].cycles.push_back(c);
    app.current_tool = TOOL_SELECT;
  }
  CatalyticCycle& cycle() { return app.document.sheets[0].cycles[0]; }
  // The arc record of a step, laid out as the canvas lays it out.
  CycleArcGeometry arc(int step) {
    std::vector<CycleArcGeometry> arcs;
    layout_sheet_cycles(app.document.sheets[0], &app.editor.graph, app.edited_fragment_id, nullptr, &arcs);
    for (const CycleArcGeometry& a : arcs)
      if (a.step == step) return a;
    ADD_FAILURE() << "no arc for step " << step;
    return {};
  }
  ImVec2 screen(float x, float y) const { return ImVec2(app.view.view_zoom * x, app.view.view_zoom * y); }
};

}  // namespace

TEST_F(CanvasCycles, ArcsRunOnTheCircleThroughTheIntermediatesAndFollowThem) {
  // The mean centre of the three intermediates and their mean distance from it.
  const float cx = 70, cy = (20 + 20 + 100) / 3.0f;
  const float R = (2 * std::hypot(50.0f, cy - 20) + (100 - cy)) / 3;
  int painted = 0;
  paint([&](DrawProbe& p) {
    const std::vector<ImVec2> pts = p.points(kGreen);
    painted = int(pts.size());
    for (ImVec2 q : pts) {
      const float d = std::hypot(q.x - 4 * cx, q.y - 4 * cy);
      EXPECT_NEAR(d, 4 * R, 14) << q.x << ", " << q.y;  // the shaft, give or take its heads
    }
  });
  EXPECT_GT(painted, 30);

  // A hidden step loses its arc; the others stay.
  cycle().steps[0].hide_arc = true;
  int fewer = 0;
  paint([&](DrawProbe& p) { fewer = p.count(kGreen); });
  EXPECT_GT(fewer, 0);
  EXPECT_LT(fewer, painted);
  cycle().steps[0].hide_arc = false;

  // Moving the lowest intermediate further down drags the circle, and its arcs, with it.
  float before = 0, after = 0;
  paint([&](DrawProbe& p) { before = p.box(kGreen).y1; });
  app.editor.graph.atoms[2].y = 14;
  paint([&](DrawProbe& p) { after = p.box(kGreen).y1; });
  EXPECT_GT(after, before + 4 * 20);

  // Without cycles nothing of the colour is painted.
  app.document.sheets[0].cycles.clear();
  paint([&](DrawProbe& p) { EXPECT_FALSE(p.has_colour(kGreen)); });
}

TEST_F(CanvasCycles, TheFocusedArcShowsItsHandlesAndTheDraggedOneIsFilled) {
  const CycleArcGeometry a = arc(1);
  ASSERT_TRUE(a.visible);
  const ImVec2 start = screen(a.start_x, a.start_y), end = screen(a.end_x, a.end_y), bow = screen(a.bow_x, a.bow_y);

  paint([&](DrawProbe& p) { EXPECT_FALSE(p.has_colour(kHandleBlue)); });  // no focus, no handles

  app.cycle_handle_focus.focus_cycle = 0;
  app.cycle_handle_focus.focus_step = 1;
  paint([&](DrawProbe& p) {
    for (ImVec2 h : {start, end, bow}) {
      EXPECT_TRUE(p.near(kHandleBlue, h, 6)) << h.x << ", " << h.y;
      EXPECT_TRUE(p.near(kWhite, h, 5.5f)) << h.x << ", " << h.y;  // white inside: not dragged
    }
    // Only that arc has handles: the blue stays within reach of its three points.
    for (ImVec2 q : p.points(kHandleBlue)) {
      const float d = std::min({std::hypot(q.x - start.x, q.y - start.y), std::hypot(q.x - end.x, q.y - end.y),
                                std::hypot(q.x - bow.x, q.y - bow.y)});
      EXPECT_LT(d, 7);
    }
  });

  // A bow drag of step 1 fills the diamond, whatever the focus says.
  app.cycle_handle_focus = CycleHandleFocus{0, 2, 0, 1, 2};
  paint([&](DrawProbe& p) {
    EXPECT_TRUE(p.near(kWhite, start, 5.5f));
    EXPECT_TRUE(p.near(kWhite, end, 5.5f));
    EXPECT_FALSE(p.near(kWhite, bow, 5.5f));
    EXPECT_TRUE(p.near(kHandleBlue, bow, 5.5f));
  });

  // Other tools show no handles.
  app.current_tool = TOOL_DRAW_ATOM;
  paint([&](DrawProbe& p) { EXPECT_FALSE(p.has_colour(kHandleBlue)); });
}

TEST_F(CanvasCycles, ElementBadgeFollowsThePointerWhileAnElementIsArmed) {
  app.document.sheets[0].cycles.clear();
  const ImU32 nitrogen = element_color_u32(7);
  const ImVec2 mouse(400, 300);
  ui.mouse_move(mouse);
  paint(nullptr);  // the pointer arrives
  paint([&](DrawProbe& p) { EXPECT_FALSE(p.has_colour(nitrogen)); });  // nothing armed

  app.drawing.draw_element = "N";
  app.drawing.element_armed = true;
  paint([&](DrawProbe& p) {
    const DrawBox b = p.box(nitrogen);
    ASSERT_FALSE(b.empty());
    const float r = b.width() / 2;
    EXPECT_GE(r, 9.0f);
    EXPECT_NEAR(b.x0, mouse.x + 16, 1.5f);  // centre = pointer + (16 + r, 16 + r)
    EXPECT_NEAR(b.y0, mouse.y + 16, 1.5f);
    const ImVec2 centre((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
    EXPECT_TRUE(p.near(contrast_text_color(nitrogen), centre, r));  // the symbol on the disc
  });

  struct Case {
    const char* symbol;
    ImVec2 pointer;
    int capture;
  } silent[] = {
      {"Xx", mouse, 0},                                // not an element
      {"N", ImVec2(origin.x + size.x, 300), 0},        // on the right edge: outside
      {"N", mouse, 1},                                 // the capture frame of an image export
  };
  for (const Case& c : silent) {
    app.drawing.draw_element = c.symbol;
    app.export_frame.sheet_export_state = c.capture;
    ui.mouse_move(c.pointer);
    paint(nullptr);
    paint([&](DrawProbe& p) { EXPECT_FALSE(p.has_colour(nitrogen)) << c.symbol << " " << c.pointer.x; });
  }
}
