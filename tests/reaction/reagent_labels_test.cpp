/*
 * Checks how text written at a reaction arrow is cut into pieces and how each piece becomes a
 * condition or a substance with SMILES, name, amount and solvent flag. Labels go through
 * parse_reagent_list, single pieces through parse_reagent_item, and split_amount and
 * is_condition_text are also tried directly. Structures are mostly compared by formula, so that a
 * different but equivalent SMILES still passes. The last two tests walk reagent_table itself, and
 * the final one compares its formulas with RDKit's.
 */
#include "reaction/reagent_labels.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "chem/smiles_reader.h"
#include "core/formula.h"
#include "support/oracle.h"

namespace quorvane {
namespace {

// Hill order puts C and H first when carbon is present and is otherwise alphabetical, which is why
// the tables below expect CHNaO3 but AlH4Li.
std::string formula_of(const std::string& smiles) { return ElementCounts::from_graph(parse_smiles(smiles)).hill_formula(); }

// A formula text as element counts, whatever the order of its elements.
std::map<std::string, int> composition(const std::string& formula) {
  // Works for plain formulas without brackets: C2H6O gives C 2, H 6, O 1. A character that is
  // neither letter nor digit, such as a charge sign, would become a key of its own and show up as
  // a difference.
  std::map<std::string, int> out;
  for (size_t i = 0; i < formula.size();) {
    // Starting one past i takes the capital unchecked and guarantees progress on any input.
    size_t j = i + 1;
    while (j < formula.size() && std::islower(static_cast<unsigned char>(formula[j]))) ++j;
    const std::string symbol = formula.substr(i, j - i);
    int n = 0;
    while (j < formula.size() && std::isdigit(static_cast<unsigned char>(formula[j]))) n = n * 10 + (formula[j++] - '0');
    // A missing count means one, and adding rather than assigning merges an element that appears
    // twice.
    out[symbol] += n ? n : 1;
    i = j;
  }
  return out;
}

TEST(ReagentLabels, TheLabelExamplesGiveTheirPieces) {
  const auto items = parse_reagent_list("NaH (1.2 equiv), THF, 0 \xC2\xB0" "C; then MeI");
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "NaH");
  EXPECT_DOUBLE_EQ(items[0].amount, 1.2);
  EXPECT_EQ(items[0].smiles, "[Na+].[H-]");
  EXPECT_EQ(items[1].text, "THF");
  EXPECT_EQ(items[1].name, "tetrahydrofuran");
  EXPECT_EQ(items[1].smiles, "C1CCOC1");
  EXPECT_TRUE(items[2].is_condition);
  // A leading "then" is a condition word before the substance, which is read.
  EXPECT_EQ(items[3].text, "MeI");
  EXPECT_FALSE(items[3].is_condition);
  EXPECT_EQ(formula_of(items[3].smiles), "CH3I");
  struct Then {
    const char* piece;
    const char* text;
    const char* formula;  // "" for a condition
    double amount;
  };
  // What follows "then" is read like any other piece, so it may carry an amount or turn out to be
  // a condition. The word is accepted with a capital and with two spaces after it, and alone it is
  // a condition.
  for (const Then& c : {Then{"then Et3N", "Et3N", "C6H15N", 0}, Then{"then H2O", "H2O", "H2O", 0},
                        Then{"Then  TBAF", "TBAF", "C16H36FN", 0}, Then{"then 1.5 equiv MeI", "MeI", "CH3I", 1.5},
                        Then{"then 0 \xC2\xB0" "C", "", "", 0}, Then{"then rt", "", "", 0}, Then{"then", "", "", 0}}) {
    const ReagentItem item = parse_reagent_item(c.piece);
    EXPECT_EQ(item.is_condition, !*c.formula) << c.piece;
    // Conditions have no text or amount to compare in this table.
    if (!*c.formula) continue;
    EXPECT_EQ(item.text, c.text) << c.piece;
    EXPECT_EQ(formula_of(item.smiles), c.formula) << c.piece;
    EXPECT_DOUBLE_EQ(item.amount, c.amount) << c.piece;
  }
  // A name that only starts with the letters stays whole.
  EXPECT_EQ(parse_reagent_item("thenyl chloride").text, "thenyl chloride");

  // A comma between digits is a locant's, not the end of a piece.
  const auto locants = parse_reagent_list("1,4-dioxane,2,6-lutidine, 0 \xC2\xB0" "C");
  ASSERT_EQ(locants.size(), 3u);
  EXPECT_EQ(locants[0].name, "1,4-dioxane");
  EXPECT_EQ(locants[1].name, "2,6-lutidine");
  EXPECT_TRUE(locants[2].is_condition);
}

// What chemists write above arrows, read as the stoichiometry table needs it:
// solvents (alone or mixed) with no equivalents, everything else a substance
// with a formula.
TEST(ReagentLabels, SolventsAndTheReagentsWrittenAboveArrows) {
  struct Case {
    const char* label;
    const char* formulas;  // of the substance pieces, in order, "|" between
    const char* solvents;  // "s" or "-" per substance piece
  };
  // Ratios such as 4:1 leave no trace in the pieces. A slash splits "dioxane/H2O" because both
  // sides are solvents, while "Pd/C" stays one piece and yields palladium alone. EDC.HCl keeps its
  // hydrogen chloride in the formula.
  const Case cases[] = {
      {"THF", "C4H8O", "s"},
      {"DMF", "C3H7NO", "s"},
      {"dioxane/H2O", "C4H8O2|H2O", "ss"},
      {"1,4-dioxane/H2O (4:1)", "C4H8O2|H2O", "ss"},
      {"THF/MeOH/H2O 3:1:1", "C4H8O|CH4O|H2O", "sss"},
      {"Pd/C, H2, EtOH", "Pd|H2|C2H6O", "--s"},
      {"HATU, DIPEA, DMF", "C10H15F6N6OP|C8H19N|C3H7NO", "--s"},
      {"EDC.HCl, HOBt, Et3N, DCM", "C8H18ClN3|C6H5N3O|C6H15N|CH2Cl2", "---s"},
      {"PhB(OH)2, Pd(PPh3)4, K2CO3", "C6H7BO2|C72H60P4Pd|CK2O3", "---"},
      {"MeB(OH)2, BnB(OH)2", "CH5BO2|C7H9BO2", "--"},
      {"Cs2CO3, K3PO4, NaHCO3, KOtBu", "CCs2O3|K3O4P|CHNaO3|C4H9KO", "----"},
      {"DMP, NaHCO3", "C13H13IO8|CHNaO3", "--"},
      {"PCC, Et2O", "C5H6ClCrNO3|C4H10O", "-s"},
      {"(COCl)2, DMSO; then Et3N", "C2Cl2O2|C2H6OS|C6H15N", "-s-"},
      {"Pd2(dba)3, XPhos, toluene", "C51H42O3Pd2|C33H49P|C7H8", "--s"},
      {"B2pin2, KOAc, Pd(dppf)Cl2", "C12H24B2O4|C2H3KO2|C34H28Cl2FeP2Pd", "---"},
      {"TPAP, NMO", "C12H28NO4Ru|C5H11NO2", "--"},
  };
  for (const Case& c : cases) {
    std::string formulas, solvents;
    for (const ReagentItem& item : parse_reagent_list(c.label)) {
      if (item.is_condition) continue;
      if (!formulas.empty()) formulas += '|';
      // An unread piece puts its own text into the joined string, so a failure names it.
      formulas += item.smiles.empty() ? "(not recognised: " + item.text + ")" : formula_of(item.smiles);
      solvents += item.is_solvent ? 's' : '-';
    }
    EXPECT_EQ(formulas, c.formulas) << c.label;
    EXPECT_EQ(solvents, c.solvents) << c.label;
  }
  // A slash between a solvent and anything else is no mixture.
  EXPECT_EQ(parse_reagent_list("THF/Pd").size(), 1u);
  EXPECT_FALSE(parse_reagent_list("THF/Pd")[0].is_solvent);
}

TEST(ReagentLabels, ConditionsAndAmounts) {
  // N2 and Ar count as an atmosphere, whereas H2 in the "Pd/C, H2, EtOH" label above is a
  // substance. "o2 atm" shows that case is ignored there, and the last entry uses the Unicode
  // minus sign instead of a hyphen.
  for (const char* c : {"rt", "2 h", "-78 \xC2\xB0" "C", "0 \xC2\xB0" "C", "80\xC2\xB0" "C", "16h", "30 min", "1 atm",
                        "5 bar", "300 W", "50%", "N2", "Ar", "cat.", "reflux", "o2 atm", "\xE2\x88\x92" "10 C"})
    EXPECT_TRUE(is_condition_text(c)) << c;
  for (const char* c : {"12", "THF", "", "2 hours", "-"}) EXPECT_FALSE(is_condition_text(c)) << c;
  const auto rt = parse_reagent_list("rt, 2 h");
  ASSERT_EQ(rt.size(), 2u);
  EXPECT_TRUE(rt[0].is_condition && rt[1].is_condition);

  struct Case {
    const char* piece;
    const char* rest;
    double amount;
  };
  // The amount is in equivalents, so 10 mol% becomes 0.1. A bare 5% in front of Pd/C is removed
  // but gives 0, as it is no equivalent. An amount of -1 means that the call left the variable
  // alone, as with "(cat.)", which is cut off without setting a number.
  const Case cases[] = {
      {"1.2 equiv DIPEA", "DIPEA", 1.2},  {"10 mol% Pd(OAc)2", "Pd(OAc)2", 0.1}, {"5% Pd/C", "Pd/C", 0},
      {"NaH (1.2 eq.)", "NaH", 1.2},      {"CuI (cat.)", "CuI", -1},             {"1.5 equiv", "1.5 equiv", -1},
      {"Pd(OAc)2 (5 mol%)", "Pd(OAc)2 (5 mol%)", -1}, {"(1.5 equiv)", "", 1.5}, {"2eq DBU", "2eq DBU", -1},
      {"X (inf equiv)", "X (inf equiv)", -1},
  };
  for (const Case& c : cases) {
    // Seeded with a value that no label gives, so "not set" can be told from a real 0.
    double amount = -1;
    // This call fills amount, so it has to come before the check on it.
    EXPECT_EQ(split_amount(c.piece, amount), c.rest) << c.piece;
    EXPECT_DOUBLE_EQ(amount, c.amount) << c.piece;
  }
  const ReagentItem only_amount = parse_reagent_item("(1.5 equiv)");
  // With the amount taken out nothing is left to name a substance, so the piece is a condition
  // that still carries its 1.5.
  EXPECT_TRUE(only_amount.is_condition);
  EXPECT_DOUBLE_EQ(only_amount.amount, 1.5);
  const ReagentItem no_space = parse_reagent_item("1.5 equiv");
  EXPECT_FALSE(no_space.is_condition);
  EXPECT_TRUE(no_space.smiles.empty());
  EXPECT_DOUBLE_EQ(no_space.amount, 0);
  const ReagentItem pd = parse_reagent_item("Pd(OAc)2 (5 mol%)");
  EXPECT_TRUE(pd.smiles.empty());
  EXPECT_DOUBLE_EQ(pd.amount, 0);
}

TEST(ReagentLabels, SaltsOrganometallicsAndGroupNames) {
  struct Case {
    const char* text;
    const char* formula;  // empty: not recognised
  };
  // Ionic formulas need charges that cancel: Na2SO4 is 2 x +1 against -2. NaCl3 (+1 against -3)
  // and Na5Cl (+5 against -1) do not, so no structure is expected.
  const Case cases[] = {
      {"Na2SO4", "Na2O4S"}, {"K2CO3", "CK2O3"},   {"CuSO4", "CuO4S"},  {"FeCl2", "Cl2Fe"}, {"FeCl3", "Cl3Fe"},
      {"NaCl3", ""},        {"Na5Cl", ""},        {"KOtBu", "C4H9KO"}, {"NaOMe", "CH3NaO"}, {"NaOAc", "C2H3NaO2"},
      {"AgOTf", "CAgF3O3S"}, {"n-BuLi", "C4H9Li"}, {"PhMgBr", "C6H5BrMg"}, {"Li", ""},     {"Et3N", "C6H15N"},
      {"BnBr", "C7H7Br"},   {"TMSCl", "C3H9ClSi"}, {"Ac2O", "C4H6O3"}, {"Boc2O", "C10H18O5"}, {"PPh3", "C18H15P"},
      {"Bu3SnH", "C12H28Sn"}, {"NH4Cl", "ClH4N"}, {"NaN3", "N3Na"}, {"LiAlH4", "AlH4Li"}, {"MgSO4", "MgO4S"},
  };
  for (const Case& c : cases) {
    const ReagentItem item = parse_reagent_item(c.text);
    EXPECT_FALSE(item.is_condition) << c.text;
    if (*c.formula == 0) {
      EXPECT_TRUE(item.smiles.empty()) << c.text << " -> " << item.smiles;
      continue;
    }
    ASSERT_FALSE(item.smiles.empty()) << c.text;
    EXPECT_EQ(formula_of(item.smiles), c.formula) << c.text << " -> " << item.smiles;
  }
  // Exact strings here, unlike the formula checks above, pin how ions are written: the cation
  // first, repeated as often as its count.
  EXPECT_EQ(parse_reagent_item("K2CO3").smiles, "[K+].[K+].[O-]C([O-])=O");
  EXPECT_EQ(parse_reagent_item("CuSO4").smiles, "[Cu+2].[O-]S(=O)(=O)[O-]");
  // Built from ions, three bromides for one Fe+3, while the chloride below has a covalent SMILES
  // of its own.
  EXPECT_EQ(parse_reagent_item("FeBr3").smiles, "[Fe+3].[Br-].[Br-].[Br-]");
  EXPECT_EQ(parse_reagent_item("FeCl3").smiles, "Cl[Fe](Cl)Cl");  // the table comes first
  // The formula would be the same with the charge on another atom, so the oxygen is looked up.
  // There is only one in tert-butoxide, and without any the value stays 0 and the check fails.
  const MoleculeGraph tbu = parse_smiles(parse_reagent_item("KOtBu").smiles);
  int oxide = 0;
  for (int32_t a : tbu.atom_slots())
    if (tbu.atoms[size_t(a)].elem == 8) oxide = tbu.atoms[size_t(a)].charge;
  EXPECT_EQ(oxide, -1);
  EXPECT_EQ(parse_reagent_item("TEA").name, "triethylamine");
  // Recognised, as the cases above show, but nameless. Table rows always have a name, so this
  // structure comes from the group abbreviations and not from a row.
  EXPECT_TRUE(parse_reagent_item("Et3N").name.empty());
  EXPECT_TRUE(parse_reagent_item("thf").smiles.empty());  // case-sensitive
  EXPECT_TRUE(parse_reagent_item("H\xE2\x82\x82O").smiles.empty());  // a subscript digit
}

TEST(ReagentLabels, TableRowsAreComplete) {
  std::set<std::string> keys;
  for (const ReagentRow& row : reagent_table) {
    // Asserted, not just expected, because the pointers are turned into strings further down.
    ASSERT_NE(row.key, nullptr);
    ASSERT_NE(row.smiles, nullptr) << row.key;
    EXPECT_NE(std::string(row.name), "") << row.key;
    keys.insert(row.key);
  }
  // A set drops repeats, so equal sizes mean that no key occurs twice.
  EXPECT_EQ(keys.size(), reagent_table.size());
  EXPECT_EQ(std::string(reagent_table.front().key), "DMF");
  // Fixes a position inside the table, so inserting or removing a row before it fails here.
  EXPECT_EQ(std::string(reagent_table[135].key), "brine");
  // Every key, as a piece of its own and after "then", reaches its row (none is
  // taken for a condition, an amount or a salt first).
  for (const ReagentRow& row : reagent_table)
    for (const std::string piece : {std::string(row.key), "then " + std::string(row.key)}) {
      const ReagentItem item = parse_reagent_item(piece);
      EXPECT_EQ(item.smiles, row.smiles) << piece;
      EXPECT_EQ(item.name, row.name) << piece;
    }
  const auto coupling = parse_reagent_list("Pd(PPh3)4 (5 mol%), K2CO3, dioxane/H2O; then HCl");
  // The slash mixture counts as two: the palladium complex, K2CO3, dioxane, H2O and HCl, which
  // puts HCl at index 4.
  ASSERT_EQ(coupling.size(), 5u);
  EXPECT_EQ(coupling[1].smiles, "[K+].[K+].[O-]C([O-])=O");
  EXPECT_EQ(coupling[4].name, "hydrochloric acid");
  EXPECT_EQ(parse_reagent_list("Pd(PPh3)4, K2CO3")[0].name, "tetrakis(triphenylphosphine)palladium");
}

// Every row's formula as this program counts it equals RDKit's of the same SMILES.
TEST(ReagentLabels, EveryTableRowMatchesRdkitFormula) {
  // Comes before anything else because the expected values are computed by RDKit in a Python
  // process.
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "python3-rdkit");
  std::ostringstream smiles;
  for (const ReagentRow& row : reagent_table) smiles << row.smiles << "\n";
  // One SMILES per line in table order, handed over through the environment; the final 1 replaces
  // a value that is already set.
  setenv("QV_REAGENT_SMILES", smiles.str().c_str(), 1);
  // An unreadable SMILES still prints a line. Without it, later formulas would be paired with the
  // wrong rows.
  const test::CommandResult r = test::run_python(
      "import os\n"
      "from rdkit import Chem\n"
      "from rdkit.Chem.rdMolDescriptors import CalcMolFormula\n"
      "for s in os.environ['QV_REAGENT_SMILES'].splitlines():\n"
      "    m = Chem.MolFromSmiles(s)\n"
      "    print(CalcMolFormula(m) if m else 'UNREADABLE')\n");
  ASSERT_EQ(r.status, 0);
  std::istringstream lines(r.output);
  std::string expected;
  for (const ReagentRow& row : reagent_table) {
    // Takes one output line per row and stops at the first one missing, since nothing after it
    // could be matched.
    ASSERT_TRUE(std::getline(lines, expected)) << row.key;
    const ReagentItem item = parse_reagent_item(row.key);
    EXPECT_EQ(item.smiles, row.smiles) << row.key;  // every key reaches its own row
    // Compared as element counts, so the two programs may order the elements differently.
    EXPECT_EQ(composition(formula_of(row.smiles)), composition(expected)) << row.key << " " << row.smiles;
  }
}

}  // namespace
}  // namespace quorvane
