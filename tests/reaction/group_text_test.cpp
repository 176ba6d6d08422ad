/*
 * Tests reading a condensed group text such as "OTBS" into a molecule graph with an attachment
 * atom, and finding the usual abbreviation for such a graph. Structures are mostly compared
 * through group_key, which marks the attachment atom, so different spellings of one group come out
 * equal. The same tokens can also be assembled into a whole molecule or an anion.
 */
#include <gtest/gtest.h>

#include "chem/smiles_writer.h"
#include "reaction/group_text.h"

namespace quorvane {
namespace {

// The group with its attachment atom marked, as canonical SMILES.
std::string read(const std::string& text) {
  MoleculeGraph g;
  int32_t attach = -1;
  // This marker cannot be mistaken for a SMILES key, so refused texts can be compared like the
  // others.
  if (!parse_group_text(text, g, attach)) return "<false>";
  return group_key(g, attach);
}

TEST(GroupText, TablesHaveTheirSizes) {
  EXPECT_EQ(substituent_groups.size(), 91u);
  EXPECT_EQ(terminal_groups.size(), 12u);
  EXPECT_EQ(abbreviation_names.size(), 169u);
  // Rows written "same as" another carry that row's SMILES.
  auto smiles_of = [](const char* name) -> std::string {
    for (const StarGroupRow& row : substituent_groups)
      if (std::string(row.name) == name) return row.smiles;
    return "";
  };
  EXPECT_EQ(smiles_of("MMTr"), smiles_of("MMT"));
  EXPECT_EQ(smiles_of("DMTr"), smiles_of("DMT"));
}

TEST(GroupText, ChainsCentresAndReversedReadings) {
  struct Case {
    const char* text;
    const char* same_as;  // a SMILES-star group with the same structure
  } cases[] = {
      {"OTBS", "O[Si](C)(C)C(C)(C)C"},
      {"NMe2", "N(C)C"},
      {"SnBu3", "[SnH](CCCC)(CCCC)CCCC"},  // its open valence reads as H in the key
      {"NHBoc", "NC(=O)OC(C)(C)C"},
      {"CO2Et", "C(=O)OCC"},
      {"SO2Ph", "S(=O)(=O)c1ccccc1"},
      {"SO3H", "S(=O)(=O)O"},
      {"OCF3", "OC(F)(F)F"},
      {"MeO", "OC"},
      {"Me3Sn", "[SnH](C)(C)C"},
      {"COOH", "C(=O)O"},
      {"CO2H", "C(=O)O"},
      {"n-Bu", "CCCC"},
      {"t-Bu", "C(C)(C)C"},
      {"i-Pr", "C(C)C"},
  };
  for (const Case& c : cases) {
    MoleculeGraph expected;
    int32_t attach = -1;
    parse_star_smiles(std::string("*") + c.same_as, expected, attach, nullptr);
    // The key depends on structure and attachment, not on atom order, so "MeO" matches "OC", both
    // bound through the oxygen.
    EXPECT_EQ(read(c.text), group_key(expected, attach)) << c.text;
  }
}

TEST(GroupText, UnreadableTexts) {
  // Et3N is refused as a substituent here, yet the next test assembles the same text as a
  // molecule.
  for (const char* text : {"CONMe2", "OCH2Ph", "CH2OMe", "Et3N", "SiMe3", "Me7", "Me0", "", "   ", "Xyz"})
    EXPECT_EQ(read(text), "<false>") << '"' << text << '"';
}

TEST(GroupText, MoleculesAndAnions) {
  std::vector<GroupComponent> parts;
  ASSERT_TRUE(tokenize_group_text("Et3N", parts));
  MoleculeGraph amine;
  ASSERT_TRUE(assemble_molecule(parts, amine));
  // Three ethyls of two carbons each and the nitrogen make 7; hydrogens are not atoms of the graph
  // here.
  EXPECT_EQ(amine.live_atom_count, 7);
  for (int32_t a : amine.atom_slots()) {
    if (amine.atoms[size_t(a)].elem == 7) {
      // Three neighbours prove that the 3 multiplies the ethyl and that each copy sits on the
      // nitrogen.
      EXPECT_EQ(amine.neighbors(a).size(), 3u);
    }
  }
  parts.clear();
  ASSERT_TRUE(tokenize_group_text("OAc", parts));
  MoleculeGraph acetate;
  ASSERT_TRUE(assemble_anion(parts, acetate));
  int negative = 0;
  // Each comparison adds 1 when true, so this counts the atoms with charge -1.
  for (int32_t a : acetate.atom_slots()) negative += acetate.atoms[size_t(a)].charge == -1;
  EXPECT_EQ(negative, 1);
  MoleculeGraph single;
  int32_t attach = -1;
  EXPECT_TRUE(parse_single_group("Boc", single, attach));
  // OBoc is refused because it is two components, O and Boc.
  EXPECT_FALSE(parse_single_group("OBoc", single, attach));
}

TEST(GroupText, StarSmilesErrors) {
  MoleculeGraph g;
  int32_t a = -1;
  // The star must stand first and have an atom after it: these three have no star, nothing behind
  // it, or a star in mid-chain.
  EXPECT_THROW(parse_star_smiles("CC", g, a, nullptr), std::invalid_argument);
  EXPECT_THROW(parse_star_smiles("*", g, a, nullptr), std::invalid_argument);
  EXPECT_THROW(parse_star_smiles("C*C", g, a, nullptr), std::invalid_argument);
  int32_t exit = -1;
  // A closing star marks a second attachment, returned through exit. Neither star stays in the
  // graph, which leaves one carbon and two oxygens.
  parse_star_smiles("*C(=O)O*", g, a, &exit);
  EXPECT_EQ(g.atoms[size_t(a)].elem, 6);
  EXPECT_EQ(g.atoms[size_t(exit)].elem, 8);
  EXPECT_EQ(g.live_atom_count, 3);
}

TEST(GroupText, Abbreviations) {
  auto name_of = [](const char* text) {
    MoleculeGraph g;
    int32_t attach = -1;
    // EXPECT is needed here, since a fatal ASSERT cannot be used in a lambda that returns a value.
    EXPECT_TRUE(parse_group_text(text, g, attach)) << text;
    return abbreviation_for_group(g, attach);
  };
  // The name is looked up from the structure, so a synonym comes back as the preferred spelling
  // and not as it was typed.
  EXPECT_EQ(name_of("COOH"), "CO2H");
  EXPECT_EQ(name_of("nPr"), "nPr");
  EXPECT_EQ(name_of("iPr"), "iPr");
  EXPECT_EQ(name_of("Trt"), "Tr");
  EXPECT_EQ(name_of("OTBDMS"), "OTBS");
  EXPECT_EQ(name_of("OAc"), "OAc");
  MoleculeGraph odd;
  int32_t attach = -1;
  parse_star_smiles("*CC(F)CBr", odd, attach, nullptr);
  EXPECT_EQ(abbreviation_for_group(odd, attach), "");
  EXPECT_FALSE(is_not_simple_substituent("Me"));
  EXPECT_TRUE(is_not_simple_substituent("OTBS"));
  EXPECT_EQ(drop_prefix_hyphens("t-BuOK"), "tBuOK");
  EXPECT_EQ(drop_prefix_hyphens("n-hexyl"), "n-hexyl");
}

}  // namespace
}  // namespace quorvane
