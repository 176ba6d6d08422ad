// Prefixes of branches rooted at P, Se, Te, B, Si and the halogens, each branch
// hanging on the first carbon bonded to its root.
#include "naming/oc/groups/element_centred_prefixes.h"

#include <gtest/gtest.h>

#include <sstream>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/oc/components/component_driver.h"
#include "naming/oc/components/component_namer.h"
#include "naming/oc/groups/heteroatom_prefixes.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/name_parser.h"
#include "naming/oc/adapter/naming_adapter.h"
#include "naming/oc/test_molecules.h"
#include "support/oracle.h"

namespace quorvane::naming::oc {
namespace {

using test::atoms_with;
using test::molecule_of;

// Small molecules are read from SMILES, a root atom is picked by element, and the prefix of the
// branch around it is compared with a literal text. The first test calls the namer of each element
// directly, and the second goes through the common entry that chooses among them and may decline.
// The last one names whole molecules, reads those names back into structures and lets RDKit decide
// whether they match the input. All of them pass name_subgraph or run the full component namer, so
// nested substituents are really named.
std::string prefix_of(const std::string& smiles, const std::string& symbol) {
  const Molecule m = molecule_of(smiles);
  const int root = atoms_with(m, symbol).front();
  int attachment = -1;
  // The first carbon in neighbour order stands for the parent, and further carbons on the root
  // become substituents: in CP(C)C one carbon is the parent and two are cited, giving
  // "dimethylphosphanyl".
  for (const int n : m.neighbors(root))
    if (attachment < 0 && m.atom(n).symbol == "C") attachment = n;
  const SubstituentNamer namer = [](const Molecule& mm, int r, const std::set<int>& excluded, int a,
                                    bool& stereo) {
    return name_subgraph(mm, r, excluded, a, stereo);
  };
  // The attachment atom is excluded so that the branch does not include the parent it hangs on.
  const std::set<int> excluded{attachment};
  if (symbol == "P") return phosphorus_centred_prefix(m, root, excluded, attachment, namer);
  if (symbol == "Se")
    return chalcogen_centred_prefix(m, root, excluded, attachment,
                                    namer_rules().simple_selanyl_prefixes, "selanyl", "selenoxo",
                                    namer);
  // Tellurium gets an empty table where selenium gets its simple names, so a substituted tellanyl
  // is always composed.
  if (symbol == "Te")
    return chalcogen_centred_prefix(m, root, excluded, attachment, {}, "tellanyl", "telluroxo",
                                    namer);
  if (symbol == "B" || symbol == "Si")
    return boron_silicon_centred_prefix(m, root, excluded, attachment, namer);
  // Symbols not tested above end up here, so a new element in the table needs its own branch
  // first.
  return halogen_centred_prefix(m, root, excluded, attachment, namer);
}

TEST(ElementCentredPrefixes, TheFormsOfEachElement) {
  struct Case {
    const char* smiles;
    const char* root;
    const char* prefix;
  };
  // The bond to the parent picks the ending: C=P gives "phosphanylidene" and C#P gives
  // "phosphanylidyne". Substituted forms mostly come back in brackets, ready to be joined to a
  // parent, while "dihydroxyphosphoryl" and simple words such as "silyl" do not. An isotope label
  // is written before the halogen, and iodine with three bonds is cited as lambda^3.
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
    // Here the first neighbour is taken whatever its element, so each SMILES must list the parent
    // carbon next to the root.
    const int attachment = m.neighbors(root).front();
    return name_heteroatom_centred_prefix(m, root, {attachment}, attachment, namer, out);
  };
  // One string serves all calls. After the earlier successes it still holds a name, so the empty
  // result checked after the phosphane shows that a declined call clears it.
  std::string out;
  EXPECT_TRUE(entry("C[Si](C)(C)C", "Si", out));
  EXPECT_EQ(out, "(trimethylsilyl)");
  EXPECT_TRUE(entry("CI(F)F", "I", out));
  EXPECT_EQ(out, "(difluoro-lambda^3-iodanyl)");
  EXPECT_TRUE(entry("C[Se]C", "Se", out));
  EXPECT_EQ(out, "(methylselanyl)");
  // A phosphane whose component has no principal group elsewhere is the parent
  // itself, never a prefix on a carbon parent.
  EXPECT_FALSE(entry("CP(C)C", "P", out)) << "a phosphane without a principal group elsewhere";
  EXPECT_EQ(out, "");
  const Molecule acid = molecule_of("CP(C)CC(=O)O");
  const int p = atoms_with(acid, "P").front();
  int chain = -1;
  // The two methyl carbons have degree 1, so the test on the degree finds the CH2 that leads to
  // the acid group. Everything reachable from it without crossing the phosphorus is then passed as
  // already named.
  for (const int n : acid.neighbors(p))
    if (acid.degree(n) > 1) chain = n;
  // The part already named (the acid's chain) carries the principal group.
  EXPECT_TRUE(name_heteroatom_centred_prefix(acid, p, collect_reachable_atoms(acid, chain, {p}), chain, namer, out));
  EXPECT_EQ(out, "(dimethylphosphanyl)");
  // Germanium belongs to none of the handled elements, so the entry declines even though the
  // molecule has the same shape as the silyl case.
  EXPECT_FALSE(entry("C[Ge](C)(C)C", "Ge", out));
}

// This takes the full route from SMILES to name, so the choice of parent and principal group is
// tested along with the prefix.
std::string component_name(const std::string& smiles) {
  std::vector<NamedComponent> records;
  return name_molecule_components(to_naming_molecule(parse_smiles(smiles)).molecule, records, true);
}

TEST(ElementCentredPrefixes, PhosphorusAndSulfurNamesReadBackToTheStructureInRdkit) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::pair<const char*, const char*> cases[] = {
      {"CP(C)c1ccccc1C(=O)O", "2-(dimethylphosphanyl)benzoic acid"},
      {"CP(C)(=O)c1ccccc1C(=O)O", "2-(dimethyloxophosphanyl)benzoic acid"},
      {"Pc1ccccc1C(=O)O", "2-phosphanylbenzoic acid"},
      {"OCCP(c1ccccc1)c1ccccc1", "2-(diphenylphosphanyl)ethanol"},
      {"Nc1ccccc1P(c1ccccc1)c1ccccc1", "2-(diphenylphosphanyl)aniline"},
      {"OC(=O)c1ccccc1S(N)(=O)=O", "2-sulfamoylbenzoic acid"},
      {"OS(=O)(=O)c1ccccc1C(=O)O", "2-sulfobenzoic acid"},
  };
  std::string args;
  for (const auto& [smiles, name] : cases) {
    // A wrong name ends the test here, before any RDKit run, because the comparison below is about
    // the expected names.
    ASSERT_EQ(component_name(smiles), name) << smiles;
    // Each case adds two arguments, the input SMILES and the SMILES written from the parsed name.
    // The single quotes keep the shell from reading the brackets and parentheses.
    args += std::string(" '") + smiles + "' '" + write_smiles(name_to_graph(name)) + "'";
  }
  // Without a principal group on the carbon part the phosphane is the parent
  // (named by the parent hydride namer); a phosphanamine's amine is its own.
  EXPECT_EQ(component_name("CC[PH]CC"), "diethylphosphane");
  // Three equal phenyl groups and no principal group leave phosphorus as the parent, so the name
  // ends in "phosphane" and not in a phosphanyl prefix.
  EXPECT_EQ(component_name("c1ccc(P(c2ccccc2)c2ccccc2)cc1"), "triphenylphosphane");
  EXPECT_EQ(component_name("CP(C)(=O)O"), "dimethylphosphinic acid");
  EXPECT_EQ(component_name("NP(N)(=O)c1ccccc1"), "phenylphosphonic diamide");
  for (const char* smiles : {"NP(C)C"})
    EXPECT_ANY_THROW(component_name(smiles)) << smiles;
  // The script takes the even arguments as inputs and the odd ones as results, and compares
  // canonical SMILES, since the two texts may list the same atoms in different orders. It prints
  // one line for each pair.
  const ::quorvane::test::CommandResult r = ::quorvane::test::run_python(
      "import sys\nfrom rdkit import Chem\na = sys.argv[1:]\nfor x, y in zip(a[0::2], a[1::2]):\n"
      "    print('same' if Chem.CanonSmiles(x) == Chem.CanonSmiles(y) else 'differs ' + x + ' ' + y)\n",
      args);
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  size_t lines = 0;
  for (std::string line; std::getline(in, line); ++lines) EXPECT_EQ(line, "same");
  // The loop alone would pass on empty output, so the number of lines must also equal the number
  // of cases.
  EXPECT_EQ(lines, std::size(cases));
}

}  // namespace
}  // namespace quorvane::naming::oc
