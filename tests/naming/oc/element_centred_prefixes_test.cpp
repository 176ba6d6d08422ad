// Prefixes of branches rooted at P, Se, Te, B, Si and the halogens, each branch
// hanging on the first carbon bonded to its root.
#include "naming/oc/element_centred_prefixes.h"

#include <gtest/gtest.h>

#include "naming/oc/component_namer.h"
#include "naming/oc/heteroatom_prefixes.h"
#include "naming/oc/namer_rules.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using test::atoms_with;
using test::molecule_of;

// Names the branch rooted at the first atom of the given element by calling that element's own
// namer directly, so phosphorus can be tested here although the common entry turns it down. The
// SMILES must contain the symbol, since the first match is taken unchecked.
std::string prefix_of(const std::string& smiles, const std::string& symbol) {
  const Molecule m = molecule_of(smiles);
  const int root = atoms_with(m, symbol).front();
  int attachment = -1;
  // Only the first carbon neighbour is kept, and the others stay in the branch: in CP(C)C one
  // carbon becomes the attachment and the other two give "(dimethylphosphanyl)". A root without a
  // carbon neighbour would leave -1 here, so each row needs one.
  for (const int n : m.neighbors(root))
    if (attachment < 0 && m.atom(n).symbol == "C") attachment = n;
  // The element namers receive this callback for naming further substituents, which ties them to
  // the general subgraph namer.
  const SubstituentNamer namer = [](const Molecule& mm, int r, const std::set<int>& excluded, int a,
                                    bool& stereo) {
    return name_subgraph(mm, r, excluded, a, stereo);
  };
  const std::set<int> excluded{attachment};
  if (symbol == "P") return phosphorus_centred_prefix(m, root, excluded, attachment, namer);
  if (symbol == "Se")
    return chalcogen_centred_prefix(m, root, excluded, attachment,
                                    namer_rules().simple_selanyl_prefixes, "selanyl", "selenoxo",
                                    namer);
  // Tellurium shares the selenium function but passes an empty table of simple prefixes, so a name
  // such as that of C[Te]C has to be composed.
  if (symbol == "Te")
    return chalcogen_centred_prefix(m, root, excluded, attachment, {}, "tellanyl", "telluroxo",
                                    namer);
  if (symbol == "B" || symbol == "Si")
    return boron_silicon_centred_prefix(m, root, excluded, attachment, namer);
  // Any symbol not matched above ends up here, so a new element needs its own branch before this
  // line.
  return halogen_centred_prefix(m, root, excluded, attachment, namer);
}

TEST(ElementCentredPrefixes, TheFormsOfEachElement) {
  struct Case {
    const char* smiles;
    const char* root;
    const char* prefix;
  };
  // The comparison is exact and includes the enclosing marks: "(dimethoxyphosphoryl)" carries its
  // own, "dihydroxyphosphoryl" has none.
  const Case cases[] = {
      {"CP", "P", "phosphanyl"},
      {"CP(C)C", "P", "(dimethylphosphanyl)"},
      {"C=P", "P", "phosphanylidene"},
      {"C#P", "P", "phosphanylidyne"},
      {"CP(C)(C)=O", "P", "(dimethyloxophosphanyl)"},
      {"CP(=O)(O)O", "P", "dihydroxyphosphoryl"},
      {"CP(=O)([O-])[O-]", "P", "phosphonato"},
      {"CP(=O)(OC)OC", "P", "(dimethoxyphosphoryl)"},  // the deficient word needs one substituent
      {"C[PH](=O)OC", "P", "(methoxyphosphinoyl)"},
      {"C[SeH]", "Se", "selanyl"},
      {"C[Se-]", "Se", "selenido"},
      {"C=[Se]", "Se", "selenoxo"},
      {"C[Se]C", "Se", "(methylselanyl)"},
      {"C[SeH](=O)=O", "Se", "selenonyl"},
      {"C[TeH]", "Te", "tellanyl"},
      {"C[SiH3]", "Si", "silyl"},
      {"C[Si](C)(C)C", "Si", "(trimethylsilyl)"},
      {"CB", "B", "boryl"},
      {"C=B", "B", "borylidene"},
      {"C[18F]", "F", "(18F)fluoro"},
      {"CCl", "Cl", "chloro"},
      {"CI(F)F", "I", "(difluoro-lambda^3-iodanyl)"},
  };
  for (const Case& c : cases) EXPECT_EQ(prefix_of(c.smiles, c.root), c.prefix) << c.smiles;
  EXPECT_NE(prefix_of("C[Te]C", "Te"), "") << "no simple tellanyl names: composed";
}

TEST(ElementCentredPrefixes, TheEntryPicksTheNamerByElement) {
  const SubstituentNamer namer = [](const Molecule& mm, int r, const std::set<int>& excluded, int a,
                                    bool& stereo) {
    return name_subgraph(mm, r, excluded, a, stereo);
  };
  const auto entry = [&](const std::string& smiles, const std::string& symbol, std::string& out) {
    const Molecule m = molecule_of(smiles);
    const int root = atoms_with(m, symbol).front();
    // Unlike prefix_of, this takes the first neighbour whatever its element. CI(F)F therefore has
    // its carbon written before the iodine, leaving both fluorines to be cited as "difluoro".
    const int attachment = m.neighbors(root).front();
    return name_heteroatom_centred_prefix(m, root, {attachment}, attachment, namer, out);
  };
  // One string serves all the calls on purpose: it still holds "(methylselanyl)" when phosphorus
  // is tried, so the empty result expected there shows that a refusal clears the output.
  std::string out;
  EXPECT_TRUE(entry("C[Si](C)(C)C", "Si", out));
  EXPECT_EQ(out, "(trimethylsilyl)");
  EXPECT_TRUE(entry("CI(F)F", "I", out));
  EXPECT_EQ(out, "(difluoro-lambda^3-iodanyl)");
  EXPECT_TRUE(entry("C[Se]C", "Se", out));
  EXPECT_EQ(out, "(methylselanyl)");
  EXPECT_FALSE(entry("CP(C)C", "P", out)) << "phosphorus is not wired into the entry yet";
  EXPECT_EQ(out, "");
  EXPECT_FALSE(entry("C[Ge](C)(C)C", "Ge", out));
}

}  // namespace
}  // namespace quorvane::naming::oc
