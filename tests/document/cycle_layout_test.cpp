#include "document/cycle_layout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvane;

namespace {

constexpr float kPi = 3.14159265f;

// One structure at scale 1 whose single-atom molecules stand at the points; atom
// i carries the tag of node i + 1 of cycle key 1. No bonds, so L = 5.08.
Sheet sheet_with_points(const std::vector<VecPt>& points) {
  Sheet s;
  PlacedFragment f;
  f.id = 1;
  for (size_t i = 0; i < points.size(); ++i) {
    const int32_t a = f.graph.add_atom(6);
    f.graph.atoms[size_t(a)].x = points[i].x;
    f.graph.atoms[size_t(a)].y = points[i].y;
    f.graph.atoms[size_t(a)].cycle_tag = cycle_tag(1, int(i) + 1);
  }
  s.objects.emplace_back(std::move(f));
  CatalyticCycle c;
  c.id = 1;
  for (size_t i = 0; i < points.size(); ++i) c.nodes.push_back(uint8_t(i + 1));
  c.steps.resize(points.size());
  s.cycles.push_back(c);
  return s;
}

PlacedFragment& fragment(Sheet& s) { return *s.objects[0].as_fragment(); }

float dist(float x0, float y0, float x1, float y1) { return std::hypot(x1 - x0, y1 - y0); }

}  // namespace

TEST(CycleLayout, TwoIntermediatesGiveTwoTrimmedHalves) {
  Sheet s = sheet_with_points({{0, -40}, {0, 40}});
  std::vector<CycleArrowRole> roles;
  std::vector<CycleArcGeometry> arcs;
  const std::vector<PlacedArrow> a = layout_sheet_cycles(s, nullptr, -1, &roles, &arcs);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(roles.size(), 2u);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(roles[0].step, 0);
  EXPECT_EQ(roles[1].step, 1);
  EXPECT_EQ(roles[0].branch, -1);
  for (const PlacedArrow& arrow : a) {
    EXPECT_EQ(arrow.id, 0);
    EXPECT_EQ(arrow.type, ARROW_SIMPLE);
    ASSERT_GE(arrow.spline.size(), 8u);
    EXPECT_EQ((arrow.spline.size() - 2) % 6, 0u);
    // Every end point stays on the circle of radius 40 and outside the grown boxes
    // (half size 0.35 L + gap 2.1).
    EXPECT_NEAR(dist(0, 0, arrow.x1, arrow.y1), 40, 1e-3);
    const float clear = 0.35f * 5.08f + 2.1f;
    for (VecPt c : {VecPt{0, -40}, VecPt{0, 40}}) {
      EXPECT_FALSE(std::fabs(arrow.x1 - c.x) < clear && std::fabs(arrow.y1 - c.y) < clear);
      EXPECT_FALSE(std::fabs(arrow.x2 - c.x) < clear && std::fabs(arrow.y2 - c.y) < clear);
    }
  }
  // Clockwise on the sheet (y down) from the top: the first arc passes the right side.
  EXPECT_GT(a[0].spline[6], 0);
}

TEST(CycleLayout, MissingHiddenCollapsedAndReversibleSteps) {
  Sheet s = sheet_with_points({{0, -40}, {40, 0}, {0, 40}, {-40, 0}});
  // A deleted intermediate is skipped: three arcs, from 3 o'clock straight on to 9.
  Sheet gone = s;
  fragment(gone).graph.remove_atom(2);
  std::vector<CycleArrowRole> roles;
  EXPECT_EQ(layout_sheet_cycles(gone, nullptr, -1, &roles, nullptr).size(), 3u);
  EXPECT_EQ(roles[1].step, 1);
  EXPECT_EQ(roles[2].step, 3);

  // Hidden step 0 with a side arrow: no arc, the side arrow and the arc record stay.
  Sheet hidden = s;
  hidden.cycles[0].steps[0].hide_arc = true;
  hidden.cycles[0].branches.push_back({0, 0, -1, true, false, false});
  std::vector<CycleArcGeometry> arcs;
  std::vector<PlacedArrow> a = layout_sheet_cycles(hidden, nullptr, -1, &roles, &arcs);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(arcs.size(), 4u);
  EXPECT_TRUE(arcs[0].visible);
  EXPECT_EQ(roles.back().branch, 0);

  // A reversible step becomes two fishhooks running opposite ways.
  Sheet rev = s;
  rev.cycles[0].steps[1].reversible = true;
  a = layout_sheet_cycles(rev, nullptr, -1, nullptr, nullptr);
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[1].type, ARROW_FISHHOOK);
  EXPECT_EQ(a[2].type, ARROW_FISHHOOK);
  EXPECT_NEAR(a[1].x1, a[2].x2, 1.2f);  // the pair sits 0.22 L apart
  EXPECT_NEAR(a[1].x2, a[2].x1, 1.2f);

  // Intermediates so close that less than 0.05 rad is left: no arc, record not visible.
  Sheet tight = sheet_with_points({{0, -4}, {0.5f, -4}, {0, 40}});
  a = layout_sheet_cycles(tight, nullptr, -1, nullptr, &arcs);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_FALSE(arcs[0].visible);
}

TEST(CycleLayout, GapsAndBowAreBounded) {
  Sheet s = sheet_with_points({{0, -40}, {40, 0}, {0, 40}, {-40, 0}});
  std::vector<CycleArcGeometry> plain, shaped;
  layout_sheet_cycles(s, nullptr, -1, nullptr, &plain);
  s.cycles[0].steps[0].start_gap = 1000;
  s.cycles[0].steps[0].end_gap = 1000;
  s.cycles[0].steps[1].bow = 1000;
  s.cycles[0].steps[2].start_gap = -1000;
  layout_sheet_cycles(s, nullptr, -1, nullptr, &shaped);
  const float L = 5.08f, R = 40;
  // At least 0.8 L of arc stays.
  EXPECT_NEAR((shaped[0].t1_drawn - shaped[0].t0_drawn) * R, 0.8f * L, 1e-3);
  // A negative gap eats at most the clearance.
  EXPECT_NEAR((plain[2].t0_drawn - shaped[2].t0_drawn) * R, 2.1f, 1e-3);
  // The bow handle sits at most 0.9 R outside (minus 0.35 L).
  EXPECT_NEAR(dist(0, 0, shaped[1].bow_x, shaped[1].bow_y), 1.9f * R - 0.35f * L, 1e-2);
}

TEST(CycleLayout, SideArrowFreeEndsAndBaking) {
  Sheet s = sheet_with_points({{0, -40}, {40, 0}, {0, 40}, {-40, 0}});
  s.cycles[0].branches.push_back({0, 0, -1, true, false, false});
  s.cycles[0].branches.push_back({1, 1, -1, false, true, false});
  std::vector<CycleArrowRole> roles;
  std::vector<PlacedArrow> a = layout_sheet_cycles(s, nullptr, -1, &roles, nullptr);
  ASSERT_EQ(a.size(), 6u);
  const float L = 5.08f;
  const PlacedArrow& reagent = a[4];
  const PlacedArrow& product = a[5];
  // Reagent tail outside the circle, its head on the arc; the product starts on the arc.
  EXPECT_GT(dist(0, 0, reagent.x1, reagent.y1), 40 + 0.14f * L);
  EXPECT_NEAR(dist(0, 0, reagent.x2, reagent.y2), 40, 1e-2);
  EXPECT_NEAR(dist(0, 0, product.x1, product.y1), 40, 1e-2);
  EXPECT_GT(dist(0, 0, product.x2, product.y2), 40 + 0.14f * L);

  // A reagent object attached: the tail stops outside its grown box.
  Sheet with_obj = s;
  const int32_t r = fragment(with_obj).graph.add_atom(8);
  fragment(with_obj).graph.atoms[size_t(r)].x = 45;
  fragment(with_obj).graph.atoms[size_t(r)].y = -45;
  fragment(with_obj).graph.atoms[size_t(r)].cycle_tag = cycle_tag(1, 128);
  a = layout_sheet_cycles(with_obj, nullptr, -1, nullptr, nullptr);
  const float clear = 0.35f * L + 2.1f;
  EXPECT_GE(std::max(std::fabs(a[4].x1 - 45), std::fabs(a[4].y1 + 45)), clear - 0.11f);

  // Baking leaves plain arrows with id 0 and no cycle records; the tags stay.
  Sheet baked = s;
  bake_cycles_into_arrows(baked);
  EXPECT_TRUE(baked.cycles.empty());
  EXPECT_EQ(baked.objects.size(), 1u + 6u);
  EXPECT_EQ(baked.objects.back().id(), 0);
  EXPECT_EQ(fragment(baked).graph.atoms[0].cycle_tag, cycle_tag(1, 1));
  Sheet none;
  bake_cycles_into_arrows(none);
  EXPECT_TRUE(none.objects.empty());
}

TEST(CycleLayout, DamagedRecordsLayOutNothing) {
  Sheet s = sheet_with_points({{0, 0}, {0, 0}});  // all on one point
  EXPECT_TRUE(layout_sheet_cycles(s, nullptr, -1, nullptr, nullptr).empty());
  Sheet nan = sheet_with_points({{0, -40}, {NAN, 3}, {0, 40}});
  EXPECT_EQ(layout_sheet_cycles(nan, nullptr, -1, nullptr, nullptr).size(), 2u);
  Sheet huge = sheet_with_points({{0, -4e30f}, {0, 4e30f}});
  (void)layout_sheet_cycles(huge, nullptr, -1, nullptr, nullptr);  // finishes
  CycleInputs wrong;
  EXPECT_TRUE(layout_cycle(s.cycles[0], wrong, nullptr, nullptr).empty());
}

TEST(CycleLayout, TypicalBondLengthIsTheScaledMedian) {
  Sheet s;
  EXPECT_FLOAT_EQ(typical_bond_length(s, nullptr, -1), 5.08f);
  PlacedFragment f;
  f.id = 7;
  f.scale = 2;
  for (float len : {1.0f, 1.5f, 3.0f}) {
    const int32_t a = f.graph.add_atom(6), b = f.graph.add_atom(6);
    f.graph.atoms[size_t(a)].x = 0, f.graph.atoms[size_t(a)].y = 0;
    f.graph.atoms[size_t(b)].x = len, f.graph.atoms[size_t(b)].y = 0;
    f.graph.add_bond(a, b);
  }
  s.objects.emplace_back(f);
  EXPECT_FLOAT_EQ(typical_bond_length(s, nullptr, -1), 3.0f);
  MoleculeGraph edited = f.graph;
  edited.atoms[1].x = 10;
  edited.atoms[3].x = 10;
  EXPECT_FLOAT_EQ(typical_bond_length(s, &edited, 7), 20.0f);
}

TEST(CycleEditing, ClockwiseOrderAndTidy) {
  auto at = [](float x, float y) { return CycleItemBounds{true, x - 1, y - 1, x + 1, y + 1}; };
  // 9, 6, 12, 3 o'clock in input order, plus one not found.
  const std::vector<CycleItemBounds> items{at(-10, 0), at(0, 10), {}, at(0, -10), at(10, 0)};
  EXPECT_EQ(order_clockwise_from_top(items), (std::vector<int>{3, 4, 1, 0}));

  CatalyticCycle c;
  c.nodes = {1, 2};
  CycleInputs in;
  in.nodes = {at(3, 1), at(5, 1)};
  std::vector<VecPt> m = tidy_cycle_offsets(c, in);
  // Centre (4, 1); two intermediates go straight above and below at 2.5 L.
  const float r = 2.5f * 5.08f;
  EXPECT_NEAR(3 + m[0].x, 4, 1e-4);
  EXPECT_NEAR(1 + m[0].y, 1 - r, 1e-3);
  EXPECT_NEAR(1 + m[1].y, 1 + r, 1e-3);
  in.nodes[1].found = false;
  m = tidy_cycle_offsets(c, in);
  EXPECT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].x, 0);
  EXPECT_EQ(m[0].y, 0);
}

TEST(CycleEditing, ArcHandleDragsAndStepLabels) {
  CycleArcGeometry g;
  g.centre_x = 0, g.centre_y = 0, g.radius = 40, g.theta0 = -kPi / 2, g.direction = 1;
  g.t0 = 0.1f, g.t1 = 1.4f, g.bond_length = 5, g.gap = 2.1f;
  CycleStep st;
  // Bow: within the snap distance of the plain circle (handle rests 0.35 L inside) -> 0.
  apply_arc_handle_drag(g, 2, 0, -(40 - 0.35f * 5) - 0.5f, 1, st);
  EXPECT_EQ(st.bow, 0);
  apply_arc_handle_drag(g, 2, 0, -(40 - 0.35f * 5) - 7.37f, 1, st);
  EXPECT_FLOAT_EQ(st.bow, 1.47f);
  apply_arc_handle_drag(g, 2, 0, -1000, 1, st);
  EXPECT_FLOAT_EQ(st.bow, 7.2f);  // 0.9 R / L
  // Start space: 0.1 rad past t0 at R 40 is 4 mm = 11 points; large drags clamp.
  const float a = -kPi / 2 + 0.2f;
  apply_arc_handle_drag(g, 0, 40 * std::cos(a), 40 * std::sin(a), 1, st);
  EXPECT_FLOAT_EQ(st.start_gap, 11);
  const float back = -kPi / 2 - 1.0f;
  apply_arc_handle_drag(g, 0, 40 * std::cos(back), 40 * std::sin(back), 1, st);
  EXPECT_NEAR(st.start_gap, -2.1f / 0.35277778f, 1e-4);  // not below the clearance
  apply_arc_handle_drag(g, 1, 40 * std::cos(back), 40 * std::sin(back), 1, st);
  EXPECT_FLOAT_EQ(st.end_gap, 72);

  float x, y;
  ASSERT_TRUE(step_label_point(g, false, x, y));
  EXPECT_NEAR(dist(0, 0, x, y), 43, 1e-4);
  ASSERT_TRUE(step_label_point(g, true, x, y));
  EXPECT_NEAR(dist(0, 0, x, y), 37, 1e-4);
  g.radius = 0;
  EXPECT_FALSE(step_label_point(g, false, x, y));
}

TEST(CycleEditing, ArcToBezierStaysOnTheCircle) {
  std::vector<float> p;
  arc_to_bezier(1, 2, 10, 0, -3 * kPi / 2 - 0.01f, p);
  ASSERT_EQ(p.size(), 2u + 4 * 6);  // a little over three quarter turns: four pieces
  for (size_t i = 0; i < p.size(); i += 6) EXPECT_NEAR(dist(1, 2, p[i], p[i + 1]), 10, 1e-4);
  std::vector<float> huge;
  arc_to_bezier(0, 0, 1, 0, 1e30f, huge);
  EXPECT_EQ(huge.size(), 2u + 16 * 6);  // four turns at most
  // The middle of the first piece lies on the circle to within the cubic's error.
  const float mx = (p[0] + 3 * p[2] + 3 * p[4] + p[6]) / 8, my = (p[1] + 3 * p[3] + 3 * p[5] + p[7]) / 8;
  EXPECT_NEAR(dist(1, 2, mx, my), 10, 0.01);
}

TEST(CycleLayout, TaggedBoundsCoverTheWholeMoleculesOfTheTaggedAtoms) {
  // Two molecules, a stick 0-1 and a lone atom 2; only atom 1 carries the tag.
  PlacedFragment f;
  f.id = 4;
  f.x = 10, f.y = 20, f.scale = 2;
  MoleculeGraph& g = f.graph;
  const int32_t a = g.add_atom(6), b = g.add_atom(6), c = g.add_atom(8);
  g.add_bond(a, b);
  g.atoms[size_t(a)].x = 0, g.atoms[size_t(a)].y = 0;
  g.atoms[size_t(b)].x = 3, g.atoms[size_t(b)].y = 1;
  g.atoms[size_t(c)].x = 9, g.atoms[size_t(c)].y = 9;
  g.atoms[size_t(b)].cycle_tag = 7;
  Sheet sheet;
  sheet.objects.emplace_back(f);
  const CycleItemBounds box = tagged_structure_bounds(sheet, 7, nullptr, -1, 1.0f);
  ASSERT_TRUE(box.found);
  EXPECT_FLOAT_EQ(box.x0, 10 - 0.35f);
  EXPECT_FLOAT_EQ(box.y0, 20 - 0.35f);
  EXPECT_FLOAT_EQ(box.x1, 16 + 0.35f);
  EXPECT_FLOAT_EQ(box.y1, 22 + 0.35f);
  EXPECT_FALSE(tagged_structure_bounds(sheet, 8, nullptr, -1, 1.0f).found);
}
