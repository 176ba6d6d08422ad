/*
 * Checks which handles a selection gets, where they stand on screen, which code a press on them
 * picks and how they are painted. Tests fill the sheet and the selection through the fixture, ask
 * selection_box or graphic_handle_points for the geometry, then probe it with pick or
 * paint_handles. Sheet positions are in mm and handle sizes in pixels; at zoom 4 with the page at
 * the screen origin, 17 mm lies at 68 px. A pick of 0 means that no handle was hit.
 */
#include "gui/canvas/selection_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "gui/objects/handle_fixture.h"

using namespace quorvane;
using qvtest::distance;
using qvtest::DrawProbe;

namespace {

// ImGui's default layout packs alpha highest and red lowest, so 0xffd9904a is red 4a, green 90,
// blue d9. The probe finds handles by these colours, so they must equal the painted ones exactly.
constexpr ImU32 kSquareRing = 0xffd9904a;
constexpr ImU32 kEditRing = 0xff227ee6;
constexpr ImU32 kBulgeRing = 0xffb6599b;
constexpr ImU32 kKnobGrey = 0xdc787878;

// Adds to the shared handle fixture a way to paint the handles alone, so that a colour found by
// the probe can't come from the sheet's own drawing.
class SelectionBox : public qvtest::HandleFixture {
 protected:
  // One frame in which only the handles are painted.
  void paint_handles(const std::function<void(DrawProbe&)>& look) {
    ui.frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1000, 800));
      ImGui::Begin("probe", nullptr,
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
      // The probe reads the current window's draw list, so it is made after Begin. look runs
      // before the frame ends, because ImGui reuses the list for the next one.
      DrawProbe probe(ImGui::GetWindowDrawList());
      draw_selection_handles(app, origin);
      look(probe);
      ImGui::End();
    });
  }
  ImVec2 offset(ImVec2 p, float dx, float dy) { return ImVec2(p.x + dx, p.y + dy); }
};

TEST_F(SelectionBox, OneAtomHasNoBoxTwoAtomsHaveEightHandlesInTheirFixedOrder) {
  select_new_atoms({{0, 0}});
  ObjectBox box;
  // A single atom leaves the list of handle atoms empty, so there is no box and a press on the
  // atom itself picks nothing.
  EXPECT_TRUE(handle_atom_ids(app).empty());
  EXPECT_FALSE(selection_box(app, box));
  EXPECT_EQ(pick(at(0, 0)), 0);

  // Two atoms at (20, 20) and (40, 30) mm through the bond between them; the box
  // stands 12 px (3 mm at zoom 4) outside them, so that no handle sits on an atom.
  app.selection.clear();
  MoleculeGraph& g = app.editor.graph;
  // One graph unit is 10 mm here, so the atom at (2, 1) lands 20 mm right of and 10 mm below the
  // first one.
  const int b = g.add_atom(6, 0, 0, 0, -1, 0, false, 2, 1, 0);
  app.selection.current_bond = g.add_bond(0, b);
  EXPECT_EQ(handle_atom_ids(app), (std::vector<int>{0, b}));
  ASSERT_TRUE(selection_box(app, box));
  // 20 - 3 = 17 on the left and 30 + 3 = 33 at the bottom.
  EXPECT_FLOAT_EQ(box.x0, 17);
  EXPECT_FLOAT_EQ(box.y1, 33);
  const std::array<ImVec2, 8> p = box_handle_points(app, origin, box);
  // The box from (17, 17) to (43, 33) mm, times 4. The points run clockwise on screen from the top
  // left, corners and edge middles in turn, and kBoxOrder must keep the same order because both
  // are read by one index.
  const ImVec2 expected[8] = {{68, 68},   {120, 68},  {172, 68}, {172, 100},
                              {172, 132}, {120, 132}, {68, 132}, {68, 100}};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(p[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(p[i].y, expected[i].y) << i;
    EXPECT_EQ(pick(offset(p[i], 4.9f, 4.9f)), handle_code::kBoxOrder[i]) << i;  // 6.9 px away
    EXPECT_EQ(pick(offset(p[i], 0, 7.5f)), 0) << i;                             // 7.5 px: nothing
  }
  // The codes add up by side: 1 left, 2 right, 4 top, 8 bottom. The top left corner is 4 + 1 = 5
  // and the bottom right one 8 + 2 = 10.
  EXPECT_EQ((std::array<int, 8>{5, 4, 6, 2, 10, 8, 9, 1}), handle_code::kBoxOrder);
}

TEST_F(SelectionBox, AtomsTakeTheHandlesOverObjectsAndTablesRemoveThem) {
  const int rect = add_graphic(GRAPHIC_RECT, 100, 100, 20, 10);
  select_new_atoms({{0, 0}, {1, 1}});
  app.selection.objects.insert(rect);
  EXPECT_TRUE(handle_object_ids(app).empty());
  ObjectBox box;
  ASSERT_TRUE(selection_box(app, box));
  EXPECT_FLOAT_EQ(box.x1, 33);  // the atoms' box (and its 3 mm gap) only
  // The rectangle is the only object selected, yet it does not count as the single graphic while
  // atoms are selected too.
  EXPECT_EQ(single_selected_graphic(app), nullptr);

  const int table = add(PlacedStoichTable{});
  select_objects({rect});
  EXPECT_EQ(single_selected_graphic(app), &object<PlacedGraphic>(rect));
  // One table among the objects takes the handles from the whole selection, also from the
  // rectangle that had them alone.
  select_objects({rect, table});
  EXPECT_TRUE(handle_object_ids(app).empty());
  EXPECT_FALSE(selection_box(app, box));
  EXPECT_EQ(pick(screen(100, 100)), 0);
  // An unknown id empties the list in the same way, though the rectangle beside it exists.
  select_objects({rect, 999});  // an id the sheet does not hold
  EXPECT_TRUE(handle_object_ids(app).empty());
}

TEST_F(SelectionBox, PairedGraphicsComeAlongAndArrowsJoinTheBox) {
  const int left = add_graphic(GRAPHIC_BRACKET_SQUARE, 10, 10, 0, 20);
  const int right = add_graphic(GRAPHIC_BRACKET_SQUARE, 40, 10, 0, 20);
  object<PlacedGraphic>(left).pair = object<PlacedGraphic>(right).pair = 5;
  PlacedArrow arrow;
  arrow.x1 = 50, arrow.y1 = 60, arrow.x2 = 70, arrow.y2 = 60;
  const int a = add(arrow);
  // Only the right bracket is current; the left one joins through the shared pair number 5.
  // Neither the bracket nor the arrow is in selection.objects, so the current object and the
  // current arrow must be read as well.
  app.selection.current_object = right;
  app.selection.current_arrow = a;
  EXPECT_EQ(handle_object_ids(app), (std::vector<int>{left, right, a}));
  ObjectBox box;
  ASSERT_TRUE(selection_box(app, box));
  EXPECT_FLOAT_EQ(box.x0, 10);
  EXPECT_FLOAT_EQ(box.y0, 10);
  // 8 px at zoom 4 are 2 mm, so the arrow's end at 70 puts the edge at 72. The brackets get no
  // such margin: the box starts at their own 10.
  EXPECT_FLOAT_EQ(box.x1, 70 + 8 / app.view.view_zoom);  // arrows are widened by 8 px
}

TEST_F(SelectionBox, ARotatedRectangleHasItsHandlesAndKnobsOnItsOwnBox) {
  const float rot = 0.5235988f;  // 30 degrees
  const int rect = add_graphic(GRAPHIC_RECT, 50, 50, 20, 10, rot);
  select_objects({rect});
  GraphicHandles gh;
  ASSERT_TRUE(graphic_handle_points(app, origin, gh));
  const float c = std::cos(rot), s = std::sin(rot);
  // The 20 x 10 rectangle at (50, 50) has its centre at (60, 55). u and v are measured from there
  // along the rectangle's own axes, then turned by the angle and put on screen.
  auto corner = [&](float u, float v) { return screen(60 + c * u - s * v, 55 + s * u + c * v); };
  const ImVec2 c0 = corner(-10, -5), c1 = corner(10, -5), c2 = corner(10, 5), c3 = corner(-10, 5);
  const ImVec2 expected[8] = {
      c0, {(c0.x + c1.x) / 2, (c0.y + c1.y) / 2}, c1, {(c1.x + c2.x) / 2, (c1.y + c2.y) / 2},
      c2, {(c2.x + c3.x) / 2, (c2.y + c3.y) / 2}, c3, {(c3.x + c0.x) / 2, (c3.y + c0.y) / 2}};
  // A single graphic's handles carry the box codes plus 600, in the same order: 605 is the top
  // left corner, 610 the bottom right one. The corners keep these names when the rectangle is
  // turned.
  const int codes[8] = {605, 604, 606, 602, 610, 608, 609, 601};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(distance(gh.points[i], expected[i]), 0, 1e-3) << i;
    EXPECT_EQ(gh.codes[i], codes[i]);
  }
  // 24 px out of the top edge's middle, square to it; the tilt knob 26 px along the edge.
  const ImVec2 top = expected[1];
  // Screen y grows downwards, so turning the upward vector (0, -1) by the angle gives (s, -c). At
  // 30 degrees the knob stands 12 px right of the edge's middle and about 20.8 px above it.
  const ImVec2 up(s, -c), along(c, s);
  EXPECT_NEAR(distance(gh.rotate_knob, ImVec2(top.x + 24 * up.x, top.y + 24 * up.y)), 0, 1e-3);
  EXPECT_NEAR(distance(gh.tilt_knob,
                       ImVec2(gh.rotate_knob.x + 26 * along.x, gh.rotate_knob.y + 26 * along.y)),
              0, 1e-3);

  // The knobs stand 26 px apart, more than twice their 10 px reach, so no press can fall on both.
  EXPECT_EQ(pick(offset(gh.rotate_knob, 9, 0)), handle_code::kRotate);  // knobs reach 10 px
  EXPECT_EQ(pick(offset(gh.rotate_knob, 0, -10.5f)), 0);
  EXPECT_EQ(pick(offset(gh.tilt_knob, 0, 9)), handle_code::kTilt);
  EXPECT_EQ(pick(expected[4]), 610);
  EXPECT_EQ(pick(offset(expected[3], 0, 5)), 602);
  // The bulge point sits on the top-middle handle and wins over it.
  EXPECT_EQ(pick(top), handle_code::kBulge);
}

TEST_F(SelectionBox, PaintingFollowsTheKindOfSelection) {
  const int rect = add_graphic(GRAPHIC_RECT, 50, 50, 20, 10, 0.3f);
  select_objects({rect});
  GraphicHandles gh;
  ASSERT_TRUE(graphic_handle_points(app, origin, gh));
  paint_handles([&](DrawProbe& probe) {
    // The top middle point must show two rings, its square and the bulge diamond, since both
    // handles share that place.
    for (ImVec2 p : gh.points) EXPECT_TRUE(probe.near(kSquareRing, p, 5)) << p.x << " " << p.y;
    EXPECT_TRUE(probe.near(kKnobGrey, gh.rotate_knob, 10));
    EXPECT_FALSE(probe.near(kSquareRing, gh.rotate_knob, 10));  // not dragged: a grey ring
    EXPECT_TRUE(probe.near(kBulgeRing, gh.points[1], 5.5f));
  });
  // The drag code alone decides which knob is highlighted; the other one stays grey.
  app.object_handle_drag = handle_code::kRotate;
  paint_handles([&](DrawProbe& probe) {
    EXPECT_TRUE(probe.near(kSquareRing, gh.rotate_knob, 10));
    EXPECT_FALSE(probe.near(kSquareRing, gh.tilt_knob, 10));
  });
  // The code lives in the app and outlasts the frame, so it is cleared before the line is painted.
  app.object_handle_drag = 0;

  // A line: exactly its three diamonds, no squares.
  const int line = add_graphic(GRAPHIC_LINE, 100, 100, 20, 0);
  select_objects({line});
  const std::vector<EditPoint> edits = graphic_edit_points(app);
  ASSERT_EQ(edits.size(), 3u);
  paint_handles([&](DrawProbe& probe) {
    EXPECT_FALSE(probe.has_colour(kSquareRing));
    // The two ends have the edit colour. The middle of the line at (110, 100) has the bulge
    // colour, which must not turn up at an end.
    EXPECT_TRUE(probe.near(kEditRing, screen(100, 100), 5.5f));
    EXPECT_TRUE(probe.near(kEditRing, screen(120, 100), 5.5f));
    EXPECT_TRUE(probe.near(kBulgeRing, screen(110, 100), 5.5f));
    EXPECT_FALSE(probe.near(kBulgeRing, screen(100, 100), 5.5f));
  });

  // Nothing selected: nothing painted.
  app.selection.clear();
  paint_handles([&](DrawProbe& probe) { EXPECT_EQ(probe.vertices(), 0); });
}

TEST_F(SelectionBox, EditPointsOfLinesArcsRectanglesAndEllipses) {
  struct Case {
    const char* what;
    PlacedGraphic g;
    std::vector<EditPoint> expected;
  };
  PlacedGraphic line;
  // The middle (110, 100) is lifted by half the length times the bulge, 10 * 0.5 = 5 mm, which
  // gives (110, 95).
  line.kind = GRAPHIC_LINE, line.x = 100, line.y = 100, line.w = 20, line.h = 0, line.bulge = 0.5f;
  PlacedGraphic arc;  // given by its vector, sweep 0: three quarters of a turn
  // The vector from (50, 50) to (70, 50) is the circle's diameter: centre (60, 50), radius 10.
  // Three quarters of a turn clockwise on screen from (70, 50) end at (60, 40), and halfway, at
  // 135 degrees, lies the third point.
  arc.kind = GRAPHIC_ARC, arc.x = 50, arc.y = 50, arc.w = 20, arc.h = 0;
  PlacedGraphic rounded;
  rounded.kind = GRAPHIC_RECT, rounded.x = 10, rounded.y = 10, rounded.w = 20, rounded.h = 8;
  rounded.gflags = GFLAG_ROUNDED, rounded.bulge = 0.5f;
  PlacedGraphic ellipse;
  ellipse.kind = GRAPHIC_ELLIPSE, ellipse.x = 0, ellipse.y = 0, ellipse.w = 20, ellipse.h = 10;
  // The cosine of 45 degrees, about 0.7071. The ellipse with centre (10, 5) and half axes 10 and 5
  // has its point up and to the right of the centre, at about (17.07, 1.46).
  const float q = std::pow(0.5f, 0.5f);
  const Case cases[] = {
      {"bulged line", line, {{520, 100, 100}, {521, 120, 100}, {531, 110, 95}}},
      {"arc", arc, {{512, 70, 50}, {513, 60, 40}, {514, 60 - 10 * q, 50 + 10 * q}}},
      // corner a quarter of the shorter side; bulge point min(10, 4) * 0.5 * 0.5 above the top
      {"rounded rectangle", rounded, {{530, 12, 10}, {531, 20, 9}}},
      {"ellipse", ellipse, {{531, 10 + q * 10, 5 - q * 5}}},
  };
  for (const Case& c : cases) {
    // The sheet is emptied so that each case stands alone and no earlier graphic can lend its
    // points.
    sheet().objects.clear();
    select_objects({add(c.g)});
    const std::vector<EditPoint> got = graphic_edit_points(app);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].code, c.expected[i].code) << c.what;
      EXPECT_NEAR(got[i].x, c.expected[i].x, 2e-3) << c.what << " " << i;
      EXPECT_NEAR(got[i].y, c.expected[i].y, 2e-3) << c.what << " " << i;
    }
  }
}

TEST_F(SelectionBox, SymbolsShowOnlyTheCornerSquareAndTheStrokeKnob) {
  const int a = add_graphic(GRAPHIC_SYM_PLUS, 50, 50, 0, 0);
  const int b = add_graphic(GRAPHIC_SYM_ELECTRON, 60, 55, 0, 0);
  object<PlacedGraphic>(a).stroke = 2;
  select_objects({a, b});
  ASSERT_TRUE(selection_is_symbols_only(app));
  ObjectBox box;
  ASSERT_TRUE(selection_box(app, box));
  const std::array<ImVec2, 2> p = symbol_handle_points(app, origin, box);
  EXPECT_FLOAT_EQ(p[0].x, 246);  // 6 px right of and below the box corner (240, 220)
  EXPECT_FLOAT_EQ(p[0].y, 226);
  // The stroke of 2 set on the first symbol pushes the knob out by 8 px a unit: 240 + 14 + 16 =
  // 270. Its height, 210, is the middle of the box from 200 to 220 px.
  EXPECT_FLOAT_EQ(p[1].x, 240 + 14 + 8 * 2);
  EXPECT_FLOAT_EQ(p[1].y, 210);
  EXPECT_EQ(pick(p[1]), handle_code::kStrokeKnob);
  // The corner square keeps the box's bottom right code, 10, though the box's other handles are
  // gone.
  EXPECT_EQ(pick(p[0]), 10);
  EXPECT_EQ(pick(screen(50, 50)), 0);  // no box handles
  paint_handles([&](DrawProbe& probe) {
    EXPECT_TRUE(probe.near(kSquareRing, p[1], 5));
    EXPECT_TRUE(probe.near(kSquareRing, p[0], 5));
    EXPECT_FALSE(probe.near(kSquareRing, screen(50, 50), 6));
  });
  // A lone pair is a symbol for the handles too; a rectangle is not.
  const int pair = add_graphic(GRAPHIC_SYM_LONE_PAIR, 70, 70, 0, 0);
  select_objects({a, pair});
  EXPECT_TRUE(selection_is_symbols_only(app));
  const int rect = add_graphic(GRAPHIC_RECT, 0, 0, 5, 5);
  // One graphic that is not a symbol is enough to end the symbol handling for the whole selection.
  select_objects({a, rect});
  EXPECT_FALSE(selection_is_symbols_only(app));
}

}  // namespace
