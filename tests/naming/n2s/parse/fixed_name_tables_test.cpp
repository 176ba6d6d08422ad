/*
 * Pins the SMILES that fixed names give through lookup_fixed_name, and the row counts of three
 * tables. A second lookup, lookup_special_name, is tried with several spellings of one adduct and
 * with the key they are reduced to. The platinum SMILES are then parsed back into formulas, first
 * by this library and then by RDKit.
 */
#include "naming/n2s/parse/fixed_name_tables.h"

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "core/formula.h"
#include "support/oracle.h"

namespace quorvane::naming {
namespace {

TEST(FixedNameTables, MatchByTheirOwnRules) {
  struct Case {
    const char* name;
    const char* smiles;  // empty: no table answers
  };
  // Capitals count for some names and not for others: "CARBOPLATIN" and "Cisplatin" are answered,
  // "Carbon dioxide" and "Ozone" are not.
  const Case cases[] = {
      {"lithium dimethylcuprate", "[Li+].[Cu-](C)C"},
      {"lithium dibutylcuprate", "[Li+].[Cu-](CCCC)CCCC"},
      {"lithium di-n-butylcuprate", ""},
      {"carbon dioxide", "O=C=O"},
      {"Carbon dioxide", ""},
      {"Ozone", ""},
      {"ozone", "O=[O+][O-]"},
      {"CARBOPLATIN", "[NH3][Pt]1([NH3])OC(=O)C2(CCC2)C(=O)O1"},
      {"Cisplatin", "[NH3][Pt]([NH3])(Cl)Cl"},
      {"tempo", "CC1(C)CCCC(C)(C)N1[O]"},
      {"Ethylenedioxythiophene", "C1COc2cscc2O1"},
      {"Tempo", "CC1(C)CCCC(C)(C)N1[O]"},
      {"ethanol", ""},
      {"telluric acid", "O[Te](O)(O)(O)(O)O"},
      {"orthotelluric acid", "O[Te](O)(O)(O)(O)O"},
  };
  for (const Case& c : cases) EXPECT_EQ(lookup_fixed_name(c.name), c.smiles) << c.name;
  EXPECT_EQ(cuprate_table().size(), 14u);
  EXPECT_EQ(small_molecule_table().size(), 28u);
  EXPECT_EQ(named_compound_table().size(), 31u);
}

TEST(FixedNameTables, SpecialNamesUseLetterAndDigitKeys) {
  std::string smiles;
  for (const char* name : {"Boron trifluoride etherate", "BF3-etherate", "BF3.OEt2",
                           "boron trifluoride THF complex"}) {
    EXPECT_TRUE(lookup_special_name(name, smiles)) << name;
  }
  // The two-byte middle dot, space, brackets and colon drop out and letters go to lower case, but
  // the ratio's digits stay: "bf3oet2" plus "11".
  EXPECT_EQ(special_name_key("BF3\xC2\xB7OEt2 (1:1)"), "bf3oet211");
  EXPECT_FALSE(lookup_special_name("boron trifluoride", smiles));
}

// The platinum rows must give the compounds' formulas (the ammine and amine
// nitrogens carry three and two hydrogens).
TEST(FixedNameTables, PlatinumRowsHaveTheRightFormulas) {
  struct Row {
    const char* name;
    const char* formula;
  };
  for (const Row& row : {Row{"cisplatin", "Cl2H6N2Pt"}, Row{"carboplatin", "C6H12N2O4Pt"},
                         Row{"oxaliplatin", "C8H14N2O4Pt"}}) {
    const MoleculeGraph g = parse_smiles(lookup_fixed_name(row.name));
    std::vector<int32_t> atoms;
    for (int32_t a = 0; a < g.atom_slot_count; ++a)
      if (g.is_atom_live(a)) atoms.push_back(a);
    // Hill order puts C and H first only when carbon is present, so cisplatin is plainly
    // alphabetical: Cl2H6N2Pt.
    EXPECT_EQ(ElementCounts::from_atoms(g, atoms).hill_formula(), row.formula) << row.name;
  }
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  // Sanitizing would reject a neutral nitrogen with four bonds, as in [NH3][Pt], so it is off and
  // the hydrogen counts are filled in without strict valence checks.
  const std::string script =
      "import sys\n"
      "from rdkit import Chem\n"
      "from rdkit.Chem.rdMolDescriptors import CalcMolFormula\n"
      "for s in sys.argv[1:]:\n"
      "    m = Chem.MolFromSmiles(s, sanitize=False)\n"
      "    m.UpdatePropertyCache(strict=False)\n"
      "    print(CalcMolFormula(m))\n";
  std::string args;
  for (const char* name : {"cisplatin", "carboplatin", "oxaliplatin"})
    args += " '" + lookup_fixed_name(name) + "'";
  const auto r = test::run_python(script, args);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "H6Cl2N2Pt\nC6H12N2O4Pt\nC8H14N2O4Pt\n");  // RDKit puts H first without C
}

}  // namespace
}  // namespace quorvane::naming
