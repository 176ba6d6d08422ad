/*
 * Checks the amounts arithmetic of a stoichiometry table on rows small enough to work out by hand.
 * The first tests build rows, fill in what a user would enter and pass the whole list to
 * compute_amounts, whose results share their row's index. Rows depend on each other, since the
 * limiting row and the solvent set the scale for the rest. Later tests collect rows from a drawn
 * reaction, carry entered amounts over to them, and map table columns to the fields they edit.
 */
#include "reaction/stoich_model.h"

#include <gtest/gtest.h>

#include "reaction_sheet.h"

namespace quorvane::stoichtab {
namespace {

// Role 0 is a starting material, 1 a reagent and 2 a product.
StoichEntry row(uint8_t role, double mw, double equiv = 1) {
  StoichEntry e;
  e.role = role;
  e.formula = "X" + std::to_string(int(mw));
  e.average_mass = mw;
  e.equiv = equiv;
  return e;
}

TEST(StoichAmounts, TheWorkedExampleAgainstHandCalculation) {
  // 500 mg of a starting material of MW 100 (1 equiv), 1.5 equiv of a reagent of MW 80
  // at 50 % content, and a product of MW 200 received as 800 mg at 95 % purity.
  std::vector<StoichEntry> rows = {row(0, 100), row(1, 80, 1.5), row(2, 200)};
  rows[0].sample_mg = 500;
  rows[1].content_pct = 50;
  rows[2].received_mg = 800;
  rows[2].purity_pct = 95;
  const auto r = compute_amounts(rows, 0);
  EXPECT_TRUE(r[0].has_amount);
  EXPECT_DOUBLE_EQ(r[0].mmol, 5);
  EXPECT_TRUE(r[0].is_limiting);
  EXPECT_DOUBLE_EQ(r[0].actual_equiv, 1);
  // With no sample entered, the reagent has a plan but no amount: 5 mmol limiting x 1.5 equiv =
  // 7.5 mmol, and 7.5 x 80 = 600 mg.
  EXPECT_FALSE(r[1].has_amount);
  EXPECT_DOUBLE_EQ(r[1].planned_mmol, 7.5);
  EXPECT_DOUBLE_EQ(r[1].planned_mg, 600);
  EXPECT_DOUBLE_EQ(r[1].weigh_mg, 1200);  // 600 mg at 50 %
  // Purity comes off before the yield: 800 mg x 0.95 = 760 mg, 760 / 200 = 3.8 mmol, which is 76 %
  // of the planned 5.
  EXPECT_DOUBLE_EQ(r[2].mass_mg, 760);
  EXPECT_DOUBLE_EQ(r[2].mmol, 3.8);
  EXPECT_DOUBLE_EQ(r[2].planned_mmol, 5);
  EXPECT_DOUBLE_EQ(r[2].planned_mg, 1000);
  EXPECT_DOUBLE_EQ(r[2].yield_pct, 76);
  EXPECT_FALSE(r[0].has_molarity);  // no solvent set
}

TEST(StoichAmounts, LimitingChoice) {
  // The choice compares mmol per equivalent, here 2.0 / 1 and 3.0 / 1.5, and a tie goes to the
  // earlier row.
  std::vector<StoichEntry> tie = {row(0, 100), row(0, 50, 1.5)};
  tie[0].sample_mg = 200;  // 2.0 mmol at 1 equiv
  tie[1].sample_mg = 150;  // 3.0 mmol at 1.5 equiv
  auto r = compute_amounts(tie, 0);
  EXPECT_TRUE(r[0].is_limiting);
  EXPECT_FALSE(r[1].is_limiting);

  tie[1].limiting = LimitingMode::Forced;
  r = compute_amounts(tie, 0);
  EXPECT_TRUE(r[1].is_limiting);
  EXPECT_DOUBLE_EQ(r[0].actual_equiv, 1.0);  // 2.0 mmol against 2.0 per equivalent

  // Unequal amounts at equal equivalents: the smaller amount limits, in either order.
  for (const bool small_first : {true, false}) {
    std::vector<StoichEntry> rows = {row(0, 100), row(0, 100)};
    rows[small_first ? 0 : 1].sample_mg = 100;  // 1 mmol
    rows[small_first ? 1 : 0].sample_mg = 300;  // 3 mmol
    r = compute_amounts(rows, 0);
    const size_t small = small_first ? 0 : 1, large = 1 - small;
    EXPECT_TRUE(r[small].is_limiting) << small_first;
    EXPECT_FALSE(r[large].is_limiting) << small_first;
    EXPECT_DOUBLE_EQ(r[large].actual_equiv, 3.0);
  }

  // A forced row without an amount gives the others no scale, so the automatic choice applies
  // instead.
  std::vector<StoichEntry> forced_empty = {row(0, 100), row(0, 100)};
  forced_empty[0].limiting = LimitingMode::Forced;  // no amount: not limiting
  forced_empty[1].sample_mg = 100;
  r = compute_amounts(forced_empty, 0);
  EXPECT_FALSE(r[0].is_limiting);
  EXPECT_TRUE(r[1].is_limiting);

  // The excluded row (1 mmol) and the solvent row (0.5 mmol) both hold less than the first row's 5
  // mmol, so either would limit if its mode were ignored.
  std::vector<StoichEntry> skipped = {row(0, 100), row(1, 100), row(1, 100), row(0, 0)};
  skipped[0].sample_mg = 500;
  skipped[1].sample_mg = 100, skipped[1].limiting = LimitingMode::Excluded;
  skipped[2].sample_mg = 50, skipped[2].limiting = LimitingMode::Solvent, skipped[2].volume_ml = 10;
  skipped[3].sample_mg = 1;  // no mass: never an amount
  r = compute_amounts(skipped, 0);
  EXPECT_TRUE(r[0].is_limiting);
  EXPECT_FALSE(r[2].has_actual_equiv);
  EXPECT_FALSE(r[2].has_molarity);
  EXPECT_TRUE(r[1].has_molarity);
  EXPECT_DOUBLE_EQ(r[1].rxn_molarity, 1.0 / 10);  // 1 mmol in 10 mL
  EXPECT_FALSE(r[3].has_amount || r[3].has_plan || r[3].is_limiting);
}

TEST(StoichAmounts, VolumesConcentrationsAndConversion) {
  std::vector<StoichEntry> rows = {row(0, 100), row(1, 50), row(1, 60), row(2, 100), row(2, 100)};
  rows[0].volume_ml = 2, rows[0].conc_m = 0.5, rows[0].sample_mg = 999;  // volume x concentration wins
  rows[1].conc_m = 2;                                                     // stock solution: add volume
  rows[2].density_g_ml = 0.8;                                             // neat liquid: volume by density
  // Conversion scales the planned mass but not the yield: 1 mmol plans 100 mg at 100 % and 50 mg
  // at 50 %, while 50 mg received is a 50 % yield in both rows.
  rows[3].conversion_pct = 100, rows[3].received_mg = 50;
  rows[4].conversion_pct = 50, rows[4].received_mg = 50;
  const auto r = compute_amounts(rows, 0);
  EXPECT_DOUBLE_EQ(r[0].mmol, 1);
  EXPECT_DOUBLE_EQ(r[0].mass_mg, 100);
  EXPECT_DOUBLE_EQ(r[1].add_ml, 0.5);
  EXPECT_DOUBLE_EQ(r[2].add_ml, 60.0 / 1000 / 0.8);
  EXPECT_DOUBLE_EQ(r[4].planned_mg, r[3].planned_mg / 2);
  EXPECT_DOUBLE_EQ(r[4].yield_pct, r[3].yield_pct);
  EXPECT_DOUBLE_EQ(r[3].yield_pct, 50);

  std::vector<StoichEntry> flask = {row(0, 100), row(1, 18)};
  flask[0].volume_ml = 2, flask[0].conc_m = 1;
  // The volume stays 0 until a row is marked as solvent, although 2 mL of solution is entered.
  // After that the solution counts too, 2 + 10 = 12 mL, and the second argument adds its 3 mL to
  // give 15.
  EXPECT_EQ(reaction_volume(flask, 0), 0);  // no solvent set
  flask[1].limiting = LimitingMode::Solvent, flask[1].volume_ml = 10;
  EXPECT_DOUBLE_EQ(reaction_volume(flask, 0), 12);
  EXPECT_DOUBLE_EQ(reaction_volume(flask, 3), 15);
  EXPECT_DOUBLE_EQ(compute_amounts(flask, 0)[0].rxn_molarity, 2.0 / 12);
}

TEST(StoichRows, CollectedFromAReactionAndCarriedOver) {
  // The literal is split before the C because a hex escape takes in every hex digit that follows,
  // so the C would become part of it.
  auto b = testing::one_step({{"CCO"}}, {{"CC=O"}}, {"O"}, {"NaH (1.2 equiv), THF, 0 \xC2\xB0" "C"});
  const auto reactions = perceive_reactions(b.sheet, sheet_arrows(b.sheet));
  ASSERT_EQ(reactions.size(), 1u);
  std::vector<StoichEntry> rows = collect_species(b.sheet, reactions[0]);
  // Rows come as reactant, drawn agent, label species, product; the temperature yields no row.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].role, 0);
  EXPECT_EQ(rows[0].formula, "C2H6O");
  EXPECT_EQ(rows[0].species_key, (uint64_t(1) << 32) | uint64_t(reactions[0].reactants[0].atoms[0]));
  EXPECT_EQ(rows[1].formula, "H2O");
  EXPECT_EQ(rows[2].label, "NaH");
  EXPECT_EQ(rows[2].formula, "HNa");
  EXPECT_DOUBLE_EQ(rows[2].equiv, 1.2);
  // Label keys have the top bit set, which keeps them apart from the atom-based keys of drawn
  // species such as rows[0].
  EXPECT_EQ(rows[2].species_key, label_species_key("NaH"));
  EXPECT_NE(rows[2].species_key & 0x8000000000000000ull, 0u);
  EXPECT_EQ(rows[3].label, "THF");
  EXPECT_EQ(rows[4].role, 2);

  std::vector<StoichEntry> old = rows;
  old[0].sample_mg = 46;
  old[2].limiting = LimitingMode::Forced;
  old[4].received_mg = 30;
  // Zero keys rule out a match by key, so the amounts have to find their rows by role and formula.
  for (StoichEntry& e : old) e.species_key = 0;  // read back from a file
  old[2].species_key = 0;
  std::vector<StoichEntry> fresh = rows;
  fresh[3].species_key = label_species_key("THF (dry)");  // an edited label text
  old[3].volume_ml = 5;
  carry_over_amounts(fresh, old);
  EXPECT_DOUBLE_EQ(fresh[0].sample_mg, 46);
  EXPECT_EQ(fresh[2].limiting, LimitingMode::Forced);
  EXPECT_DOUBLE_EQ(fresh[3].volume_ml, 5);  // matched by role and formula
  EXPECT_DOUBLE_EQ(fresh[4].received_mg, 30);
  EXPECT_EQ(fresh[0].species_key, rows[0].species_key);  // the new row's identity stays
}

TEST(StoichCells, EditableValuesAndDefaults) {
  StoichEntry e;
  struct Case {
    int column;
    bool product;
    // Points into e, so comparing addresses catches a column tied to the wrong field even when
    // both hold the same value; null marks a column without an editable number.
    double* expected;
    double fallback;
  };
  const Case cases[] = {
      {4, false, &e.equiv, 1},          {5, false, &e.sample_mg, 0},    {6, false, &e.content_pct, 100},
      {7, false, &e.conc_m, 0},         {8, false, &e.density_g_ml, 0}, {9, false, &e.volume_ml, 0},
      {3, true, &e.equiv, 1},           {4, true, &e.conversion_pct, 100}, {7, true, &e.received_mg, 0},
      {8, true, &e.purity_pct, 100},    {10, false, nullptr, 0},        {3, false, nullptr, 0},
      {9, true, nullptr, 0},            {0, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    double d = -1;
    EXPECT_EQ(cell_value(e, c.column, c.product, d), c.expected) << c.column << c.product;
    if (c.expected) {
      EXPECT_EQ(d, c.fallback);
    }
    // Reactant column 3 has no number to edit but is still interactive.
    EXPECT_EQ(cell_is_interactive(c.column, c.product), c.expected != nullptr || (!c.product && c.column == 3));
  }
  LimitingMode m = LimitingMode::Auto;
  const LimitingMode cycle[] = {LimitingMode::Forced, LimitingMode::Excluded, LimitingMode::Solvent, LimitingMode::Auto};
  for (LimitingMode next : cycle) EXPECT_EQ(m = next_limiting_mode(m), next);
}

}  // namespace
}  // namespace quorvane::stoichtab
