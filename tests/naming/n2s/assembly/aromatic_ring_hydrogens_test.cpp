// Hydrogens written on aromatic atoms of a fragment SMILES survive the double bonds
// the build gives the ring: a written [nH+] keeps its hydrogen (it was built as a
// bare N+), a pyrrole [nH] stays the ring's NH. A named group moves a ring hydrogen
// only where exactly one can go.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "naming/n2s/build_fixture.h"
#include "naming/n2s/name_cases.h"

namespace quorvane::naming {
namespace {

std::string ring_word(const std::string& smiles) {
  return "<molecule><wordRule wordRule=\"simple\"><word type=\"full\"><root><group value=\"" + smiles +
         "\" type=\"ring\" labels=\"none\">g</group></root></word></wordRule></molecule>";
}

TEST(AromaticRingHydrogens, WrittenHydrogensOfChargedAndNeutralRingAtomsStay) {
  const std::pair<const char*, const char*> rows[] = {
      {"c1cc[nH+]cc1", "c1cc[nH+]cc1"},
      {"Cc1cc[nH+]cc1", "Cc1cc[nH+]cc1"},
      {"c1c[nH+]c[nH]1", "c1c[nH+]c[nH]1"},
      {"c1ccc2[nH+]cccc2c1", "c1ccc2[nH+]cccc2c1"},
      {"[O-]c1c[nH+]no1", "[O-]c1c[nH+]no1"},
      {"C[n+]1ccccc1", "C[n+]1ccccc1"},
      {"c1cc[nH]c1", "c1cc[nH]c1"},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [value, expected] : rows) {
    const fixture::Built b = fixture::build_tree_xml(ring_word(value));
    EXPECT_EQ(b.error, "") << value;
    pairs.emplace_back(b.smiles, expected);
  }
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<bool> same = fixture::rdkit_equal(pairs);
  for (size_t i = 0; i < pairs.size(); ++i)
    EXPECT_TRUE(same[i]) << rows[i].first << ": built " << pairs[i].first << ", expected " << rows[i].second;
}

// The bases whose ring hydrogen does move read in the audit list ("7-methylguanine",
// "O4-methylthymine"); here the O-alkyl lactam beside two NH, and the nucleosides
// whose base keeps no NH that would let its ring pair (the cation and the imine).
TEST(AromaticRingHydrogens, ANamedGroupMovesNoRingHydrogenThatCouldGoFromTwoPlacesOrFromNone) {
  fixture::expect_names_refused({"O2-methyluracil", "O2-methylthymine", "O2-methylcytidine", "7-methylinosine"});
}

}  // namespace
}  // namespace quorvane::naming
