/*
 * Draws small sheets with the shared builder, turns them into export records and checks names,
 * species, data fields and comments, then checks the cache that reads reagent labels. The first
 * three tests follow one path: builder, sheet, build_reaction_export, then the filled result or a
 * failure message. The last uses ReagentReadoutCache alone and depends on the order in which
 * labels are asked for.
 */
#include "reaction/reaction_export.h"

#include <gtest/gtest.h>

#include "reaction_sheet.h"

namespace quorvane {
namespace {

TEST(ReactionExport, RecordsWithReagentsAndConditions) {
  // The literal is split before the C because a hex escape swallows every hex digit after it, and
  // C is one.
  auto b = testing::one_step({{"CCO"}}, {{"CC=O"}}, {}, {"NaH, THF"}, {"0 \xC2\xB0" "C, 2 h"});
  ReactionExport e;
  std::string message = "untouched";
  ASSERT_TRUE(build_reaction_export(&b.sheet, {}, e, message));
  EXPECT_EQ(message, "untouched");
  ASSERT_EQ(e.reactions.size(), 1u);
  const ExportedReaction& r = e.reactions[0];
  EXPECT_EQ(r.name, "Reaction 1");
  ASSERT_EQ(r.reactants.size(), 1u);
  ASSERT_EQ(r.products.size(), 1u);
  EXPECT_TRUE(r.agents.empty());
  EXPECT_EQ(r.reactants[0].smiles, "CCO");
  ASSERT_EQ(r.data_fields.size(), 2u);
  EXPECT_EQ(r.data_fields[0].key, "Quorvane.Reagents");
  EXPECT_EQ(r.data_fields[0].value, "NaH, THF");
  EXPECT_EQ(r.data_fields[1].key, "Quorvane.Conditions");
  EXPECT_EQ(r.comment, "NaH, THF / 0 \xC2\xB0" "C, 2 h");

  auto two = testing::one_step({{"CCO"}}, {{"CC=O"}}, {"O", "N"}, {"NaH", "THF"});
  ASSERT_TRUE(build_reaction_export(&two.sheet, {}, e, message));  // the first result goes
  ASSERT_EQ(e.reactions.size(), 1u);
  // CCO, CC=O and the two molecules above the arrow, O and N, make four.
  EXPECT_EQ(e.molecules.size(), 4u);
  EXPECT_EQ(e.reactions[0].data_fields.size(), 1u);
  // THF sits at y = 39, higher on the page than NaH at 44, so ordering by height would reverse the
  // two.
  EXPECT_EQ(e.reactions[0].comment, "NaH; THF");  // in sheet order
  ASSERT_EQ(e.reactions[0].agents.size(), 2u);

  auto below = testing::one_step({{"CCO"}}, {{"CC=O"}}, {}, {}, {"reflux"});
  ASSERT_TRUE(build_reaction_export(&below.sheet, {}, e, message));
  EXPECT_EQ(e.reactions[0].comment, "reflux");
  EXPECT_EQ(e.reactions[0].data_fields[0].key, "Quorvane.Conditions");
}

TEST(ReactionExport, FailuresAndNumbering) {
  ReactionExport e;
  std::string message;
  EXPECT_FALSE(build_reaction_export(nullptr, {}, e, message));
  EXPECT_EQ(message, "no sheet");
  // A molecule without an arrow is the second way to fail, with its own message; the result must
  // hold no leftovers.
  testing::SheetBuilder none;
  none.molecule("CCO", 0, 0);
  EXPECT_FALSE(build_reaction_export(&none.sheet, {}, e, message));
  EXPECT_EQ(message, "no reaction found (draw molecules around a straight reaction arrow)");
  EXPECT_TRUE(e.reactions.empty() && e.molecules.empty());

  // Two steps give two records, numbered in perceived order.
  testing::SheetBuilder b;
  b.molecule("CCO", 0, 50);
  b.arrow(15, 50, 40, 50);
  b.molecule("CC=O", 45, 50);
  b.molecule("CCN", 0, 150);
  b.arrow(15, 150, 40, 150);
  b.molecule("CC=N", 45, 150);
  ASSERT_TRUE(build_reaction_export(&b.sheet, {}, e, message));
  ASSERT_EQ(e.reactions.size(), 2u);
  EXPECT_EQ(e.reactions[1].name, "Reaction 2");
  EXPECT_EQ(e.reactions[1].reactants[0].smiles, "CCN");
}

TEST(ReactionExport, ReactionCentreMarksTravelWithTheMolecule) {
  auto b = testing::one_step({{"CCO"}}, {{"CC=O"}});
  // The builder hands out ids from 1 in drawing order: reactant 1, arrow 2, product 3.
  MoleculeGraph& g = b.fragment(3).graph;
  const int32_t bond = g.bond_slots().count > 0 ? 0 : -1;
  ASSERT_EQ(bond, 0);
  g.reaction_centers[bond] = RXN_CENTER_ORDER;
  ReactionExport e;
  std::string message;
  ASSERT_TRUE(build_reaction_export(&b.sheet, {}, e, message));
  const MoleculeGraph& out = *e.reactions[0].products[0].molecule;
  int marked = 0;
  // Counting by flag avoids assuming that the exported molecule keeps bond id 0.
  for (const auto& [id, flags] : out.reaction_centers) marked += flags == RXN_CENTER_ORDER;
  EXPECT_EQ(marked, 1);
}

TEST(ReagentReadout, FormulasWeightsAndTheCache) {
  ReagentReadoutCache cache;
  const auto& items = cache.of("NaH (1.2 equiv), THF, 0 \xC2\xB0" "C, wizardry");
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items[0].recognised);
  EXPECT_EQ(items[0].formula, "HNa");
  EXPECT_NEAR(items[0].mw, 24.00, 0.01);
  EXPECT_EQ(items[1].name, "tetrahydrofuran");
  EXPECT_NEAR(items[1].mw, 72.11, 0.01);
  EXPECT_TRUE(items[2].is_condition);
  EXPECT_FALSE(items[3].recognised);
  // Equal addresses show that a repeated label returns the stored list. The loop below pushes this
  // entry out, so items is not read after it.
  EXPECT_EQ(&cache.of("NaH (1.2 equiv), THF, 0 \xC2\xB0" "C, wizardry"), &items);
  // The cache is bounded: the label kept longest goes first.
  for (size_t i = 0; i < ReagentReadoutCache::kLimit; ++i) cache.of("THF " + std::to_string(i));
  // One label plus kLimit new ones is one too many, so exactly one had to go.
  EXPECT_EQ(cache.size(), ReagentReadoutCache::kLimit);
  EXPECT_EQ(cache.of("THF 0").size(), 1u);
  EXPECT_EQ(cache.of("NaH (1.2 equiv), THF, 0 \xC2\xB0" "C, wizardry").size(), 4u);  // read again
  EXPECT_EQ(cache.size(), ReagentReadoutCache::kLimit);
}

}  // namespace
}  // namespace quorvane
