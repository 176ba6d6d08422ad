#include "reaction/stoich_analysis.h"

#include <gtest/gtest.h>

#include "reaction_sheet.h"

namespace quorvane::stoichtab {
namespace {

using testing::SheetBuilder;

AnalyzeCounts analyze(Sheet& sheet, int32_t& next_id, const PanelAmounts& panel = {}) {
  const std::vector<PlacedArrow> arrows = sheet_arrows(sheet);
  return analyze_stoichiometry(sheet, arrows, perceive_reactions(sheet, arrows), {}, panel, {}, next_id);
}

std::vector<const PlacedStoichTable*> tables(const Sheet& s) {
  std::vector<const PlacedStoichTable*> out;
  for (const SheetObject& o : s.objects)
    if (const auto* t = o.get_if<PlacedStoichTable>()) out.push_back(t);
  return out;
}

TEST(AnalyzeStoichiometry, PlacesThenRefreshesKeepingEnteredAmounts) {
  auto b = testing::one_step({{"CCO"}}, {{"CC=O"}});
  AnalyzeCounts c = analyze(b.sheet, b.next_id);
  EXPECT_EQ(c.placed, 1);
  EXPECT_EQ(c.refreshed, 0);
  auto t = tables(b.sheet);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_FLOAT_EQ(t[0]->x, 87);        // the reaction box's left edge
  EXPECT_FLOAT_EQ(t[0]->y, 50 + 8);    // 8 mm below its bottom
  EXPECT_FLOAT_EQ(t[0]->w, layout_table({}, *t[0]).width);
  EXPECT_EQ(t[0]->view_layout, 255);
  b.sheet.objects.back().get<PlacedStoichTable>().rows[0].sample_mg = 46;
  c = analyze(b.sheet, b.next_id);
  EXPECT_EQ(c.placed, 0);
  EXPECT_EQ(c.refreshed, 1);
  t = tables(b.sheet);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_DOUBLE_EQ(t[0]->rows[0].sample_mg, 46);
}

TEST(AnalyzeStoichiometry, TablesStayOnThePage) {
  auto low = testing::one_step({{"CCO"}}, {{"CC=O"}});
  for (SheetObject& o : low.sheet.objects)
    if (PlacedArrow* a = o.get_if<PlacedArrow>())
      a->y1 = a->y2 = a->cy = 200;
    else if (o.as_fragment())
      o.as_fragment()->y = 200;
  analyze(low.sheet, low.next_id);
  ASSERT_EQ(tables(low.sheet).size(), 1u);
  const PlacedStoichTable* t = tables(low.sheet)[0];
  EXPECT_FLOAT_EQ(t->y + t->h, 210 - 2);
  SheetBuilder right;
  right.molecule("CCO", 270, 50);
  right.arrow(281, 50, 295, 50);
  right.molecule("CC=O", 296, 50, 1);
  analyze(right.sheet, right.next_id);
  ASSERT_EQ(tables(right.sheet).size(), 1u);
  t = tables(right.sheet)[0];
  EXPECT_FLOAT_EQ(t->x, 297 - t->w - 2);
  SheetBuilder wide;
  wide.sheet.page_width = 100;
  wide.molecule("CCO", 50, 50);
  wide.arrow(61, 50, 80, 50);
  wide.molecule("CC=O", 81, 50, 1);
  analyze(wide.sheet, wide.next_id);
  ASSERT_EQ(tables(wide.sheet).size(), 1u);
  EXPECT_FLOAT_EQ(tables(wide.sheet)[0]->x, 2);  // never past x = 2
}

TEST(AnalyzeStoichiometry, WhichTableBelongsToWhichReaction) {
  // A -> B -> C: each step keeps its own table, on the first run and on the next.
  SheetBuilder scheme;
  scheme.molecule("CCO", 0, 50);
  scheme.arrow(15, 50, 40, 50);
  scheme.molecule("CC=O", 45, 50);
  scheme.arrow(60, 50, 85, 50);
  scheme.molecule("CC(=O)O", 90, 50);
  AnalyzeCounts c = analyze(scheme.sheet, scheme.next_id);
  EXPECT_EQ(c.placed, 2);
  c = analyze(scheme.sheet, scheme.next_id);
  EXPECT_EQ(c.refreshed, 2);
  auto t = tables(scheme.sheet);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0]->rows[0].formula, "C2H6O");
  EXPECT_EQ(t[1]->rows[0].formula, "C2H4O");
  EXPECT_EQ(t[1]->rows[1].formula, "C2H4O2");

  // A single table read from a file (rows without keys) is the one table of the sheet's reaction.
  auto reopened = testing::one_step({{"CCO"}}, {{"CC=O"}});
  analyze(reopened.sheet, reopened.next_id);
  auto& stored = reopened.sheet.objects.back().get<PlacedStoichTable>();
  for (StoichEntry& e : stored.rows) e.species_key = 0;
  stored.rows[0].sample_mg = 10;
  c = analyze(reopened.sheet, reopened.next_id);
  EXPECT_EQ(c.refreshed, 1);
  EXPECT_DOUBLE_EQ(tables(reopened.sheet)[0]->rows[0].sample_mg, 10);
  // Two such tables: neither is taken, a new one is placed.
  reopened.sheet.objects.push_back(reopened.sheet.objects.back());
  for (SheetObject& o : reopened.sheet.objects)
    if (auto* x = o.get_if<PlacedStoichTable>()) {
      for (StoichEntry& e : x->rows) e.species_key = 0;
    }
  c = analyze(reopened.sheet, reopened.next_id);
  EXPECT_EQ(c.placed, 1);
}

// A new reaction drawn on a sheet that holds one reaction's table gets a table of
// its own instead of taking over (and emptying) the other reaction's.
TEST(AnalyzeStoichiometry, ANewReactionNeverTakesAnotherReactionsTable) {
  SheetBuilder b;
  b.molecule("CCO", 0, 50);
  b.arrow(15, 50, 40, 50);
  b.molecule("CC=O", 45, 50);
  analyze(b.sheet, b.next_id);
  b.sheet.objects.back().get<PlacedStoichTable>().rows[0].sample_mg = 46;
  b.molecule("CCN", 0, 150);
  b.arrow(15, 150, 40, 150);
  b.molecule("CC=N", 45, 150);
  const AnalyzeCounts c = analyze(b.sheet, b.next_id);
  EXPECT_EQ(c.refreshed, 1);
  EXPECT_EQ(c.placed, 1);
  const auto t = tables(b.sheet);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0]->rows[0].formula, "C2H6O");
  EXPECT_DOUBLE_EQ(t[0]->rows[0].sample_mg, 46);
  EXPECT_EQ(t[1]->rows[0].formula, "C2H7N");
}

TEST(AnalyzeStoichiometry, PanelAmountsSeedNewRowsOnly) {
  auto b = testing::one_step({{"CCO"}}, {{"CC=O"}});
  const auto r = perceive_reactions(b.sheet, sheet_arrows(b.sheet));
  const std::vector<uint64_t> keys = reaction_species_keys(r[0]);
  PanelAmounts panel;
  panel[keys[0]] = {2, 46};
  panel[keys[1]] = {0, 30};
  analyze(b.sheet, b.next_id, panel);
  const PlacedStoichTable* t = tables(b.sheet)[0];
  EXPECT_DOUBLE_EQ(t->rows[0].equiv, 2);
  EXPECT_DOUBLE_EQ(t->rows[0].sample_mg, 46);
  EXPECT_DOUBLE_EQ(t->rows[1].received_mg, 30);
  b.sheet.objects.back().get<PlacedStoichTable>().rows[0].sample_mg = 50;
  analyze(b.sheet, b.next_id, panel);
  EXPECT_DOUBLE_EQ(tables(b.sheet)[0]->rows[0].sample_mg, 50);  // the table's own value wins
}

}  // namespace
}  // namespace quorvane::stoichtab
