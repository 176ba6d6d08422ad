// Drawn reactions read back as chemistry: sides, balance, mapping, reaction
// centres and compound numbers, case by case.
#include <gtest/gtest.h>

#include <set>

#include "chem/aromaticity.h"
#include "core/elements.h"
#include "reaction/atom_mapping.h"
#include "reaction/compound_numbering.h"
#include "reaction/reaction_balance.h"
#include "reaction/stoich_model.h"
#include "reaction/stoich_painter.h"
#include "reaction_sheet.h"

namespace quorvane {
namespace {

using testing::Side;

struct Case {
  const char* name;
  std::vector<Side> reactants, products;
  std::vector<std::string> above_molecules, above_texts;
  const char* balance;                  // "" when balanced
  // The bonds the mapper's pairs show made, broken or changed in order. Atoms whose
  // surroundings change too much to be told apart stay unmapped (small symmetric
  // molecules wholly) unless their element has one such atom on each side, and a
  // bond with an unmapped end is never judged.
  std::multiset<std::string> centres;
  int unmapped;  // heavy atoms left unmapped on both sides
};

// The reactions's atom references as the Map Reaction command builds them.
void refs_of(const Sheet& sheet, const std::vector<ReactionSpecies>& side, std::vector<ReactionAtomRef>& out) {
  for (const ReactionSpecies& s : side) {
    const PlacedFragment* f = sheet.object_by_id(s.fragment_id)->as_fragment();
    for (int32_t a : s.atoms) out.push_back({&f->graph, s.fragment_id, a});
  }
}

std::multiset<std::string> names(const std::vector<BondChange>& changes) {
  std::multiset<std::string> out;
  for (const BondChange& c : changes) {
    const BondRecord& b = c.graph->bonds[size_t(c.bond)];
    std::string e1 = element_symbol(c.graph->atoms[size_t(b.atom1)].elem);
    std::string e2 = element_symbol(c.graph->atoms[size_t(b.atom2)].elem);
    if (e2 < e1) std::swap(e1, e2);
    const char* kind = c.flags == RXN_CENTER_MADE ? "made " : c.flags == RXN_CENTER_BROKEN ? "broken " : "order ";
    out.insert(kind + e1 + "-" + e2);
  }
  return out;
}

std::string show(const std::multiset<std::string>& s) {
  std::string out;
  for (const std::string& x : s) out += "\"" + x + "\", ";
  return out;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"esterification", {{"CC(=O)O"}, {"OCC"}}, {{"CCOC(C)=O"}, {"O"}}, {}, {"H2SO4 (cat.)"}, "", {"broken C-O", "made C-O"}, 0},
      {"SN2 with cyanide", {{"CCBr"}, {"[C-]#N"}}, {{"CCC#N"}, {"[Br-]"}}, {}, {"DMSO"}, "", {"broken Br-C", "made C-C"}, 0},
      {"Diels-Alder", {{"C=CC=C"}, {"C=C"}}, {{"C1=CCCCC1"}}, {}, {}, "", {}, 12},
      {"Grignard addition", {{"C[Mg]Br"}, {"CC=O"}}, {{"CC(C)O[Mg]Br"}}, {}, {"THF"}, "", {"made Mg-O", "order C-O", "order C-O"}, 4},
      {"amide coupling", {{"COc1ccc(CC(=O)O)cc1"}, {"NCc1ccccc1"}}, {{"COc1ccc(CC(=O)NCc2ccccc2)cc1"}, {"O"}}, {},
       {"HATU, DIPEA", "DMF"}, "", {"broken C-O", "made C-N"}, 0},
      {"hydrogenation", {{"C=CCc1ccccc1"}, {"[H][H]"}}, {{"CCCc1ccccc1"}}, {}, {"Pd/C"}, "", {"order C-C", "order C-C"}, 0},
      {"2 H2 + O2", {{"[H][H]", 2}, {"O=O"}}, {{"O", 2}}, {}, {}, "", {}, 3},
      {"combustion", {{"C"}, {"O=O", 2}}, {{"O=C=O"}, {"O", 2}}, {}, {}, "", {}, 5},
      {"dehydration", {{"CCO"}}, {{"C=C"}}, {}, {"H3PO4"}, "reactants +H2O", {}, 5},
      {"elimination", {{"CC(C)(C)Br"}}, {{"C=C(C)C"}}, {}, {"KOtBu"}, "reactants +HBr", {}, 9},
      {"oxidation", {{"CC(O)c1ccccc1"}}, {{"CC(=O)c1ccccc1"}}, {}, {"MnO2"}, "reactants +H2", {"order C-O", "order C-O"}, 0},
      {"neutralisation", {{"CC(=O)O"}, {"[OH-]"}}, {{"CC(=O)[O-]"}, {"O"}}, {}, {}, "", {}, 0},
      {"Friedel-Crafts", {{"c1ccccc1"}, {"CC(=O)Cl"}}, {{"CC(=O)c1ccccc1"}, {"Cl"}}, {}, {"AlCl3"}, "", {"broken C-Cl"}, 12},
      {"aldol", {{"CC=O", 2}}, {{"CC(O)CC=O"}}, {}, {"NaOH"}, "", {}, 3},
      {"Boc protection", {{"NCCc1ccccc1"}, {"CC(C)(C)OC(=O)OC(=O)OC(C)(C)C"}},
       {{"CC(C)(C)OC(=O)NCCc1ccccc1"}, {"CC(C)(C)O"}, {"O=C=O"}}, {}, {"Et3N"}, "", {}, 30},
      {"ammonium", {{"[NH4+]"}}, {{"N"}}, {}, {}, "reactants +H, charge +1", {}, 0},
      {"ketone reduction", {{"CC(=O)c1ccc(Cl)cc1"}}, {{"CC(O)c1ccc(Cl)cc1"}}, {}, {"NaBH4, MeOH"}, "products +H2", {"order C-O", "order C-O"}, 0},
      {"Suzuki coupling", {{"Brc1ccc(C)cc1"}, {"OB(O)c1ccccc1"}}, {{"Cc1ccc(cc1)-c1ccccc1"}, {"OB(O)Br"}}, {},
       {"Pd(PPh3)4, K2CO3"}, "", {"broken B-C", "broken Br-C", "made B-Br", "made C-C"}, 0},
      {"nitration", {{"c1ccccc1"}, {"O[N+](=O)[O-]"}}, {{"[O-][N+](=O)c1ccccc1"}, {"O"}}, {}, {"H2SO4"}, "", {"broken N-O"}, 12},
      {"SN1 hydrolysis", {{"CC(C)(C)Cl"}, {"O"}}, {{"CC(C)(C)O"}, {"Cl"}}, {}, {}, "", {"broken C-Cl", "made C-O"}, 0},
      {"reagent molecule above", {{"CCCCO"}}, {{"CCCC=O"}}, {"O=[Cr](=O)=O"}, {}, "reactants +H2", {"order C-O", "order C-O"}, 0},
  };
  return all;
}

TEST(DrawnReactions, SidesBalanceMappingAndCentres) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto b = testing::one_step(c.reactants, c.products, c.above_molecules, c.above_texts);
    const auto reactions = perceive_reactions(b.sheet, sheet_arrows(b.sheet));
    ASSERT_EQ(reactions.size(), 1u);
    const PerceivedReaction& r = reactions[0];
    EXPECT_EQ(r.reactants.size(), c.reactants.size());
    EXPECT_EQ(r.products.size(), c.products.size());
    EXPECT_EQ(r.above.size(), c.above_molecules.size());
    EXPECT_EQ(r.texts_above.size(), c.above_texts.size());
    for (size_t i = 0; i < c.reactants.size(); ++i) EXPECT_EQ(r.reactants[i].coefficient, c.reactants[i].coefficient);
    for (size_t i = 0; i < c.products.size(); ++i) EXPECT_EQ(r.products[i].coefficient, c.products[i].coefficient);
    const BalanceResult balance = reaction_balance(b.sheet, r);
    EXPECT_EQ(balance.balanced, std::string(c.balance).empty());
    EXPECT_EQ(balance.text, c.balance);

    std::vector<ReactionAtomRef> left, right;
    refs_of(b.sheet, r.reactants, left);
    refs_of(b.sheet, r.products, right);
    const AtomMappingResult m = map_reaction_atoms(left, right, {});
    for (const auto& [i, j] : m.pairs)
      EXPECT_EQ(left[size_t(i)].graph->atoms[size_t(left[size_t(i)].atom)].elem,
                right[size_t(j)].graph->atoms[size_t(right[size_t(j)].atom)].elem);
    const auto centres = names(reaction_bond_changes(left, right, m.pairs));
    EXPECT_EQ(centres, c.centres) << show(centres);
    EXPECT_EQ(m.unmapped_reactant_atoms + m.unmapped_product_atoms, c.unmapped);
  }
}

TEST(DrawnReactions, ReagentTextsBecomeTableRows) {
  const Case& c = cases()[4];  // amide coupling with "HATU, DIPEA" and "DMF" above
  const auto b = testing::one_step(c.reactants, c.products, {}, c.above_texts);
  const auto r = perceive_reactions(b.sheet, sheet_arrows(b.sheet));
  ASSERT_EQ(r.size(), 1u);
  const auto rows = stoichtab::collect_species(b.sheet, r[0]);
  std::vector<std::string> labels;
  for (const auto& e : rows) labels.push_back(std::to_string(e.role) + ":" + (e.label.empty() ? e.formula : e.label));
  EXPECT_EQ(labels,
            (std::vector<std::string>{"0:C9H10O3", "0:C7H9N", "1:HATU", "1:DIPEA", "1:DMF", "2:C16H17NO2", "2:H2O"}));
  // The coupling agent and the base count in equivalents; the solvent does not,
  // and is never the limiting component.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[2].limiting, stoichtab::LimitingMode::Auto);
  EXPECT_DOUBLE_EQ(rows[2].equiv, 1);
  EXPECT_EQ(rows[4].limiting, stoichtab::LimitingMode::Solvent);
  EXPECT_EQ(rows[4].equiv, 0);
  auto entered = rows;
  for (auto& e : entered) e.sample_mg = e.role == 1 ? 1 : 500;  // a little of each reagent, much of the rest
  const auto amounts = stoichtab::compute_amounts(entered, 0);
  EXPECT_FALSE(amounts[4].is_limiting);
  EXPECT_FALSE(amounts[4].has_plan);
  EXPECT_FALSE(amounts[4].has_actual_equiv);
  EXPECT_TRUE(amounts[2].is_limiting || amounts[3].is_limiting);
  EXPECT_EQ(stoichtab::reactant_cell_text(entered[4], amounts[4], 4).text, "-");
}

// A two-step scheme over two rows, the second arrow running down to the left: both
// orders number the starting material, the intermediate, then the product; a
// compound no arrow claims comes after them in reaction order.
TEST(DrawnReactions, ATwoStepSchemeInBothNumberOrders) {
  testing::SheetBuilder b;
  const int32_t A = b.molecule("CCc1ccccc1", 10, 40);
  b.arrow(25, 40, 50, 40);
  const int32_t B = b.molecule("CC(Br)c1ccccc1", 55, 40);
  b.text("NBS, AIBN", 37, 35, 8);
  b.arrow(60, 45, 30, 85);  // down to the left
  const int32_t C = b.molecule("CC(O)c1ccccc1", 10, 90);
  b.text("H2O", 40, 62, 8);
  const int32_t D = b.molecule("CCOCC", 5, 20);  // above everything, on no arrow
  const auto reactions = perceive_reactions(b.sheet, sheet_arrows(b.sheet));
  ASSERT_EQ(reactions.size(), 2u);
  EXPECT_EQ(reaction_balance(b.sheet, reactions[0]).text, "reactants +H, products +Br");
  const auto species = collect_sheet_species(b.sheet);
  auto order = [&](bool reaction_order) {
    CompoundNumberingOptions o;
    o.reaction_order = reaction_order;
    std::vector<int32_t> ids;
    for (const auto& n : number_compounds(species, reactions, o)) ids.push_back(n.fragment_id);
    return ids;
  };
  EXPECT_EQ(order(true), (std::vector<int32_t>{A, B, C, D}));
  EXPECT_EQ(order(false), (std::vector<int32_t>{D, A, B, C}));
}

}  // namespace
}  // namespace quorvane
