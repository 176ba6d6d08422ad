// Whole structures named on a mononuclear parent hydride or a cationic parent,
// each name read back through our parser and judged against the drawn structure
// by RDKit.
#include <gtest/gtest.h>

#include <sstream>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/oc/adapter/read_back.h"
#include "naming/oc/base/name_parser.h"
#include "support/oracle.h"

namespace quorvane::naming::oc {
namespace {

std::string named(const std::string& smiles) {
  std::vector<NamedComponent> records;
  return name_structure(parse_smiles(smiles), records);
}

// Names each structure, expects the name and has RDKit compare the read-back
// structure with the drawn one.
void expect_names_read_back(const std::vector<std::pair<std::string, std::string>>& cases) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  std::string args;
  for (const auto& [smiles, name] : cases) {
    std::string got;
    try {
      got = named(smiles);
    } catch (const std::exception& e) {
      got = std::string("declined: ") + e.what();
    }
    ASSERT_EQ(got, name) << smiles;
    args += " '" + smiles + "' '" + write_smiles(name_to_graph(name)) + "'";
  }
  const ::quorvane::test::CommandResult r = ::quorvane::test::run_python(
      "import sys\nfrom rdkit import Chem\na = sys.argv[1:]\nfor x, y in zip(a[0::2], a[1::2]):\n"
      "    print('same' if Chem.CanonSmiles(x) == Chem.CanonSmiles(y) else 'differs ' + x + ' ' + y)\n",
      args);
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  size_t lines = 0;
  for (std::string line; std::getline(in, line); ++lines) EXPECT_EQ(line, "same");
  EXPECT_EQ(lines, cases.size());
}

TEST(ParentHydrideNames, NeutralCentresWithCarbonSubstituentsOfAnyKind) {
  expect_names_read_back({
      {"C1=CC=C(C=C1)P(c2ccccc2)c3ccccc3", "triphenylphosphane"},
      {"C1=CC=C(C=C1)[As](C2=CC=CC=C2)C3=CC=CC=C3", "triphenylarsane"},
      {"C1=CC=C(C=C1)[Bi](C2=CC=CC=C2)C3=CC=CC=C3", "triphenylbismuthane"},
      {"CCCC[Sn](CCCC)(CCCC)CCCC", "tetrabutylstannane"},
      {"Cl[Sb](Cl)(C1=CC=CC=C1)(C2=CC=CC=C2)C3=CC=CC=C3", "dichlorotriphenyl-lambda5-stibane"},
      {"Cl[Sn](C1=CC=CC=C1)(C2=CC=CC=C2)C3=CC=CC=C3", "(chloro)triphenylstannane"},
      {"CC1=CC=C(C=C1)[As](C2=CC=C(C)C=C2)C3=CC=C(C)C=C3", "tris(4-methylphenyl)arsane"},
      {"CCB(CC)CC", "triethylborane"},
      {"C[Si](C)(C)c1ccccc1", "trimethyl(phenyl)silane"},
      // A characteristic group cited as a suffix keeps the carbon parent.
      {"OCCP(CCO)CCO", "2-(bis(2-hydroxyethyl)phosphanyl)ethanol"},
  });
}

}  // namespace
}  // namespace quorvane::naming::oc
