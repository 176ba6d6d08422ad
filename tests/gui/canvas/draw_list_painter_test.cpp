/*
 * Checks painting code by the vertices and indices it appends to an ImGui draw list, not by
 * pixels. Tests that draw do so inside a harness frame, on the foreground list, which keeps
 * growing through the frame. A probe or a saved buffer size therefore has to be taken just before
 * the call under test, so that the difference belongs to that call alone. Arc strokes are checked
 * by exact counts and edge positions, concave fills by summing their triangles, and plan shapes by
 * whether they add anything under a clip rectangle.
 */
#include "gui/canvas/draw_list_painter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gui/canvas/draw_probe.h"
#include "platform/ui/imgui_compat.h"
#include "support/imgui_harness.h"

using namespace quorvane;
using qvtest::DrawProbe;

namespace {

constexpr float kTwoPi = 6.28318531f;

// Vertices one stroke_elliptical_arc call writes.
int arc_vertices(float rx, float ry, float rot, float t0, float t1, float w, ImU32 c) {
  // Needs a current ImGui frame, so it is called only from inside ui.frame.
  ImDrawList* list = ImGui::GetForegroundDrawList();
  DrawProbe probe(list);
  stroke_elliptical_arc(list, ImVec2(100, 100), rx, ry, rot, t0, t1, w, c);
  return probe.vertices();
}

}  // namespace

TEST(DrawListPainter, ArcSegmentCountsAndWhatDrawsNothing) {
  struct Case {
    float rx, ry, sweep, width;
    int segments;
  } cases[] = {
      {10, 10, kTwoPi, 1.5f, 33}, {100, 100, kTwoPi, 2, 100}, {5, 5, kTwoPi / 2, 1, 12},
      {50, 10, kTwoPi, 2, 355},   {3, 3, 0.5f, 1, 2},          {0.005f, 20, kTwoPi, 1, 4096},
  };
  // The rx values differ from row to row, so printing rx identifies the failing case.
  for (const Case& c : cases) EXPECT_EQ(elliptical_arc_segments(c.rx, c.ry, c.sweep, c.width), c.segments) << c.rx;

  qvtest::ImGuiHarness ui;
  ui.frame([] {
    const ImU32 blue = IM_COL32(0, 0, 255, 255);
    // A full turn reuses its first cross-section as its last: 33 segments give 33 cross-sections
    // of four vertices, 132 in all.
    EXPECT_EQ(arc_vertices(10, 10, 0, 0, kTwoPi, 1.5f, blue), 33 * 4);  // closed: no caps
    // An open arc of 12 segments has 13 cross-sections, and each cap adds one more: 15 * 4 = 60
    // vertices.
    EXPECT_EQ(arc_vertices(5, 5, 0, 0, kTwoPi / 2, 1, blue), (12 + 3) * 4);  // open: two faded caps
    // A sweep this close to a full turn must count as closed; treated as open it would gain cap
    // vertices.
    EXPECT_EQ(arc_vertices(10, 10, 0, 0, kTwoPi - 0.00005f, 1, blue), arc_vertices(10, 10, 0, 0, kTwoPi, 1, blue));
    EXPECT_EQ(arc_vertices(10, 10, 0, 0, kTwoPi, 1, IM_COL32(0, 0, 255, 0)), 0);
    EXPECT_EQ(arc_vertices(10, 10, 0, 0, kTwoPi, 0, blue), 0);
    // Nothing is drawn when both radii are tiny, while one tiny radius beside a large one still
    // leaves a visible sliver, as checked two lines below.
    EXPECT_EQ(arc_vertices(0.005f, 0.005f, 0, 0, kTwoPi, 1, blue), 0);
    EXPECT_EQ(arc_vertices(10, 10, 0, 0, 1e-7f, 1, blue), 0);
    EXPECT_GT(arc_vertices(0.005f, 20, 0, 0, kTwoPi, 1, blue), 0);
    // Swapped end angles give the same number of vertices as ordered ones.
    EXPECT_EQ(arc_vertices(10, 10, 0, 2, 1, 1, blue), arc_vertices(10, 10, 0, 1, 2, 1, blue));
  });
}

TEST(DrawListPainter, ThinStrokesRampAndThickOnesHaveACore) {
  qvtest::ImGuiHarness ui;
  ui.frame([] {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    DrawProbe thin(list);
    stroke_elliptical_arc(list, ImVec2(50, 50), 20, 20, 0, 0, kTwoPi, 0.5f, IM_COL32(255, 0, 0, 200));
    // Alpha 200 at width 0.5 gives 200 * 0.5 = 100, so a thin line gets fainter rather than
    // narrower.
    EXPECT_GT(thin.count(IM_COL32(255, 0, 0, 100)), 0);  // the centre line carries alpha x width
    EXPECT_EQ(thin.count(IM_COL32(255, 0, 0, 200)), 0);
    DrawProbe thick(list);
    stroke_elliptical_arc(list, ImVec2(50, 50), 20, 20, 0, 0, kTwoPi, 5, IM_COL32(255, 0, 0, 255));
    // Core edges 2 px from the centre line, fringe edges 3 px.
    const qvtest::DrawBox core = thick.box(IM_COL32(255, 0, 0, 255)), fringe = thick.box(IM_COL32(255, 0, 0, 0));
    // The box spans the outermost vertices, so only the outer edge counts: half the width is 2.5,
    // and the fringe runs half a pixel to either side of it, giving radii 20 + 2 and 20 + 3.
    EXPECT_NEAR(core.width(), 2 * 22, 0.05f);
    EXPECT_NEAR(fringe.width(), 2 * 23, 0.05f);
  });
}

TEST(DrawListPainter, PrimitivesSwapRedAndBlueAndSkipShortLists) {
  EXPECT_EQ(argb_to_imgui(0x80112233u), IM_COL32(0x11, 0x22, 0x33, 0x80));
  qvtest::ImGuiHarness ui;
  ui.frame([] {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    DrawListPainter p(list);
    DrawProbe probe(list);
    // One point makes no line and two points enclose no area, so these three calls must leave the
    // list untouched.
    p.polyline({{0, 0}}, 2, 0xFFFF0000);
    p.fill_polygon({{0, 0}, {5, 5}}, 0xFFFF0000);
    p.fill_convex({{0, 0}, {5, 5}}, 0xFFFF0000);
    EXPECT_EQ(probe.vertices(), 0);
    p.fill_circle({10, 10}, 4, 0xFFFF0000);
    EXPECT_TRUE(probe.has_colour(IM_COL32(255, 0, 0, 255)));
    probe.restart();
    p.ellipse({40, 40}, 10, 5, 0.3f, 99, 0xFF00FF00, true);  // a filled ellipse ignores the width
    const qvtest::DrawBox filled = probe.box(IM_COL32(0, 255, 0, 255));
    // Tilted by 0.3, radii 10 and 5 span about 19.3 across; a stroke 99 wide would go far beyond
    // 21.
    EXPECT_LT(filled.width(), 21);
    EXPECT_GT(filled.width(), 15);
  });
}

TEST(ConcaveFill, AnLShapeIsCoveredByTrianglesInsideIt) {
  qvtest::ImGuiHarness ui;
  ui.frame([] {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    // Anti-aliasing would add fringe vertices and indices, and the exact counts below would no
    // longer hold.
    list->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // An L, counter-clockwise on screen; the notch (15, 5) must stay empty.
    const ImVec2 l[] = {{0, 0}, {0, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 0}};
    // The second pass feeds the corners in the opposite winding, which must fill the same area.
    for (int reversed = 0; reversed < 2; ++reversed) {
      ImVec2 pts[6];
      for (int i = 0; i < 6; ++i) pts[i] = reversed ? l[5 - i] : l[i];
      const int idx0 = list->IdxBuffer.Size, vtx0 = list->VtxBuffer.Size;
      imgui_compat::add_concave_poly_filled(list, pts, 6, IM_COL32_WHITE);
      // Fatal on mismatch, because the loop below reads the indices in threes.
      ASSERT_EQ(list->IdxBuffer.Size - idx0, 4 * 3);  // n - 2 triangles
      double area = 0;
      for (int t = idx0; t < list->IdxBuffer.Size; t += 3) {
        const ImVec2 a = list->VtxBuffer[list->IdxBuffer[t]].pos, b = list->VtxBuffer[list->IdxBuffer[t + 1]].pos,
                     c = list->VtxBuffer[list->IdxBuffer[t + 2]].pos;
        // Half the cross product of two edges is a triangle's area; fabs makes it independent of
        // winding.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        const ImVec2 centroid((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3);
        EXPECT_FALSE(centroid.x > 10 && centroid.y < 10) << "a triangle in the notch";
      }
      // The 20 x 20 square less its 10 x 10 notch is 300. Overlapping triangles would raise the
      // sum and gaps would lower it.
      EXPECT_NEAR(area, 300, 1e-3);
      EXPECT_EQ(list->VtxBuffer.Size - vtx0, 6);
    }
  });
}

// A shape wholly outside the clip rectangle adds nothing; one reaching into it,
// or within a stroke's width or a circle's radius of it, is painted whole.
TEST(DrawListPainter, PlanShapesOutsideTheClipAreNotPainted) {
  auto line = [](VecPt a, VecPt b, float width) {
    SceneItem s;
    s.kind = kSceneLine;
    s.points = {a, b};
    s.stroke_width = width;
    return s;
  };
  auto disc = [](VecPt centre, float radius) {  // an atom highlight, a lone pair's dot
    SceneItem s;
    s.kind = kSceneCircle;
    s.points = {centre};
    s.radius = radius;
    s.fill = "#ff0000";
    return s;
  };
  // With the clip ending at x = 100, a disc at 112 with radius 15 reaches back to 97 and is
  // painted, while one at 140 reaches only 125 and is skipped. A NAN coordinate is no ground for
  // skipping.
  struct Case {
    const char* what;
    SceneItem shape;
    bool painted;
  } cases[] = {
      {"inside", line({20, 20}, {40, 40}, 1), true},
      {"across the edge", line({90, 50}, {130, 50}, 1), true},
      {"outside", line({150, 50}, {170, 50}, 1), false},
      {"outside by less than its width", line({50, 104}, {80, 104}, 4), true},
      {"not a number", line({NAN, 50}, {170, 50}, 1), true},
      {"a disc whose centre is outside by less than its radius", disc({112, 50}, 15), true},
      {"a disc above the clip by less than its radius", disc({50, -9}, 12), true},
      {"a disc outside by more than its radius", disc({140, 50}, 15), false},
  };
  qvtest::ImGuiHarness ui;
  ui.frame([&] {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    list->PushClipRect(ImVec2(0, 0), ImVec2(100, 100));
    for (const Case& c : cases) {
      StructurePlan plan;
      plan.shapes = {c.shape};
      plan.tags = {PlanTag{}};
      // A new probe for each case, since the list still holds the shapes painted before it.
      DrawProbe probe(list);
      paint_plan(list, plan, PlanView{}, 0, 1);
      EXPECT_EQ(probe.vertices() > 0, c.painted) << c.what;
    }
    list->PopClipRect();
  });
}
