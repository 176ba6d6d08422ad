/*
 * Checks what dragging a selection handle does to structures, graphics, symbols, images, texts,
 * arrows and working-structure atoms. Two routes are used: a press, pointer frames and a release
 * on the app through begin_handle_drag, drag_handle and end_object_drag, and reshape_graphic,
 * which returns a changed copy of one graphic for a pointer position. In the first route the press
 * fixes the box that later frames are measured against, so a test presses before it reads
 * app.handle_drag. Box handle codes combine side bits: 1 left, 2 right, 4 top, 8 bottom.
 */
#include "gui/objects/handle_drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "app/font_registry.h"
#include "gui/canvas/text_display.h"
#include "gui/objects/handle_fixture.h"

using namespace quorvane;

namespace {

// Radians in one degree: rot, arcstart and sweep are stored in radians, while the tests state
// their angles in degrees.
constexpr float kDeg = 0.017453292f;

class HandleDrag : public qvtest::HandleFixture {
 protected:
  void TearDown() override {
    // A failed ASSERT leaves a test before it can release Shift, so the key is released here too.
    // This comes before the base TearDown because GetIO needs a current ImGui context.
    ImGui::GetIO().KeyShift = false;
    HandleFixture::TearDown();
  }
  // A whole drag as the pointer tools run it: the press, one frame per pointer
  // position, the release. False when the press began no drag.
  bool drag(int code, std::initializer_list<VecPt> pointer) {
    // The press takes no position. A test of a handle that works by difference, such as kRotate,
    // gives its starting point as the first pointer frame.
    if (!begin_handle_drag(app, code)) return false;
    for (VecPt p : pointer) {
      ++app.frame_count;
      drag_handle(app, p.x, p.y);
    }
    end_object_drag(app);
    return true;
  }
  // Shift stays down for later drags of the same test until it is switched off.
  void hold_shift(bool on) { ImGui::GetIO().KeyShift = on; }
  // Two atoms, at graph (0, 0) and (2, 1) times spread.
  int add_structure(float x, float y, float scale, float spread = 1) {
    // The box in mm is scale * spread * (2, 1): scale 5 gives 10 by 5 mm, and scale 0.1 with
    // spread 100 gives 20 by 10 mm, which leaves room to squeeze the structure below its smallest
    // scale.
    PlacedFragment f;
    f.x = x, f.y = y, f.scale = scale;
    f.graph.add_atom(6, 0, 0, 0, -1, 0, false, 0, 0, 0);
    f.graph.add_atom(6, 0, 0, 0, -1, 0, false, 2 * spread, spread, 0);
    f.graph.add_bond(0, 1);
    return add(f);
  }
  int add_image(float x, float y, float w, float h) {
    PlacedImage im;
    im.x = x, im.y = y, im.w = w, im.h = h;
    return add(im);
  }
  int add_text(float x, float y, const char* words, float size) {
    PlacedText t;
    t.x = x, t.y = y, t.text = words, t.font_size = size;
    return add(t);
  }
};

TEST_F(HandleDrag, BoxHandlesScaleAboutTheOppositeSide) {
  // make runs inside the loop, after the sheet has been cut back, so the id belongs to this case's
  // own object; check gets that id after the release.
  struct Case {
    const char* what;
    std::function<int()> make;
    int code;
    VecPt pointer;
    bool shift;
    std::function<void(int)> check;
  };
  const Case cases[] = {
      {"structure, corner moved only to the right: twice the box, top-left kept",
       [&] { return add_structure(100, 100, 5); },
       10,
       {120, 105},
       false,
       [&](int id) {
         // The box is 10 by 5 mm, so the pointer asks for 20 / 10 = 2 across and 5 / 5 = 1 down. A
         // structure has a single scale and the larger factor wins: 5 * 2 = 10.
         const PlacedFragment& f = object<PlacedFragment>(id);
         EXPECT_FLOAT_EQ(f.scale, 10);
         EXPECT_FLOAT_EQ(f.x, 100);
         EXPECT_FLOAT_EQ(f.y, 100);
       }},
      {"rectangle, right edge: only its width",
       [&] { return add_graphic(GRAPHIC_RECT, 50, 50, 20, 10); },
       2,
       {90, 70},
       false,
       [&](int id) {
         // A side handle ignores the other axis: the pointer's y of 70 has no effect, and the
         // width is 90 - 50 = 40.
         const PlacedGraphic& g = object<PlacedGraphic>(id);
         EXPECT_FLOAT_EQ(g.w, 40);
         EXPECT_FLOAT_EQ(g.h, 10);
         EXPECT_FLOAT_EQ(g.x, 50);
         EXPECT_FLOAT_EQ(g.y, 50);
       }},
      {"image, right edge: the height stays",
       [&] { return add_image(10, 10, 40, 30); },
       2,
       {90, 0},
       false,
       [&](int id) {
         EXPECT_FLOAT_EQ(object<PlacedImage>(id).w, 80);
         EXPECT_FLOAT_EQ(object<PlacedImage>(id).h, 30);
       }},
      {"image, corner: the aspect ratio stays",
       [&] { return add_image(10, 10, 40, 30); },
       10,
       {90, 40},
       false,
       [&](int id) {
         // The factors are 80 / 40 = 2 across and 30 / 30 = 1 down; the larger one is used for
         // both sides.
         EXPECT_FLOAT_EQ(object<PlacedImage>(id).w, 80);
         EXPECT_FLOAT_EQ(object<PlacedImage>(id).h, 60);
       }},
      {"image, corner with Shift: free",
       [&] { return add_image(10, 10, 40, 30); },
       10,
       {90, 40},
       true,
       [&](int id) {
         // The same pointer as in the case before, but each side now takes its own factor, 2 and
         // 1.
         EXPECT_FLOAT_EQ(object<PlacedImage>(id).w, 80);
         EXPECT_FLOAT_EQ(object<PlacedImage>(id).h, 30);
       }},
      {"left handle past the right edge: 1 mm wide",
       [&] { return add_graphic(GRAPHIC_RECT, 50, 50, 20, 10); },
       1,
       {100, 55},
       false,
       [&](int id) {
         // The right edge stays at 50 + 20 = 70, so the smallest box starts at 69 instead of
         // turning inside out.
         EXPECT_FLOAT_EQ(object<PlacedGraphic>(id).x, 69);
         EXPECT_FLOAT_EQ(object<PlacedGraphic>(id).w, 1);
       }},
      {"top-left handle of an ellipse: free, bottom-right kept",
       [&] { return add_graphic(GRAPHIC_ELLIPSE, 50, 50, 20, 10); },
       5,
       {40, 55},
       false,
       [&](int id) {
         // Code 5 is left and top. The corner (70, 60) is fixed, hence 70 - 40 = 30 wide and 60 -
         // 55 = 5 high.
         const PlacedGraphic& g = object<PlacedGraphic>(id);
         EXPECT_FLOAT_EQ(g.x, 40);
         EXPECT_FLOAT_EQ(g.y, 55);
         EXPECT_FLOAT_EQ(g.w, 30);
         EXPECT_FLOAT_EQ(g.h, 5);
       }},
      {"structure squeezed: scale at least 0.05",
       [&] { return add_structure(100, 100, 0.1f, 100); },
       10,
       {100.001f, 100.001f},
       false,
       [&](int id) { EXPECT_FLOAT_EQ(object<PlacedFragment>(id).scale, 0.05f); }},
      {"text squeezed: font size at least 2",
       [&] { return add_text(100, 100, "four\nlines\nof\ntext", 10); },
       10,
       {100.5f, 100.5f},
       false,
       [&](int id) { EXPECT_FLOAT_EQ(object<PlacedText>(id).font_size, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sheet().objects.resize(1);  // the edited structure only
    const int id = c.make();
    select_objects({id});
    hold_shift(c.shift);
    // The first position is a detour, x = 90 for a target of 120. A drag that built on the
    // geometry of the frame before, not on that of the press, could end somewhere else.
    ASSERT_TRUE(drag(c.code, {{c.pointer.x * 0.5f + 30, c.pointer.y}, c.pointer}));
    hold_shift(false);
    c.check(id);
  }
}

TEST_F(HandleDrag, TheStrokeKnobSetsTheStrokeOfEverySymbol) {
  const int a = add_graphic(GRAPHIC_SYM_PLUS, 50, 50, 0, 0);
  const int b = add_graphic(GRAPHIC_SYM_DAGGER, 60, 50, 0, 0);
  select_objects({a, b});
  ASSERT_TRUE(begin_handle_drag(app, handle_code::kStrokeKnob));
  // Symbols without a size were given the box they are drawn in.
  EXPECT_FLOAT_EQ(object<PlacedGraphic>(a).x, 48.4f);
  // A box of 3.2 mm about x = 50 starts at 48.4. The second symbol, about x = 60, puts the right
  // edge of the common box at 61.6.
  EXPECT_FLOAT_EQ(object<PlacedGraphic>(a).w, 3.2f);
  // Valid only after the press, which fills handle_drag. The table below is in screen pixels, and
  // dividing by the zoom turns them into sheet mm: 54 px at zoom 4 are 13.5 mm.
  const float right = app.handle_drag.x1, z = app.view.view_zoom;
  EXPECT_FLOAT_EQ(right, 61.6f);
  // The values fit (px - 14) / 8 held between 0.3 and 10: 54 gives 40 / 8 = 5 and 94 gives 10,
  // while 0 falls below the range and 200 above it.
  const struct {
    float px;
    float stroke;
  } knob[] = {{14, 0.3f}, {94, 10}, {54, 5}, {0, 0.3f}, {200, 10}};
  // One press serves the whole table. The positions jump back and forth, so a stroke that depended
  // on the frame before would show up here.
  for (const auto& k : knob) {
    drag_handle(app, right + k.px / z, 50);
    EXPECT_NEAR(object<PlacedGraphic>(a).stroke, k.stroke, 1e-5) << k.px;
    EXPECT_NEAR(object<PlacedGraphic>(b).stroke, k.stroke, 1e-5) << k.px;
  }
  end_object_drag(app);
}

TEST_F(HandleDrag, ASideHandleOfALoneTextSetsItsWrapWidth) {
  // Texts measured with the harness font.
  const FaceLadder& face = quorvane::ui_label_ladder;
  set_family_style_block(0, "Sans", face, face, face, face);
  const char* words = "several short words that wrap";
  for (int code : {handle_code::kRight, handle_code::kLeft}) {
    SCOPED_TRACE(code);
    sheet().objects.resize(1);
    const int id = add_text(60, 60, words, 12);
    select_objects({id});
    const ObjectBounds before = text_object_sheet_rect(app, object<PlacedText>(id));
    ASSERT_TRUE(before.valid);
    // Half the unwrapped width forces a line break. It is measured from the side that stays, x0
    // for the right handle and x1 for the left one.
    const float narrow = (before.x1 - before.x0) / 2;
    const bool right = code == handle_code::kRight;
    ASSERT_TRUE(drag(code, {{right ? before.x0 + narrow : before.x1 - narrow, 100}}));
    const PlacedText& t = object<PlacedText>(id);
    EXPECT_NEAR(t.twrap, narrow, 1e-4);
    // Corner handles change a text's font size, as in the squeezed text case above; a side handle
    // must leave it alone.
    EXPECT_FLOAT_EQ(t.font_size, 12);
    const ObjectBounds after = text_object_sheet_rect(app, t);
    EXPECT_LT(after.x1 - after.x0, before.x1 - before.x0);  // it wraps
    EXPECT_GT(after.y1 - after.y0, before.y1 - before.y0);
    if (right)
      EXPECT_NEAR(after.x0, before.x0, 1e-3);
    else
      EXPECT_NEAR(after.x1, before.x1, 1e-3);
    // Never narrower than 6 mm.
    ASSERT_TRUE(drag(code, {{right ? before.x0 - 50 : before.x1 + 50, 100}}));
    // The pointer was 50 mm beyond the side that stays, so the width it asked for was negative and
    // the lower limit applies.
    EXPECT_FLOAT_EQ(object<PlacedText>(id).twrap, 6);
  }
}

TEST_F(HandleDrag, AtomsScaleInTheWorkingStructureAndDepthsAboutTheirMean) {
  // The working graph starts empty, so these atoms get the indexes 0 and 1 used below.
  select_new_atoms({{0, 0}, {2, 1}});
  app.editor.graph.atoms[0].z = 1;
  app.editor.graph.atoms[1].z = 3;
  // The atoms' box is (20, 20)-(40, 30) mm and its handles 3 mm (12 px at zoom 4)
  // outside it: (17, 17)-(43, 33). Its right edge from 43 to 69 mm doubles it
  // about its top-left corner.
  ASSERT_TRUE(drag(handle_code::kRight, {{69, 0}}));
  const AtomRecord& a = app.editor.graph.atoms[0];
  const AtomRecord& b = app.editor.graph.atoms[1];
  // Sheet x = 20 lies 3 mm inside the left edge at 17 and moves to 17 + 2 * 3 = 23, which is (23 -
  // 20) / 10 = 0.3 in graph units. The y values double as well, although a side handle was
  // dragged, so the drawing keeps its proportions.
  EXPECT_FLOAT_EQ(a.x, 0.3f);
  EXPECT_FLOAT_EQ(a.y, 0.3f);
  // 40 moves to 17 + 2 * 23 = 63, graph 4.3; in y, 30 moves to 17 + 2 * 13 = 43, graph 2.3.
  EXPECT_FLOAT_EQ(b.x, 4.3f);
  EXPECT_FLOAT_EQ(b.y, 2.3f);
  // Depth has no box edge to hold on to. About the mean of 2 the distances of 1 become 2, giving 0
  // and 4.
  EXPECT_FLOAT_EQ(a.z, 0);
  EXPECT_FLOAT_EQ(b.z, 4);
  EXPECT_FLOAT_EQ(object<PlacedFragment>(1).scale, 10);  // the placement does not change
}

TEST_F(HandleDrag, ArrowsHaveEveryPointMappedAndKeepTheirOtherFields) {
  PlacedArrow arrow;
  arrow.x1 = 10, arrow.y1 = 10, arrow.x2 = 30, arrow.y2 = 10;
  arrow.cx = 20, arrow.cy = 14;
  // spline and tails are flat lists of x, y pairs: even indexes must take the x mapping and odd
  // ones the y mapping.
  arrow.spline = {10, 10, 15, 14, 25, 14, 30, 10};
  arrow.tails = {10, 8, 10, 12};
  arrow.type = ARROW_FISHHOOK;
  arrow.stroke = 2.5f;
  arrow.color = 0x123456;
  const int id = add(arrow);
  const int rect = add_graphic(GRAPHIC_RECT, 10, 20, 20, 10);
  select_objects({rect});
  // Arrows are selected in a set of their own. select_objects clears the whole selection, so the
  // arrow has to be inserted after that call.
  app.selection.arrows.insert(id);
  ASSERT_TRUE(begin_handle_drag(app, handle_code::kBottom | handle_code::kRight));
  // The box is that of the whole selection, so its corner and size are read from the press and not
  // written down as numbers.
  const float x0 = app.handle_drag.x0, y0 = app.handle_drag.y0;
  const float W = app.handle_drag.x1 - x0, H = app.handle_drag.y1 - y0;
  drag_handle(app, x0 + 2 * W, y0 + 2 * H);
  end_object_drag(app);
  const PlacedArrow& a = object<PlacedArrow>(id);
  // The pointer doubled the box about its top-left corner, so a coordinate's distance from the
  // fixed edge doubles too.
  auto mx = [&](float v) { return x0 + (v - x0) * 2; };
  auto my = [&](float v) { return y0 + (v - y0) * 2; };
  EXPECT_FLOAT_EQ(a.x2, mx(30));
  EXPECT_FLOAT_EQ(a.cy, my(14));
  // An ASSERT, because the next lines index into the list.
  ASSERT_EQ(a.spline.size(), 8u);
  EXPECT_FLOAT_EQ(a.spline[2], mx(15));
  EXPECT_FLOAT_EQ(a.spline[3], my(14));
  EXPECT_FLOAT_EQ(a.tails[3], my(12));
  EXPECT_EQ(a.type, ARROW_FISHHOOK);
  EXPECT_FLOAT_EQ(a.stroke, 2.5f);
  EXPECT_EQ(a.color, 0x123456u);
  EXPECT_FLOAT_EQ(object<PlacedGraphic>(rect).w, 40);  // the rectangle scaled with it
}

TEST_F(HandleDrag, OneUndoStepPerDragAndNoneForAPressWithoutMovement) {
  const int rect = add_graphic(GRAPHIC_RECT, 50, 50, 20, 10);
  select_objects({rect});
  ASSERT_TRUE(drag(handle_code::kRight, {}));
  EXPECT_TRUE(app.undo_stack.empty());
  EXPECT_FLOAT_EQ(object<PlacedGraphic>(rect).w, 20);

  const uint64_t generation = app.sheet_object_generation;
  // Frames start from the press: the path does not matter, only where it ends.
  ASSERT_TRUE(drag(handle_code::kRight, {{200, 50}, {30, 50}, {85, 50}, {80, 50}}));
  EXPECT_EQ(app.undo_stack.size(), 1u);
  // 80 - 50 = 30, although the second position, x = 30, lies left of the fixed edge and squeezes
  // the rectangle to its smallest width on the way.
  EXPECT_FLOAT_EQ(object<PlacedGraphic>(rect).w, 30);
  // The count rises by one per pointer frame, four here; the press and the release add nothing.
  EXPECT_EQ(app.sheet_object_generation, generation + 4);
  // Code 0 means that no drag is running. The release restores it and drops the records of the
  // dragged objects.
  EXPECT_EQ(app.object_handle_drag, 0);
  EXPECT_TRUE(app.handle_drag.records.empty());
  // The undo step holds the geometry before the drag.
  EXPECT_FLOAT_EQ(app.undo_stack.back().sheets[0].objects.back()->get<PlacedGraphic>().w, 20);
}

TEST_F(HandleDrag, APressThatFindsNothingToDragLeavesTheHandleAtZero) {
  ASSERT_FALSE(begin_handle_drag(app, handle_code::kRight));  // nothing selected
  EXPECT_EQ(app.object_handle_drag, 0);
  const int a = add_graphic(GRAPHIC_RECT, 0, 0, 5, 5);
  const int b = add_graphic(GRAPHIC_RECT, 10, 0, 5, 5);
  select_objects({a, b});
  EXPECT_FALSE(begin_handle_drag(app, handle_code::kRotate));  // not a single graphic
  EXPECT_EQ(app.object_handle_drag, 0);
  EXPECT_FALSE(begin_handle_drag(app, 0));
  drag_handle(app, 100, 100);  // idle: nothing happens
  EXPECT_TRUE(app.undo_stack.empty());
  // The selection stays as it is, and the same press succeeds once the index is back at 0, so the
  // sheet index alone makes this one fail.
  app.document.active_sheet = 3;
  EXPECT_FALSE(begin_handle_drag(app, handle_code::kRight));
  app.document.active_sheet = 0;

  // An object that goes away during the drag is skipped.
  ASSERT_TRUE(begin_handle_drag(app, handle_code::kRight));
  sheet().objects.pop_back();
  drag_handle(app, 40, 0);
  // The box of the press still spans both rectangles, 0 to 15 mm. The factor is therefore 40 / 15,
  // and the remaining rectangle grows from 5 to about 13.33 mm.
  EXPECT_NEAR(object<PlacedGraphic>(a).w, 5 * 40 / 15.0f, 1e-4);
  end_object_drag(app);
}

TEST_F(HandleDrag, RotationSnapsTo15DegreesWithShift) {
  const int rect = add_graphic(GRAPHIC_RECT, 50, 50, 20, 10);  // centre (60, 55)
  select_objects({rect});
  // Points 20 mm from the centre. Sheet y grows downwards, so positive angles run clockwise on the
  // screen.
  auto at_angle = [](float degrees) {
    return VecPt{60 + 20 * std::cos(degrees * kDeg), 55 + 20 * std::sin(degrees * kDeg)};
  };
  ASSERT_TRUE(drag(handle_code::kRotate, {at_angle(10), at_angle(60)}));
  // The first frame sets the reference angle and the second turns by the difference, 60 - 10 = 50
  // degrees.
  EXPECT_NEAR(object<PlacedGraphic>(rect).rot, 50 * kDeg, 1e-5);
  // Back to 0, so that the next result is the turn of that drag alone.
  object<PlacedGraphic>(rect).rot = 0;
  hold_shift(true);
  ASSERT_TRUE(drag(handle_code::kRotate, {at_angle(10), at_angle(60)}));
  // The free turn of 50 lies 5 degrees from 45 and 10 from 60.
  EXPECT_NEAR(object<PlacedGraphic>(rect).rot, 45 * kDeg, 1e-5);

  // A tilted shape turns its orientation about the viewing axis instead.
  PlacedGraphic tilted;
  tilted.kind = GRAPHIC_ELLIPSE, tilted.w = 20, tilted.h = 10;
  tilted.rotate_orientation(0.4f, 0, 0);
  // About 88 degrees round the centre (10, 5), snapped to 90.
  const PlacedGraphic turned =
      reshape_graphic(tilted, handle_code::kRotate, 10.3f, 15, true, 15, 5, 4);
  // After the code, reshape_graphic takes the pointer, Shift, the point of the press and the zoom.
  // Seen from the centre the press at (15, 5) is at 0 degrees. The turn must go into the
  // orientation q and leave rot at 0.
  EXPECT_FLOAT_EQ(turned.rot, 0);
  PlacedGraphic expected = tilted;
  expected.rotate_orientation(0, 0, 90 * kDeg);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(turned.q[i], expected.q[i], 1e-5) << i;
}

TEST_F(HandleDrag, TiltTurnsHalfADegreePerPixelOfTravel) {
  PlacedGraphic rect;
  rect.kind = GRAPHIC_RECT, rect.w = 20, rect.h = 10, rect.rot = 0.2f;
  const PlacedGraphic tilted = reshape_graphic(rect, handle_code::kTilt, 15, 5, false, 10, 5, 4);
  PlacedGraphic expected = rect;
  // Travel from x = 10 to 15 is 5 * 4 = 20 px, hence 10 degrees. Sideways travel goes into the
  // first angle, while the rotate handle uses the third.
  expected.rotate_orientation(20 * 0.5f * kDeg, 0, 0);  // 5 mm at zoom 4
  EXPECT_TRUE(tilted.has_tilt());
  // The tilt is held in q, so the turn in the sheet plane must come through unchanged.
  EXPECT_FLOAT_EQ(tilted.rot, 0.2f);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(tilted.q[i], expected.q[i], 1e-6) << i;
}

TEST_F(HandleDrag, ArcHandlesKeepAtLeastFiveDegreesInTheSweepsDirection) {
  PlacedGraphic arc;
  // The box is centred on (0, 0) with radius 10, so a pointer's angle about the origin is its
  // angle on the arc.
  arc.kind = GRAPHIC_ARC, arc.arcbox = true, arc.x = -10, arc.y = -10, arc.w = 20, arc.h = 20;
  arc.arcstart = 0, arc.sweep = 90 * kDeg;
  auto on_circle = [](float degrees, float r = 10) {
    return VecPt{r * std::cos(degrees * kDeg), r * std::sin(degrees * kDeg)};
  };
  // The pointer is passed as the point of the press too. The travel is then zero, and the end
  // angle can come only from where the pointer is.
  auto end_at = [&](const PlacedGraphic& g, float degrees) {
    const VecPt p = on_circle(degrees);
    return reshape_graphic(g, handle_code::kArcEnd, p.x, p.y, false, p.x, p.y, 4);
  };
  EXPECT_NEAR(end_at(arc, 120).sweep, 120 * kDeg, 1e-4);
  EXPECT_NEAR(end_at(arc, 2).sweep, 5 * kDeg, 1e-5);     // back almost onto the start
  EXPECT_NEAR(end_at(arc, -1).sweep, 359 * kDeg, 1e-4);  // past it: the long way round
  PlacedGraphic backwards = arc;
  // With a negative sweep the limits run the other way: 2 degrees from the start is held at -5,
  // and 1 degree on the far side becomes 1 - 360 = -359.
  backwards.sweep = -90 * kDeg;
  EXPECT_NEAR(end_at(backwards, -2).sweep, -5 * kDeg, 1e-5);
  EXPECT_NEAR(end_at(backwards, 1).sweep, -359 * kDeg, 1e-4);

  // The start handle keeps the end where it was; the radius handle scales about the centre.
  const VecPt s = on_circle(30);
  const PlacedGraphic started =
      reshape_graphic(arc, handle_code::kArcStart, s.x, s.y, false, 0, 0, 4);
  EXPECT_NEAR(started.arcstart, 30 * kDeg, 1e-5);
  // The end stays at 90 degrees, so the sweep shrinks from 90 to 60.
  EXPECT_NEAR(started.arcstart + started.sweep, 90 * kDeg, 1e-5);
  // 37 is 7 degrees from 30 and 8 from 45, so Shift takes the start to 30.
  const VecPt snapped = on_circle(37);
  EXPECT_NEAR(
      reshape_graphic(arc, handle_code::kArcStart, snapped.x, snapped.y, true, 0, 0, 4).arcstart,
      30 * kDeg, 1e-5);
  const VecPt far = on_circle(45, 20);
  const PlacedGraphic wider =
      reshape_graphic(arc, handle_code::kArcRadius, far.x, far.y, false, 0, 0, 4);
  // The pointer is 20 mm from the centre, which makes the radius 20 and the box 40 wide.
  EXPECT_NEAR(wider.w, 40, 1e-4);
  EXPECT_NEAR(wider.x + wider.w / 2, 0, 1e-4);

  // An arc given by its vector, sweep 0, comes into box form on the way.
  PlacedGraphic vector_arc;
  // This centre is (0, 0) as well. In box form the rot of 0.5 becomes the start angle, so an end
  // at 180 degrees leaves a sweep of 3.1416 - 0.5 = 2.6416.
  vector_arc.kind = GRAPHIC_ARC, vector_arc.x = -10, vector_arc.w = 20, vector_arc.rot = 0.5f;
  const PlacedGraphic boxed = end_at(vector_arc, 180);
  EXPECT_TRUE(boxed.arcbox);
  EXPECT_NEAR(boxed.arcstart, 0.5f, 1e-6);
  EXPECT_NEAR(boxed.sweep, 180 * kDeg - 0.5f, 1e-4);
  // Rotating it starts from its own angle, not from its start angle.
  EXPECT_NEAR(reshape_graphic(vector_arc, handle_code::kRotate, 0, 10, false, 10, 0, 4).rot,
              90 * kDeg, 1e-5);
}

TEST_F(HandleDrag, LineEndsMoveAndSnapTo15DegreesWithShift) {
  PlacedGraphic line;
  line.kind = GRAPHIC_LINE, line.x = 10, line.y = 10, line.w = 20, line.h = 0, line.rot = 0.3f;
  std::vector<VecPt> pts;
  bool closed = false;
  // With rot at 0.3 the drawn ends are taken from the outline. Moving an end folds the rotation
  // in: rot becomes 0, x and y hold the start, and w and h the vector to the end.
  line.outline_on_sheet(pts, closed);
  const VecPt first = pts.front();
  const VecPt p{first.x + 10 * std::cos(50 * kDeg), first.y + 10 * std::sin(50 * kDeg)};
  const PlacedGraphic moved = reshape_graphic(line, handle_code::kLineEnd, p.x, p.y, true, 0, 0, 4);
  EXPECT_FLOAT_EQ(moved.rot, 0);
  EXPECT_FALSE(moved.has_tilt());
  EXPECT_NEAR(moved.x, first.x, 1e-5);
  EXPECT_NEAR(moved.y, first.y, 1e-5);
  // The pointer is 10 mm from the start at 50 degrees. Snapping changes the direction to 45 and
  // keeps the length.
  EXPECT_NEAR(std::atan2(moved.h, moved.w), 45 * kDeg, 1e-5);
  EXPECT_NEAR(std::hypot(moved.w, moved.h), 10, 1e-4);
  // The start handle keeps the far end.
  const PlacedGraphic started =
      reshape_graphic(line, handle_code::kLineStart, 0, 0, false, 0, 0, 4);
  EXPECT_FLOAT_EQ(started.x, 0);
  // With the start at (0, 0), w and h equal the coordinates of the far end.
  EXPECT_NEAR(started.w, pts.back().x, 1e-5);
  EXPECT_NEAR(started.h, pts.back().y, 1e-5);
}

TEST_F(HandleDrag, BulgeFollowsThePointer) {
  PlacedGraphic rect;  // 10 x 8 mm, top edge at y = 0
  rect.kind = GRAPHIC_RECT, rect.w = 10, rect.h = 8;
  PlacedGraphic ellipse = rect;
  ellipse.kind = GRAPHIC_ELLIPSE;
  PlacedGraphic line;
  line.kind = GRAPHIC_LINE, line.w = 10;
  // The ellipse follows |u|^n + |v|^n = 1 with n = 2 * 2^bulge. On the diagonal u = v = q, so q =
  // 0.5^(1/n): bulge 0.5 gives n = 2.83 and q = 0.78, against 0.71 for a plain ellipse.
  const float q = std::pow(0.5f, 1 / (2 * std::pow(2.0f, 0.5f)));  // diagonal point of bulge 0.5
  const struct {
    const char* what;
    const PlacedGraphic& g;
    VecPt pointer;
    float bulge;
  } cases[] = {
      {"rectangle, 1 mm above", rect, {5, -1}, 0.5f},
      {"rectangle, 3 mm above: clamped", rect, {5, -3}, 1},
      {"rectangle, 0.03 mm above: snapped to 0", rect, {5, -0.03f}, 0},
      {"rectangle, 1 mm inside", rect, {5, 1}, -0.5f},
      {"ellipse, on the diagonal of bulge 0.5", ellipse, {5 + 5 * q, 4 - 4 * q}, 0.5f},
      {"ellipse, at the box corner: clamped", ellipse, {10, 0}, 1},
      {"line, 2.5 mm to its left", line, {5, -2.5f}, 0.5f},
      {"line, 1 mm to its right", line, {5, 1}, -0.2f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(
        reshape_graphic(c.g, handle_code::kBulge, c.pointer.x, c.pointer.y, false, 0, 0, 4).bulge,
        c.bulge, 1e-4)
        << c.what;
}

TEST_F(HandleDrag, CornerRoundingOfRectanglesOnly) {
  PlacedGraphic rect;
  rect.kind = GRAPHIC_RECT, rect.w = 10, rect.h = 8;
  // The radius is the pointer's distance along the top edge from the corner, held between 0.05 and
  // half the shorter side: 9 is cut to 8 / 2 = 4.
  const struct {
    float u;
    float corner;
  } cases[] = {{2, 2}, {9, 4}, {-3, 0.05f}};
  for (const auto& c : cases) {
    const PlacedGraphic r = reshape_graphic(rect, handle_code::kCorner, c.u, 0, false, 0, 0, 4);
    EXPECT_FLOAT_EQ(r.corner, c.corner) << c.u;
    // The flag is set even at the smallest radius, so dragging the handle back does not switch
    // rounding off.
    EXPECT_TRUE(r.gflags & GFLAG_ROUNDED);
  }
  PlacedGraphic ellipse = rect;
  ellipse.kind = GRAPHIC_ELLIPSE;
  EXPECT_EQ(reshape_graphic(ellipse, handle_code::kCorner, 2, 0, false, 0, 0, 4).gflags, 0);
}

TEST_F(HandleDrag, AShapesOwnBoxHandlesResizeItAlongItsRotatedAxes) {
  PlacedGraphic rect;
  rect.kind = GRAPHIC_RECT, rect.x = 40, rect.y = 45, rect.w = 20, rect.h = 10,
  rect.rot = 30 * kDeg;
  rect.corner = 2;
  const float c = std::cos(rect.rot), s = std::sin(rect.rot);
  // Turns box coordinates, measured from the centre along the rotated axes, into a sheet point. It
  // reuses the angle of rect for the resized copies, which works because resizing keeps rot.
  auto sheet_of = [&](const PlacedGraphic& g, float u, float v) {
    const VecPt m = g.centre();
    return VecPt{m.x + c * u - s * v, m.y + s * u + c * v};
  };
  // The right handle dragged 10 mm outwards along the rotated x axis.
  const VecPt p = sheet_of(rect, 20, 3);
  // Codes from 600 are the shape's own box handles, with the side bits added: 602 is right, 610
  // bottom and right. The handle goes from u = 10 to 20, so the width is 30; the 3 mm across the
  // axis do not count.
  const PlacedGraphic wide = reshape_graphic(rect, 602, p.x, p.y, false, 0, 0, 4);
  EXPECT_NEAR(wide.w, 30, 1e-4);
  EXPECT_NEAR(wide.h, 10, 1e-4);
  EXPECT_FLOAT_EQ(wide.rot, rect.rot);
  // The centre moves by half the growth, so the fixed left edge is at u = -10 before and -15
  // after. Both must be the same sheet point.
  const VecPt left_before = sheet_of(rect, -10, 0), left_after = sheet_of(wide, -15, 0);
  EXPECT_NEAR(left_before.x, left_after.x, 1e-4);
  EXPECT_NEAR(left_before.y, left_after.y, 1e-4);
  EXPECT_NEAR(wide.corner, 2, 1e-5);  // times min(1.5, 1)

  // The bottom-right corner with Shift grows both sides by the larger factor.
  const VecPt q = sheet_of(rect, 30, 5);  // 2x wide, 1x high
  // Shift couples the sides here, whereas for the image corner above it frees them.
  const PlacedGraphic both = reshape_graphic(rect, 610, q.x, q.y, true, 0, 0, 4);
  EXPECT_NEAR(both.w, 40, 1e-3);
  EXPECT_NEAR(both.h, 20, 1e-3);
  const VecPt tl_before = sheet_of(rect, -10, -5), tl_after = sheet_of(both, -20, -10);
  EXPECT_NEAR(tl_before.x, tl_after.x, 1e-3);
  EXPECT_NEAR(tl_before.y, tl_after.y, 1e-3);
  // Dragged across the opposite side: 1 mm.
  const VecPt r = sheet_of(rect, -30, 0);
  EXPECT_NEAR(reshape_graphic(rect, 602, r.x, r.y, false, 0, 0, 4).w, 1, 1e-4);
  // Codes that are not the shape's leave it as it was.
  EXPECT_FLOAT_EQ(reshape_graphic(rect, handle_code::kLineEnd, 0, 0, false, 0, 0, 4).w, 20);
}

}  // namespace

TEST_F(HandleDrag, ARingsHandlesStandOffItsAtomsAndNoDragShrinksItToAPoint) {
  // A hexagon of radius 1 (20 mm across at the fixture's scale 10), all selected.
  std::vector<VecPt> corners;
  for (int i = 0; i < 6; ++i)
    corners.push_back({2 + std::cos(float(i) * 60 * kDeg), 2 + std::sin(float(i) * 60 * kDeg)});
  // The fixture's graph is empty before this, so the ring's atoms have the indexes 0 to 5 that the
  // bonds and distances below rely on.
  select_new_atoms({corners[0], corners[1], corners[2], corners[3], corners[4], corners[5]});
  MoleculeGraph& g = app.editor.graph;
  for (int i = 0; i < 6; ++i) g.add_bond(i, (i + 1) % 6);
  ObjectBox box;
  ASSERT_TRUE(selection_box(app, box));
  for (const ImVec2 h : box_handle_points(app, origin, box))
    for (int a = 0; a < 6; ++a) {
      // Graph to sheet through the placement at (20, 20) with scale 10, then to screen pixels, the
      // unit in which the gap is measured.
      const ImVec2 atom = screen(20 + 10 * g.atoms[size_t(a)].x, 20 + 10 * g.atoms[size_t(a)].y);
      EXPECT_GE(qvtest::distance(h, atom), kAtomHandleGap - 0.01f) << "a handle on atom " << a;
      EXPECT_EQ(pick(atom), 0) << "a press on atom " << a << " takes a handle";
    }
  // The top handle dragged far below the bottom: the ring keeps its shape at a
  // fifth of its size.
  const float across = std::hypot(g.atoms[0].x - g.atoms[3].x, g.atoms[0].y - g.atoms[3].y);
  const float tall = std::hypot(g.atoms[1].x - g.atoms[5].x, g.atoms[1].y - g.atoms[5].y);
  ASSERT_TRUE(drag(handle_code::kTop, {{(box.x0 + box.x1) / 2, box.y1 + 40}}));
  // Width and height are checked separately: a vertical drag that squeezed y alone would leave the
  // width as it was.
  EXPECT_NEAR(std::hypot(g.atoms[0].x - g.atoms[3].x, g.atoms[0].y - g.atoms[3].y), 0.2f * across, 1e-3);
  EXPECT_NEAR(std::hypot(g.atoms[1].x - g.atoms[5].x, g.atoms[1].y - g.atoms[5].y), 0.2f * tall, 1e-3);
}
