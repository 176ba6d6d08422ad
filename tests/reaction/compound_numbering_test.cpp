/*
 * Checks which compounds on a sheet get a number, in which order, and where the caption goes. The
 * helper perceives reactions from the arrows, adds ready-made ones if given, and returns fragment
 * ids in number order. The cases compare plain reading order with the order of the reactions,
 * including a catalytic cycle.
 */
#include "reaction/compound_numbering.h"

#include <gtest/gtest.h>

#include "reaction_sheet.h"

namespace quorvane {
namespace {

using testing::SheetBuilder;

// The fragment ids of the numbered compounds, in number order.
std::vector<int32_t> numbered(const Sheet& sheet, bool reaction_order, bool reagents = false,
                              const std::vector<PerceivedReaction>* extra = nullptr) {
  std::vector<PerceivedReaction> reactions = perceive_reactions(sheet, sheet_arrows(sheet));
  if (extra) reactions.insert(reactions.end(), extra->begin(), extra->end());
  CompoundNumberingOptions o;
  o.reaction_order = reaction_order;
  o.number_reagents = reagents;
  std::vector<int32_t> out;
  for (const NumberedCompound& c : number_compounds(collect_sheet_species(sheet), reactions, o))
    out.push_back(c.fragment_id);
  return out;
}

TEST(CompoundNumbering, ReadingRowsAreMeasuredFromTheirFirstCentre) {
  SheetBuilder b;
  // Rows reach 8 from their first centre, here y = 50, not from the latest member: 62 is only 4
  // below 58 but 12 below 50, so N opens a new row. Within a row x decides, giving S, O, C.
  const int32_t a = b.molecule("C", 50, 50, 0), c = b.molecule("N", 10, 62, 0), d = b.molecule("O", 10, 56, 0);
  const int32_t e = b.molecule("S", 5, 58, 0);  // exactly 8 below the first centre: same row
  EXPECT_EQ(numbered(b.sheet, false), (std::vector<int32_t>{e, d, a, c}));
  // With equal centres the order in which they were added decides.
  const int32_t tie1 = b.molecule("F", 100, 100, 0), tie2 = b.molecule("Cl", 100, 100, 0);
  const auto all = numbered(b.sheet, false);
  EXPECT_EQ(std::vector<int32_t>(all.end() - 2, all.end()), (std::vector<int32_t>{tie1, tie2}));
}

TEST(CompoundNumbering, ReactionOrderFollowsTheArrows) {
  // A -> B -> C in one row, left to right.
  SheetBuilder row;
  const int32_t A = row.molecule("CCO", 100, 50);
  row.arrow(115, 50, 140, 50);
  const int32_t B = row.molecule("CC=O", 145, 50);
  row.arrow(160, 50, 185, 50);
  const int32_t C = row.molecule("CC(=O)O", 190, 50);
  EXPECT_EQ(numbered(row.sheet, true), (std::vector<int32_t>{A, B, C}));
  // B at the top, A below on the right and C below on the left of A, the arrows
  // A -> B and B -> C in that order: reaction order still numbers A, B, C.
  SheetBuilder v;
  const int32_t b = v.molecule("CC=O", 100, 20);
  const int32_t c = v.molecule("CC(=O)O", 20, 80);
  const int32_t a = v.molecule("CCO", 180, 80);
  v.arrow(180, 75, 115, 25);
  v.arrow(100, 25, 35, 75);
  EXPECT_EQ(numbered(v.sheet, true), (std::vector<int32_t>{a, b, c}));
  EXPECT_EQ(numbered(v.sheet, false), (std::vector<int32_t>{b, c, a}));
}

TEST(CompoundNumbering, ReagentsAreNumberedOnlyWhenAsked) {
  // The reactant has id 1, the product 3 and the reagent 4. When asked for, the reagent is
  // numbered between the two sides although its id is the highest.
  auto b = testing::one_step({{"CCO"}}, {{"CC=O"}}, {"O=[Cr](=O)=O"});
  EXPECT_EQ(numbered(b.sheet, true), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(numbered(b.sheet, false), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(numbered(b.sheet, true, true), (std::vector<int32_t>{1, 4, 3}));
}

TEST(CompoundNumbering, CatalyticCyclesAreOneBlockAroundTheCycle) {
  SheetBuilder b;
  const int32_t A = b.molecule("[Pd]", 50, 10, 0), B = b.molecule("C[Pd]", 90, 50, 2), C = b.molecule("CC[Pd]", 50, 90, 4);
  const int32_t R = b.molecule("CI", 10, 50, 2);
  auto tag = [&](int32_t id, uint8_t node) {
    // The high byte holds the cycle's id, 1, and the low byte the node, so the atoms of A get 257.
    // Every atom of the fragment is tagged.
    for (int32_t a : b.fragment(id).graph.atom_slots()) b.fragment(id).graph.atoms[size_t(a)].cycle_tag = uint16_t((1 << 8) | node);
  };
  tag(A, 1), tag(B, 2), tag(C, 3), tag(R, 128);  // R comes in on branch 0
  CatalyticCycle cycle;
  cycle.id = 1;
  cycle.nodes = {1, 2, 3};
  cycle.steps.resize(3);
  CycleBranch in;
  in.key = 0, in.step = 0, in.reagent = true;
  cycle.branches = {in};
  b.sheet.cycles = {cycle};
  const std::vector<PerceivedReaction> steps = catalytic_cycle_reactions(b.sheet);
  ASSERT_EQ(steps.size(), 3u);
  // The first step takes in both A and the incoming R; the last one closes the cycle by giving A
  // back.
  EXPECT_EQ(steps[0].reactants.size(), 2u);
  EXPECT_EQ(steps[2].products[0].fragment_id, A);
  // A is the first reactant and also the last product, yet it is numbered once, where it first
  // appears.
  EXPECT_EQ(numbered(b.sheet, true, false, &steps), (std::vector<int32_t>{A, R, B, C}));
}

TEST(CompoundNumbering, NumbersStartAndCaptionsSitUnderTheAtoms) {
  SheetBuilder b;
  b.molecule("CCO", 10, 50, 20);
  CompoundNumberingOptions o;
  o.start = 71;
  o.gap_mm = 4;
  const auto n = number_compounds(collect_sheet_species(b.sheet), {}, o);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].number, 71);
  // The atoms span x = 10 to 30, so the caption is centred at 20; its y is 50 plus the gap of 4.
  EXPECT_FLOAT_EQ(n[0].caption_x, 20);
  EXPECT_FLOAT_EQ(n[0].caption_y, 54);
}

}  // namespace
}  // namespace quorvane
