/*
 * Tests the comparison of a reaction's two sides by element and by charge, and the formula and
 * masses listed for each species. Sheets are built with one_step, their reaction is perceived from
 * the arrow, and only then is it balanced. The resulting text names the side with atoms left over.
 */
#include "reaction/reaction_balance.h"

#include <gtest/gtest.h>

#include "reaction_sheet.h"

namespace quorvane {
namespace {

using testing::one_step;
using testing::Side;

BalanceResult balance_of(const testing::SheetBuilder& b) {
  const auto r = perceive_reactions(b.sheet, sheet_arrows(b.sheet));
  EXPECT_EQ(r.size(), 1u);
  // A failed EXPECT does not stop the test, so the empty case must be caught before r[0] is read.
  return r.empty() ? BalanceResult{} : reaction_balance(b.sheet, r[0]);
}

TEST(ReactionBalance, ExcessTextsNameWhatEachSideHasLeft) {
  struct Case {
    std::vector<Side> reactants, products;
    bool balanced;
    const char* text;
  };
  // A Side is a SMILES and an optional count. Charge is reactants minus products, so Fe +2 to +3
  // gives -1. Hydrogens count too: NH4+ to NH3 leaves one H and charge +1.
  const Case cases[] = {
      {{{"[H][H]", 2}, {"O=O"}}, {{"O", 2}}, true, ""},
      {{{"[H][H]"}, {"O=O"}}, {{"O"}}, false, "reactants +O"},
      {{{"CCO"}}, {{"C=C"}}, false, "reactants +H2O"},
      {{{"CCCl"}}, {{"C=C"}}, false, "reactants +HCl"},
      {{{"CCC"}}, {{"CCC"}, {"C"}}, false, "products +CH4"},
      {{{"[NH4+]"}}, {{"N"}}, false, "reactants +H, charge +1"},
      {{{"[O-2]"}}, {{"O"}}, false, "products +H2, charge -2"},
      {{{"[Fe+2]"}}, {{"[Fe+3]"}}, false, "charge -1"},  // elements balance, the charge does not
      {{{"CC(=O)O"}, {"OCC"}}, {{"CCOC(C)=O"}, {"O"}}, true, ""},
      {{{"CCO"}}, {}, false, ""},
  };
  for (const Case& c : cases) {
    const BalanceResult r = balance_of(one_step(c.reactants, c.products));
    EXPECT_EQ(r.balanced, c.balanced) << c.text;
    EXPECT_EQ(r.text, c.text);
  }
}

TEST(ReactionBalance, ReagentsAreListedButNotCounted) {
  const auto b = one_step({{"CC=C"}, {"[H][H]"}}, {{"CCC"}}, {"[Pd]"});
  const BalanceResult r = balance_of(b);
  EXPECT_TRUE(r.balanced);
  // Entries run reactants, reagents, products, so the palladium is third, with role 1.
  ASSERT_EQ(r.entries.size(), 4u);
  EXPECT_EQ(r.entries[2].role, 1);
  EXPECT_EQ(r.entries[2].formula, "Pd");
  EXPECT_EQ(r.entries[3].role, 2);
  EXPECT_EQ(r.entries[3].formula, "C3H8");
  EXPECT_NEAR(r.entries[3].average_mass, 44.097, 0.01);
  EXPECT_NEAR(r.entries[3].exact_mass, 44.0626, 0.001);
}

TEST(ReactionBalance, EntriesWeighTheirSpecies) {
  struct Case {
    const char* smiles;
    const char* formula;
    double average, exact;
  };
  // Pyridine's average mass is 5 * 12.011 + 5 * 1.008 + 14.007 = 79.102; the exact mass uses the
  // lightest isotopes instead.
  const Case cases[] = {
      {"c1ccncc1", "C5H5N", 79.102, 79.04220},
      {"NC(N)=O", "CH4N2O", 60.056, 60.03236},
  };
  for (const Case& c : cases) {
    // The product only completes the reaction; the sides need not balance, as just the first entry
    // is read.
    const BalanceResult r = balance_of(one_step({{c.smiles}}, {{"C"}}));
    ASSERT_FALSE(r.entries.empty()) << c.smiles;
    EXPECT_EQ(r.entries[0].formula, c.formula);
    EXPECT_NEAR(r.entries[0].average_mass, c.average, 0.0005) << c.smiles;
    EXPECT_NEAR(r.entries[0].exact_mass, c.exact, 0.00005) << c.smiles;
  }
}

TEST(ReactionBalance, ChargesAndVanishedSpecies) {
  auto b = one_step({{"[NH4+]"}}, {{"N"}});
  const auto r = perceive_reactions(b.sheet, sheet_arrows(b.sheet));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(reaction_balance(b.sheet, r[0]).entries[0].charge, 1);
  b.sheet.objects.erase(b.sheet.objects.begin());  // the reactant's structure goes
  // The reaction still holds the id of the erased structure. Species are looked up in the sheet
  // again, and one that is not found gets no entry.
  const BalanceResult gone = reaction_balance(b.sheet, r[0]);
  ASSERT_EQ(gone.entries.size(), 1u);
  EXPECT_EQ(gone.entries[0].role, 2);
  EXPECT_FALSE(gone.balanced);
  EXPECT_EQ(gone.text, "");
}

TEST(ReactionBalance, ExcessFormulaOrder) {
  // The index is the atomic number. The sign argument picks the positive or the negative counts,
  // and the latter are written without their minus.
  ElementTallies t{};
  t[17] = 1, t[1] = 1, t[35] = -2, t[6] = -1, t[5] = 3;  // Cl, H, Br, C, B
  // Carbon leads, then hydrogen, then the rest by symbol; H comes before B even without carbon.
  EXPECT_EQ(excess_formula(t, +1), "HB3Cl");
  EXPECT_EQ(excess_formula(t, -1), "CBr2");
}

}  // namespace
}  // namespace quorvane
