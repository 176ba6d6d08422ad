/*
 * Builds sheets with exactly known boxes and checks which molecules, texts and plus signs each
 * arrow claims as reactants, products or things above and below. Data runs from SheetBuilder
 * through sheet_arrows into perceive_reactions, and results are compared by the ids the builder
 * returned. Two tests go lower, to collect_sheet_species and classify_arrow_side. Many positions
 * lie just inside or outside a limit, so moving a shape by a millimetre can change what a case
 * proves.
 */
#include "reaction/reaction_perception.h"

#include <gtest/gtest.h>

#include "reaction_sheet.h"

namespace quorvane {
namespace {

using testing::SheetBuilder;

std::vector<PerceivedReaction> perceive(const Sheet& s) { return perceive_reactions(s, sheet_arrows(s)); }

// A -> B drawn left to right: A ends 5 mm before the tail at 20, B starts 5 mm past the head at 50.
SheetBuilder simple_step(uint8_t kind = ARROW_SIMPLE) {
  // Other tests rely on this drawing order: the arrow is objects[1] and the product has id 3.
  SheetBuilder b;
  b.molecule("CCO", 5, 50);
  b.arrow(20, 50, 50, 50, kind);
  b.molecule("CC=O", 55, 50);
  return b;
}

TEST(ReactionPerception, OnlyStraightReactionArrowsMakeSteps) {
  for (uint8_t kind : {ARROW_SIMPLE, ARROW_DASHED, ARROW_NOGO, ARROW_RETROSYNTHETIC, ARROW_EQUILIBRIUM})
    EXPECT_EQ(perceive(simple_step(kind).sheet).size(), 1u) << int(kind);
  for (uint8_t kind : {ARROW_RESONANCE, ARROW_FISHHOOK, ARROW_MECH2E, ARROW_MECH1E, ARROW_BLOCK, ARROW_BLOCK_HOLLOW})
    EXPECT_TRUE(perceive(simple_step(kind).sheet).empty()) << int(kind);
  struct Shape {
    const char* what;
    void (*change)(PlacedArrow&);
  };
  // Each change spoils one property of a level 30 mm arrow. The short arrow moves its control
  // point to the new middle as well, so that it stays straight and only its length can rule it
  // out.
  const Shape shapes[] = {
      {"bent 0.15 mm", [](PlacedArrow& a) { a.cy += 0.15f; }},
      {"four spline points", [](PlacedArrow& a) { a.spline = {20, 50, 30, 50, 40, 50, 50, 50}; }},
      {"nodes", [](PlacedArrow& a) { a.nodes = {35, 50}; }},
      {"4.9 mm long", [](PlacedArrow& a) { a.x2 = a.x1 + 4.9f, a.cx = a.x1 + 2.45f; }},
  };
  for (const Shape& s : shapes) {
    SheetBuilder b = simple_step();
    s.change(b.sheet.objects[1].get<PlacedArrow>());
    EXPECT_TRUE(perceive(b.sheet).empty()) << s.what;
  }
  SheetBuilder three = simple_step();
  // The three points lie on the shaft, as the four rejected ones above do, so the number of points
  // makes the difference.
  three.sheet.objects[1].get<PlacedArrow>().spline = {20, 50, 35, 50, 50, 50};
  EXPECT_EQ(perceive(three.sheet).size(), 1u) << "three spline points";
}

TEST(ReactionPerception, SidesAboveBelowAndTheirLimits) {
  SheetBuilder b;
  const int32_t a = b.molecule("CCO", 5, 50);
  b.arrow(20, 50, 50, 50);
  const int32_t p = b.molecule("CC=O", 55, 50);
  const int32_t above = b.molecule("O", 30, 40);
  const int32_t below = b.molecule("N", 30, 60);
  // At y = 24 it is 26 mm from the shaft. The reach is 25 because 0.6 x 30 gives only 18.
  const int32_t far_above = b.molecule("S", 30, 50 - 26);  // reach max(0.6 x 30, 25) = 25
  const int32_t near_line = b.molecule("CCCC", 0, 50, 10);  // centre 7 mm off the line, box within 6
  // The atoms end up 5 and 9 mm off the line, which puts the centre at 7 while the near edge stays
  // inside the 6 mm band. Nearness is therefore judged by the box edge. Its centre along the arrow
  // is x = 5 against 10 for CCO, so it sorts first although it was drawn last.
  for (int32_t atom : {0, 1}) b.fragment(near_line).graph.atoms[size_t(atom)].y = 5;
  for (int32_t atom : {2, 3}) b.fragment(near_line).graph.atoms[size_t(atom)].y = 9;
  const auto r = perceive(b.sheet);
  ASSERT_EQ(r.size(), 1u);
  ASSERT_EQ(r[0].reactants.size(), 2u);
  EXPECT_EQ(r[0].reactants[0].fragment_id, near_line);  // sorted by along centre
  EXPECT_EQ(r[0].reactants[1].fragment_id, a);
  ASSERT_EQ(r[0].products.size(), 1u);
  EXPECT_EQ(r[0].products[0].fragment_id, p);
  ASSERT_EQ(r[0].above.size(), 1u);
  EXPECT_EQ(r[0].above[0].fragment_id, above);
  ASSERT_EQ(r[0].below.size(), 1u);
  EXPECT_EQ(r[0].below[0].fragment_id, below);
  for (const auto* list : {&r[0].reactants, &r[0].products, &r[0].above, &r[0].below})
    for (const ReactionSpecies& s : *list) EXPECT_NE(s.fragment_id, far_above);

  // Molecules beside the shaft do not make a step when both ends are bare.
  SheetBuilder only_beside;
  only_beside.molecule("O", 30, 40);
  only_beside.arrow(20, 50, 50, 50);
  only_beside.molecule("N", 30, 60);
  EXPECT_TRUE(perceive(only_beside.sheet).empty());

  // Drawn right to left, "above" (the left of the direction of travel) is below on the page.
  SheetBuilder back;
  back.molecule("CC=O", 55, 50);
  back.arrow(50, 50, 20, 50);
  back.molecule("CCO", 5, 50);
  const int32_t under = back.molecule("N", 30, 60);
  const auto rb = perceive(back.sheet);
  ASSERT_EQ(rb.size(), 1u);
  ASSERT_EQ(rb[0].above.size(), 1u);
  EXPECT_EQ(rb[0].above[0].fragment_id, under);
  // The tail is at x = 50 here, so the reactant is the molecule whose box starts at 55.
  EXPECT_EQ(rb[0].reactants[0].box[0], 55);
}

TEST(ReactionPerception, AMultiStepSchemeSplitsAtEachArrow) {
  SheetBuilder b;
  const int32_t A = b.molecule("CCO", 0, 50);
  b.arrow(15, 50, 40, 50);
  // B spans 45 to 55, between the first head at 40 and the second tail at 60, so it is a product
  // of one step and a reactant of the next. C also lies past the first head, and A before the
  // second tail, yet neither may leak into the other step.
  const int32_t B = b.molecule("CC=O", 45, 50);
  b.arrow(60, 50, 85, 50);
  const int32_t C = b.molecule("CC(=O)O", 90, 50);
  const auto r = perceive(b.sheet);
  ASSERT_EQ(r.size(), 2u);
  ASSERT_EQ(r[0].reactants.size(), 1u);
  ASSERT_EQ(r[0].products.size(), 1u);
  EXPECT_EQ(r[0].reactants[0].fragment_id, A);
  EXPECT_EQ(r[0].products[0].fragment_id, B);
  ASSERT_EQ(r[1].reactants.size(), 1u);
  ASSERT_EQ(r[1].products.size(), 1u);
  EXPECT_EQ(r[1].reactants[0].fragment_id, B);
  EXPECT_EQ(r[1].products[0].fragment_id, C);
}

TEST(ReactionPerception, CoefficientTextsPlusSignsAndConditions) {
  SheetBuilder b;
  const int32_t h2 = b.molecule("[H][H]", 0, 50, 4);
  const int32_t plus = b.text("+", 8, 50);
  b.molecule("O=O", 12, 50, 4);
  b.arrow(20, 50, 45, 50);
  b.molecule("O", 55, 50, 0);
  b.text("2", -5, 50);    // 5 mm before the near edge of H2
  b.text("2", 50, 50);    // 5 mm before water
  const int32_t above = b.text("Pt", 32, 45);
  const int32_t below = b.text("rt", 32, 55);
  // A drawn plus graphic counts like the text "+", even on the product side and 1 mm off the line.
  const int32_t cross = b.plus(70, 51);
  // Accepting "0", "12a" or "1000" would show as a changed coefficient on O2, which must stay 1.
  for (const char* no : {"1", "0", "12a", "1000"}) b.text(no, 9.5f, 50);  // before O2 but no coefficient
  // H2 starts at x = 0 and keeps the 2 written closer to it.
  b.text("3", -25, 50);  // 25 mm before the nearest species
  const auto r = perceive(b.sheet);
  ASSERT_EQ(r.size(), 1u);
  ASSERT_EQ(r[0].reactants.size(), 2u);
  EXPECT_EQ(r[0].reactants[0].fragment_id, h2);
  EXPECT_EQ(r[0].reactants[0].coefficient, 2);
  EXPECT_EQ(r[0].reactants[1].coefficient, 1);
  ASSERT_EQ(r[0].products.size(), 1u);
  EXPECT_EQ(r[0].products[0].coefficient, 2);
  EXPECT_EQ(r[0].plus_ids, (std::vector<int32_t>{plus, cross}));
  EXPECT_EQ(r[0].texts_above, std::vector<int32_t>{above});
  EXPECT_EQ(r[0].texts_below, std::vector<int32_t>{below});
}

TEST(ReactionPerception, GroupedIonsAreOneSpeciesWithinOneStructure) {
  SheetBuilder one;
  // Both ions carry group 3, which joins them without a bond; the methane is the second species.
  one.molecule("[Na+].[Cl-]", 0, 50, 5, 3);
  one.molecule("C", 20, 80);
  auto species = collect_sheet_species(one.sheet);
  ASSERT_EQ(species.size(), 2u);
  EXPECT_EQ(species[0].atoms.size(), 2u);
  // The same group number in two separate structures does not join them.
  SheetBuilder two;
  two.molecule("[Na+]", 0, 50, 0, 3);
  two.molecule("[Cl-]", 5, 50, 0, 3);
  EXPECT_EQ(collect_sheet_species(two.sheet).size(), 2u);
  // Group 0 means ungrouped, so unbonded ions count separately.
  SheetBuilder ungrouped;
  ungrouped.molecule("[Na+].[Cl-]", 0, 50, 5);
  EXPECT_EQ(collect_sheet_species(ungrouped.sheet).size(), 2u);
}

TEST(ReactionPerception, TheEditedStructureIsReadFromTheEditor) {
  SheetBuilder b = simple_step();
  // A copy is edited, so the sheet still holds three atoms and a result of four can only come from
  // the working graph.
  MoleculeGraph working = b.fragment(3).graph;
  const int32_t extra = working.add_atom(8, 0, 0, 0, -1, 0, false, 30, 0, NAN);
  // The bond makes the new oxygen part of the product; unbonded and ungrouped, it would be a
  // species of its own.
  working.add_bond(0, extra);
  const auto r = perceive_reactions(b.sheet, sheet_arrows(b.sheet), EditedStructure{&working, 3});
  ASSERT_EQ(r.size(), 1u);
  ASSERT_EQ(r[0].products.size(), 1u);
  EXPECT_EQ(r[0].products[0].atoms.size(), 4u);  // the working graph's atoms
  // The fragment sits at x = 55 with scale 1 and the new atom at 30, so the right edge is 85; the
  // sheet's own copy ends at 65.
  EXPECT_FLOAT_EQ(r[0].products[0].box[2], 55 + 30);
}

TEST(ReactionPerception, TailsGatherReactants) {
  SheetBuilder b;
  const int32_t up = b.molecule("CO", 0, 30);
  const int32_t down = b.molecule("CN", 0, 70);
  const int32_t arrow = b.arrow(30, 50, 60, 50);
  // Tails are x, y pairs: (20, 30) and (20, 70). Both molecules lie 20 mm off the shaft's line,
  // far outside the 6 mm band, so only the tails can bring them in.
  b.sheet.object_by_id(arrow)->get<PlacedArrow>().tails = {20, 30, 20, 70};
  b.molecule("CNC", 65, 50);
  const auto r = perceive(b.sheet);
  ASSERT_EQ(r.size(), 1u);
  ASSERT_EQ(r[0].reactants.size(), 2u);
  EXPECT_EQ(r[0].reactants[0].fragment_id, up);
  EXPECT_EQ(r[0].reactants[1].fragment_id, down);
}

TEST(ReactionPerception, SideClassificationBoundaries) {
  // Tail at the origin, pointing along +x, 30 long; negative y is above.
  const ArrowFrame f{0, 0, 1, 0, 30};
  struct Case {
    std::array<float, 4> box;
    ArrowSide side;
  };
  // Boxes are min x, min y, max x, max y. The last two differ by 2 mm: centres 26 and 24 off the
  // shaft fall on either side of the 25 mm reach. The box starting at 6.5 misses the end band by
  // half a millimetre.
  const Case cases[] = {
      {{-10, -1, -5, 1}, ArrowSide::before_tail},
      {{35, -1, 40, 1}, ArrowSide::past_head},
      {{10, -6, 20, -3}, ArrowSide::above},
      {{10, 3, 20, 6}, ArrowSide::below},
      {{10, -1, 20, 1}, ArrowSide::none},    // on the shaft
      {{-10, 6.5f, -5, 9}, ArrowSide::none},  // outside the 6 mm band
      {{10, -30, 20, -22}, ArrowSide::none},  // centre 26 mm off, beyond max(0.6 L, 25)
      {{10, -28, 20, -20}, ArrowSide::above},
  };
  for (const Case& c : cases) EXPECT_EQ(classify_arrow_side(f, box_in_arrow_frame(f, c.box)), c.side);
}

}  // namespace
}  // namespace quorvane
