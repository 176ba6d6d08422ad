#include "reaction/stoich_analysis.h"

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "document/free_placement.h"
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

bool overlaps(const ObjectBounds& a, const ObjectBounds& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

ObjectBounds box_of(const PlacedStoichTable& t) { return {t.x, t.y, t.x + t.w, t.y + t.h, true}; }

// Every table lies on the page and over nothing else the sheet shows.
void expect_clear_and_on_the_page(const Sheet& s) {
  for (const PlacedStoichTable* t : tables(s)) {
    EXPECT_GE(t->x, 2);
    EXPECT_GE(t->y, 2);
    EXPECT_LE(t->x + t->w, s.page_width - 2 + 1e-3f);
    EXPECT_LE(t->y + t->h, s.page_height - 2 + 1e-3f);
    for (const ObjectBounds& b : occupied_boxes(s, -1, nullptr, {t->id}))
      EXPECT_FALSE(overlaps(box_of(*t), b)) << "table " << t->id << " at " << t->x << "," << t->y << " covers "
                                            << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1;
  }
}

TEST(AnalyzeStoichiometry, TablesStayOnThePageAndClearOfEverything) {
  // Near the bottom: the table cannot go under the reaction, so it goes the
  // nearest place that is clear, above it.
  auto low = testing::one_step({{"CCO"}}, {{"CC=O"}});
  for (SheetObject& o : low.sheet.objects)
    if (PlacedArrow* a = o.get_if<PlacedArrow>())
      a->y1 = a->y2 = a->cy = 200;
    else if (o.as_fragment())
      o.as_fragment()->y = 200;
  analyze(low.sheet, low.next_id);
  ASSERT_EQ(tables(low.sheet).size(), 1u);
  EXPECT_LT(tables(low.sheet)[0]->y + tables(low.sheet)[0]->h, 200);
  expect_clear_and_on_the_page(low.sheet);
  SheetBuilder right;
  right.molecule("CCO", 270, 50);
  right.arrow(281, 50, 295, 50);
  right.molecule("CC=O", 296, 50, 1);
  analyze(right.sheet, right.next_id);
  ASSERT_EQ(tables(right.sheet).size(), 1u);
  const PlacedStoichTable* t = tables(right.sheet)[0];
  EXPECT_FLOAT_EQ(t->x, 297 - t->w - 2);
  expect_clear_and_on_the_page(right.sheet);
  SheetBuilder wide;
  wide.sheet.page_width = 100;
  wide.molecule("CCO", 50, 50);
  wide.arrow(61, 50, 80, 50);
  wide.molecule("CC=O", 81, 50, 1);
  analyze(wide.sheet, wide.next_id);
  ASSERT_EQ(tables(wide.sheet).size(), 1u);
  EXPECT_FLOAT_EQ(tables(wide.sheet)[0]->x, 2);  // never past x = 2

  // Three reactions one under another, as close as a chemist draws them: no
  // table covers the next scheme, another table or the page's edge.
  SheetBuilder three;
  for (int k = 0; k < 3; ++k) {
    const float y = 40 + 45.0f * float(k);
    three.molecule("OCc1ccccc1", 30, y, 20);
    three.arrow(65, y, 100, y);
    three.text("MnO2, DCM", 82, y - 5);
    three.molecule("O=Cc1ccccc1", 115, y, 20);
  }
  EXPECT_EQ(analyze(three.sheet, three.next_id).placed, 3);
  EXPECT_EQ(tables(three.sheet).size(), 3u);
  expect_clear_and_on_the_page(three.sheet);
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
  // Two such tables, the second far away: the reaction's rows continue both, and
  // the nearer one is refreshed; no third table is placed.
  reopened.sheet.objects.push_back(reopened.sheet.objects.back());
  auto& far = reopened.sheet.objects.back().get<PlacedStoichTable>();
  far.id = reopened.next_id++;
  far.y += 100;
  far.rows[0].sample_mg = 99;
  c = analyze(reopened.sheet, reopened.next_id);
  EXPECT_EQ(c.placed, 0);
  EXPECT_EQ(c.refreshed, 1);
  EXPECT_DOUBLE_EQ(tables(reopened.sheet)[0]->rows[0].sample_mg, 10);
  EXPECT_DOUBLE_EQ(tables(reopened.sheet)[1]->rows[0].sample_mg, 99);
}

// The keys tie rows to atom ids, which a renumbering of the structure (after
// deleting an unrelated molecule) or a save changes: a scheme's table is still
// refreshed in place, its amounts kept, each of several like schemes its own
// (the nearest), and an edited product keeps its row's entries.
TEST(AnalyzeStoichiometry, TablesOutliveTheirKeys) {
  SheetBuilder b;
  for (int k = 0; k < 3; ++k) {
    const float y = 40 + 60.0f * float(k);
    b.molecule("OCc1ccccc1", 0, y, 20);
    b.arrow(25, y, 50, y);
    b.text("MnO2", 37, y - 5, 8);
    b.molecule("O=Cc1ccccc1", 55, y, 20);
  }
  ASSERT_EQ(analyze(b.sheet, b.next_id).placed, 3);
  std::vector<int32_t> ids;
  int k = 0;
  for (SheetObject& o : b.sheet.objects)
    if (auto* t = o.get_if<PlacedStoichTable>()) {
      ids.push_back(t->id);
      t->rows[0].sample_mg = 10 + k;      // the alcohol
      t->rows.back().received_mg = 5 + k;  // the aldehyde
      ++k;
      for (StoichEntry& e : t->rows)
        if (e.species_key != 0 && !(e.species_key >> 63)) e.species_key += 1000;  // atoms renumbered
    }
  // The second scheme's product becomes benzoic acid.
  for (SheetObject& o : b.sheet.objects)
    if (PlacedFragment* f = o.as_fragment(); f && f->y == 100 && f->x == 55) f->graph = parse_smiles("OC(=O)c1ccccc1");
  const AnalyzeCounts c = analyze(b.sheet, b.next_id);
  EXPECT_EQ(c.placed, 0);
  EXPECT_EQ(c.refreshed, 3);
  const auto t = tables(b.sheet);
  ASSERT_EQ(t.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(t[i]->id, ids[i]);
    EXPECT_DOUBLE_EQ(t[i]->rows[0].sample_mg, 10.0 + double(i)) << i;
    EXPECT_DOUBLE_EQ(t[i]->rows.back().received_mg, 5.0 + double(i)) << i;
  }
  EXPECT_EQ(t[1]->rows.back().formula, "C7H6O2");
  EXPECT_EQ(t[0]->rows.back().formula, "C7H6O");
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

// A table brought from another sheet (its keys are that sheet's atoms) belongs to
// the sheet's reaction when at least half of its rows are that reaction's
// species; one of another scheme stays as it is, and the reaction gets its own.
TEST(AnalyzeStoichiometry, ABroughtTableIsTakenWhenHalfItsRowsMatch) {
  const struct {
    const char* what;
    std::vector<testing::Side> reactants, products;
    bool taken;
  } cases[] = {
      {"one row of three", {{"CCO"}, {"CC(=O)O"}}, {{"CCOC(C)=O"}}, false},
      {"one row of two", {{"CCO"}}, {{"CC(=O)O"}}, true},
      {"two rows of four", {{"CCO"}, {"O=O"}}, {{"CC=O"}, {"O"}}, true},
      {"no row", {{"CCN"}}, {{"CC=N"}}, false},
  };
  for (const auto& c : cases) {
    auto other = testing::one_step(c.reactants, c.products);
    analyze(other.sheet, other.next_id);
    PlacedStoichTable brought = tables(other.sheet)[0][0];
    for (StoichEntry& e : brought.rows)
      if (e.species_key != 0 && !(e.species_key >> 63)) e.species_key += 1000;
    brought.rows[0].sample_mg = 77;
    brought.y += 100;
    auto b = testing::one_step({{"CCO"}}, {{"CC=O"}});
    brought.id = b.next_id++;
    const std::vector<StoichEntry> rows = brought.rows;
    b.sheet.objects.emplace_back(brought);
    const AnalyzeCounts n = analyze(b.sheet, b.next_id);
    EXPECT_EQ(n.refreshed, c.taken ? 1 : 0) << c.what;
    EXPECT_EQ(n.placed, c.taken ? 0 : 1) << c.what;
    const PlacedStoichTable* kept = tables(b.sheet)[0];
    ASSERT_EQ(kept->id, brought.id) << c.what;
    if (c.taken) {
      ASSERT_EQ(kept->rows.size(), 2u) << c.what;
      EXPECT_EQ(kept->rows[1].formula, "C2H4O") << c.what;
      EXPECT_DOUBLE_EQ(kept->rows[0].sample_mg, 77) << c.what;
    } else {
      ASSERT_EQ(kept->rows.size(), rows.size()) << c.what;
      for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(kept->rows[i].formula, rows[i].formula) << c.what;
    }
  }
}

TEST(AnalyzeStoichiometry, PanelAmountsSeedNewRowsOnly) {
  auto b = testing::one_step({{"CCO"}}, {{"CC=O"}});
  const auto r = perceive_reactions(b.sheet, sheet_arrows(b.sheet));
  PanelAmounts panel;
  panel[species_key(r[0].reactants[0])] = {2, 46};
  panel[species_key(r[0].products[0])] = {0, 30};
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
