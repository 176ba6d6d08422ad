// Whole structures named on a mononuclear parent hydride, an organic oxoacid, a
// mercury centre or a cationic parent,
// each name read back through our parser and judged against the drawn structure
// by RDKit.
#include <gtest/gtest.h>

#include <sstream>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/oc/adapter/number_atoms.h"
#include "naming/oc/adapter/read_back.h"
#include "naming/oc/base/name_parser.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/test_molecules.h"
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

TEST(OrganicOxoacids, PhosphinicAndArsonicAcidsReadBack) {
  expect_names_read_back({
      {"CP(C)(=O)O", "dimethylphosphinic acid"},
      {"OP(=O)C1=CC=CC=C1", "phenylphosphinic acid"},
      {"OP(=O)(C1=CC=C(C=C1)[N+]([O-])=O)C2=CC=C(C=C2)[N+]([O-])=O", "bis(4-nitrophenyl)phosphinic acid"},
      {"O[As](O)(=O)c1ccccc1", "phenylarsonic acid"},
      {"C[As](C)(O)=O", "dimethylarsinic acid"},
      {"NP(N)(=O)C1=CC=CC=C1", "phenylphosphonic diamide"},
  });
  // One amino and one hydroxy group (an amidic acid) is not named this way.
  EXPECT_ANY_THROW(named("NP(O)(=O)c1ccccc1"));
}

TEST(Organomercury, LigandsInAlphabeticalOrderBeforeMercury) {
  expect_names_read_back({
      {"CC[Hg]Cl", "chloro(ethyl)mercury"},
      {"OC1=CC=C([Hg]Cl)C=C1", "chloro(4-hydroxyphenyl)mercury"},
      {"O[Hg]C1=CC=C(C=C1)C(O)=O", "(4-carboxyphenyl)(hydroxy)mercury"},
      {"C[Hg]C", "dimethylmercury"},
      {"c1ccccc1[Hg]c1ccccc1", "diphenylmercury"},
  });
  // Two mercury atoms, or a charged one, are not this shape.
  EXPECT_ANY_THROW(named("CO[CH](C[Hg]OC(C)=O)[CH](C[Hg]OC(C)=O)OC"));
}

// A metal of one fixed state named with its ligands ("ethylmagnesium bromide")
// takes as many bonds as its charge: with fewer it is a radical and with more an
// ate complex, neither of which the name says, so both are declined.
TEST(FixedStateOrganometallics, TheMetalTakesAsManyBondsAsItsCharge) {
  expect_names_read_back({
      {"CC[Mg]Br", "ethylmagnesium bromide"},
      {"CC[Mg]CC", "diethylmagnesium"},
      {"C[Zn]C", "dimethylzinc"},
      {"C[Zn]Cl", "methylzinc chloride"},
      {"CCCC[Li]", "butyllithium"},
  });
  for (const char* smiles : {"C[Zn]", "CC[Mg]", "C[Ca]", "C[Mg](C)C", "C[Zn](C)C", "CC[Li]C"})
    EXPECT_EQ(structure_name(parse_smiles(smiles)), "") << smiles;
}

TEST(CationicParents, CarbeniumIonsTakeYliumOnTheirSubstituentName) {
  expect_names_read_back({
      {"c1ccc[cH+]cc1", "cyclohepta-2,4,6-trien-1-ylium"},
      {"c1ccccc1[C+](c2ccccc2)c3ccccc3", "triphenylmethylium"},
      {"[CH3+]", "methylium"},
      {"C[CH+]C", "propan-2-ylium"},
      {"[CH2+]C=C", "prop-2-en-1-ylium"},
  });
  // A carbon radical cation (two bonds and a charge) is no carbenium ion.
  EXPECT_ANY_THROW(named("C[C+]C"));
}

TEST(CationicParents, ARingCationIsSeniorToTheNeutralGroupsOfItsSubstituents) {
  expect_names_read_back({
      {"O=C(C[N+]1=CC=CC=C1)c2ccccc2", "1-(2-oxo-2-phenylethyl)pyridin-1-ium"},
      {"[O-][N+](=O)C1=CC=C(C=C1)C(=O)C[N+]2=CC=CC=C2", "1-(2-(4-nitrophenyl)-2-oxoethyl)pyridin-1-ium"},
      {"CC1=CC2=CC=CC=C2C=[N+]1CC(O)C3=CC=CC=C3", "2-(2-hydroxy-2-phenylethyl)-3-methylisoquinolin-2-ium"},
      // Groups on the charged ring itself stay its suffixes.
      {"C[N+]1=C2C=C(N)C=CC2=CC3=C1C=C(N)C=C3", "10-methylacridin-10-ium-3,6-diamine"},
  });
  // With an anion of its own the component is a zwitterion: its groups keep
  // their rank.
  const auto principal_kinds = [](const std::string& smiles) {
    std::string kinds;
    for (const GroupMatch& g : perceive_characteristic_groups(test::molecule_of(smiles)))
      if (g.principal_candidate) kinds += g.kind + " ";
    return kinds;
  };
  EXPECT_EQ(principal_kinds("O=C(C[n+]1ccccc1)c1ccccc1"), "");
  EXPECT_EQ(principal_kinds("[O-]C(=O)C[n+]1ccccc1"), "carboxylate ");
  EXPECT_EQ(principal_kinds("[O-][N+](=O)c1ccc(cc1)C(=O)C[n+]1ccccc1"), "");
}

}  // namespace
}  // namespace quorvane::naming::oc
