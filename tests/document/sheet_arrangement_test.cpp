#include "document/sheet_arrangement.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvane;

namespace {

ArrangeBox box(float x0, float y0, float x1, float y1) { return {x0, y0, x1, y1, true}; }

SheetObject graphic(int32_t id, uint8_t kind, int32_t z) {
  PlacedGraphic g;
  g.id = id;
  g.kind = kind;
  g.x = 10, g.y = 20, g.w = 30, g.h = 10;
  g.z = z;
  return g;
}

}  // namespace

TEST(AlignMoves, EachEdgeAgainstTheUnion) {
  // Two boxes: A [0,10]x[0,10], B [20,24]x[30,50]; union [0,24]x[0,50].
  const std::vector<ArrangeBox> boxes{box(0, 0, 10, 10), box(20, 30, 24, 50)};
  struct Case {
    int edge;
    float a_dx, a_dy, b_dx, b_dy;
  } cases[] = {
      {0, 0, 0, -20, 0}, {1, 7, 0, -10, 0}, {2, 14, 0, 0, 0},
      {3, 0, 0, 0, -30}, {4, 0, 20, 0, -15}, {5, 0, 40, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<ArrangeMove> m = align_moves(boxes, c.edge);
    float got[2][2] = {{0, 0}, {0, 0}};
    for (const ArrangeMove& mv : m) got[mv.index][0] = mv.dx, got[mv.index][1] = mv.dy;
    EXPECT_FLOAT_EQ(got[0][0], c.a_dx) << c.edge;
    EXPECT_FLOAT_EQ(got[0][1], c.a_dy) << c.edge;
    EXPECT_FLOAT_EQ(got[1][0], c.b_dx) << c.edge;
    EXPECT_FLOAT_EQ(got[1][1], c.b_dy) << c.edge;
    for (const ArrangeMove& mv : m) EXPECT_TRUE(mv.dx != 0 || mv.dy != 0) << "zero moves are not listed";
  }
  EXPECT_TRUE(align_moves(boxes, 6).empty());
  EXPECT_TRUE(align_moves({box(0, 0, 1, 1)}, 0).empty());
}

TEST(AlignMoves, CentresUseTheEnclosingBoxNotTheMeanOfCentres) {
  // Centres 1, 2 and 21: the mean is 8, the enclosing box [0,22] is centred at 11.
  const std::vector<ArrangeBox> boxes{box(0, 0, 2, 1), box(1, 0, 3, 1), box(20, 0, 22, 1)};
  std::vector<ArrangeMove> m = align_moves(boxes, 1);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_FLOAT_EQ(m[0].dx, 10);
  EXPECT_FLOAT_EQ(m[2].dx, -10);
  // Already equal to the last bit: nothing.
  EXPECT_TRUE(align_moves({box(5, 0, 6, 1), box(5, 3, 9, 4)}, 0).empty());
}

TEST(DistributeMoves, EqualGapsKeepTheOuterBoxes) {
  // Sizes 10, 2, 4 in [0, 40]: gap (40 - 16) / 2 = 12; the middle box goes to 22.
  std::vector<ArrangeMove> m = distribute_moves({box(36, 0, 40, 1), box(0, 0, 10, 1), box(13, 5, 15, 6)}, 0);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].index, 2);
  EXPECT_FLOAT_EQ(m[0].dx, 22 - 13);
  EXPECT_FLOAT_EQ(m[0].dy, 0);
  // Boxes wider together than the span share one negative gap.
  m = distribute_moves({box(0, 0, 0, 10), box(0, 1, 0, 9), box(0, 8, 0, 20)}, 1);
  // span 20, sizes 10 + 8 + 12 = 30, gap -5: the middle one starts at 10 - 5 = 5.
  ASSERT_EQ(m.size(), 1u);
  EXPECT_FLOAT_EQ(m[0].dy, 5 - 1);
  // The span ends at the trailing edge of the last box by leading edge, even
  // when an inner box reaches further.
  m = distribute_moves({box(0, 0, 2, 1), box(1, 0, 30, 1), box(10, 0, 12, 1)}, 0);
  // span 12, sizes 2 + 29 + 2 = 33, gap -10.5: the inner box starts at 2 - 10.5.
  ASSERT_EQ(m.size(), 1u);
  EXPECT_FLOAT_EQ(m[0].dx, -8.5f - 1);
  EXPECT_TRUE(distribute_moves({box(0, 0, 1, 1), box(5, 0, 6, 1)}, 0).empty());
}

TEST(GridMoves, AutomaticColumnsAndLabelsThatTravel) {
  auto units_of = [](const std::vector<ArrangeBox>& b) {
    return attach_labels_above(b, std::vector<bool>(b.size(), false), 15);
  };
  // Four and five equal boxes in a row: two and three columns.
  for (int n : {4, 5}) {
    std::vector<ArrangeBox> boxes;
    for (int i = 0; i < n; ++i) boxes.push_back(box(i * 20.0f, 0, i * 20.0f + 10, 10));
    const std::vector<ArrangeMove> m = grid_moves(boxes, units_of(boxes), 0, 6, 6);
    float max_x = 0, max_y = 0;
    std::vector<ArrangeBox> moved = boxes;
    for (const ArrangeMove& mv : m) {
      moved[mv.index].x0 += mv.dx, moved[mv.index].y0 += mv.dy;
    }
    for (const ArrangeBox& b : moved) max_x = std::max(max_x, b.x0), max_y = std::max(max_y, b.y0);
    const int cols = n == 4 ? 2 : 3;
    EXPECT_FLOAT_EQ(max_x, (cols - 1) * 16.0f) << n;
    EXPECT_FLOAT_EQ(max_y, 16.0f) << n;
  }
  // A caption 3 mm under a structure joins it; alone they are one group.
  const std::vector<ArrangeBox> pair{box(0, 0, 20, 10), box(5, 13, 15, 16)};
  const std::vector<int32_t> anchors = attach_labels_above(pair, {false, true}, 15);
  EXPECT_EQ(anchors[1], 0);
  EXPECT_TRUE(grid_moves(pair, anchors, 0, 6, 6).empty());
  // Beyond the reach, or more than 2 mm inside the structure, it stays its own unit.
  EXPECT_EQ(attach_labels_above({box(0, 0, 20, 10), box(5, 26, 15, 30)}, {false, true}, 15)[1], 1);
  EXPECT_EQ(attach_labels_above({box(0, 0, 20, 10), box(5, 7, 15, 9)}, {false, true}, 15)[1], 1);
  // Labels never anchor to labels; the nearest target wins.
  EXPECT_EQ(attach_labels_above({box(0, 0, 20, 10), box(0, 12, 20, 14), box(5, 16, 15, 18)},
                                {false, true, true}, 15)[2],
            0);
  // Already in a grid: no moves.
  const std::vector<ArrangeBox> placed{box(0, 0, 10, 10), box(16, 0, 26, 10)};
  EXPECT_TRUE(grid_moves(placed, units_of(placed), 0, 6, 6).empty());
  EXPECT_TRUE(grid_moves(placed, {0}, 0, 6, 6).empty());
}

TEST(ZOrderChanges, SelectionMovesAsOneBlock) {
  Sheet s;
  for (int i = 1; i <= 3; ++i) s.objects.push_back(graphic(i, 1, i));
  auto z_after = [&](int mode, std::vector<int32_t> ids) {
    Sheet c = s;
    apply_z_order(c, z_order_changes(c, ids, mode));
    std::vector<int32_t> z;
    for (const SheetObject& o : c.objects) z.push_back(object_z(o));
    return z;
  };
  EXPECT_EQ(z_after(2, {1}), (std::vector<int32_t>{3, 2, 3}));  // forward: just above z 2
  EXPECT_EQ(z_after(0, {1}), (std::vector<int32_t>{4, 2, 3}));  // front
  EXPECT_EQ(z_after(1, {3}), (std::vector<int32_t>{1, 2, 0}));  // back
  EXPECT_EQ(z_after(3, {3}), (std::vector<int32_t>{1, 2, 1}));  // backward
  EXPECT_EQ(z_after(0, {2, 1}), (std::vector<int32_t>{4, 5, 3}));
  // Back with two: the block's top goes just below the lowest other object.
  EXPECT_EQ(z_after(1, {2, 3}), (std::vector<int32_t>{1, -1, 0}));
  EXPECT_EQ(z_after(1, {1, 3}), (std::vector<int32_t>{-1, 2, 1}));
  EXPECT_EQ(z_after(0, {1, 3}), (std::vector<int32_t>{3, 2, 5}));
  EXPECT_TRUE(z_order_changes(s, {3}, 0).empty());        // already on top
  EXPECT_TRUE(z_order_changes(s, {1}, 3).empty());        // nothing below
  EXPECT_TRUE(z_order_changes(s, {1, 2, 3}, 0).empty());  // everything selected
  EXPECT_TRUE(z_order_changes(s, {99}, 0).empty());
}

TEST(FlipSheetObject, KindByKind) {
  SheetObject arc = graphic(1, 4, 0);
  arc.as_graphic()->rot = 0;
  arc.as_graphic()->sweep = 0;
  ASSERT_TRUE(flip_sheet_object(arc, true, 0));
  EXPECT_FLOAT_EQ(arc.as_graphic()->rot, 3.14159265f);
  EXPECT_FLOAT_EQ(arc.as_graphic()->sweep, -4.712389f);
  EXPECT_FLOAT_EQ(arc.as_graphic()->x, -40);  // normalised to a positive width
  EXPECT_FLOAT_EQ(arc.as_graphic()->w, 30);

  SheetObject line = graphic(2, 0, 0);
  ASSERT_TRUE(flip_sheet_object(line, true, 50));
  EXPECT_FLOAT_EQ(line.as_graphic()->x, 90);
  EXPECT_FLOAT_EQ(line.as_graphic()->w, -30);  // a line keeps its direction reversed

  PlacedArrow a;
  a.x1 = 1, a.y1 = 2, a.x2 = 5, a.y2 = 2, a.cx = 3, a.cy = 2;
  a.spline = {1, 2, 2, 3, 4, 3, 5, 2};
  a.tails = {0, 1};
  SheetObject arrow = a;
  ASSERT_TRUE(flip_sheet_object(arrow, false, 10));
  const PlacedArrow& f = arrow.get<PlacedArrow>();
  EXPECT_FLOAT_EQ(f.y1, 18);
  EXPECT_FLOAT_EQ(f.x1, 1);
  EXPECT_EQ(f.spline, (std::vector<float>{1, 18, 2, 17, 4, 17, 5, 18}));
  EXPECT_EQ(f.tails, (std::vector<float>{0, 19}));

  PlacedFragment frag;
  SheetObject fo = frag;
  EXPECT_FALSE(flip_sheet_object(fo, true, 0));
}

TEST(RotateAndTranslate, TextsMoveWithoutTurning) {
  PlacedImage img;
  img.x = 10, img.y = 0, img.w = 4, img.h = 2;
  SheetObject o = img;
  rotate_sheet_object(o, 0, 0, 3.14159265f / 2);  // centre (12, 1) -> (-1, 12)
  EXPECT_NEAR(o.get<PlacedImage>().x, -3, 1e-4);
  EXPECT_NEAR(o.get<PlacedImage>().y, 11, 1e-4);
  EXPECT_FLOAT_EQ(o.get<PlacedImage>().w, 4);

  PlacedArrow a;
  a.x2 = 1, a.nodes = {0.5f, 0.5f}, a.spline = {0, 0, 1, 1};
  SheetObject ao = a;
  translate_sheet_object(ao, 2, 3);
  const PlacedArrow& t = ao.get<PlacedArrow>();
  EXPECT_FLOAT_EQ(t.x1, 2);
  EXPECT_FLOAT_EQ(t.x2, 3);
  EXPECT_FLOAT_EQ(t.cy, 3);
  EXPECT_EQ(t.nodes, (std::vector<float>{2.5f, 3.5f}));
  EXPECT_EQ(t.spline, (std::vector<float>{2, 3, 3, 4}));

  PlacedFragment f;
  f.scale = 2;
  f.graph.add_atom(6);
  f.graph.atoms[0].x = 1, f.graph.atoms[0].y = 0;
  SheetObject fo = f;
  rotate_sheet_object(fo, 0, 0, 3.14159265f);  // sheet (2, 0) -> (-2, 0)
  EXPECT_NEAR(fo.as_fragment()->graph.atoms[0].x, -1, 1e-5);
  translate_sheet_object(fo, 5, 6);
  EXPECT_FLOAT_EQ(fo.as_fragment()->x, 5);
  EXPECT_NEAR(fo.as_fragment()->graph.atoms[0].x, -1, 1e-5);
}
