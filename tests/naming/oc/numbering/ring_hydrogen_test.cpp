// Fused and retained ring parents with ketones, and the hydrogen their names
// state: the retained parent before a fusion name of the same ring system, the
// lowest indicated hydrogen the ring allows, hydrogen added with the suffix, and
// the mancude parent where the retained name is a hydro name. Each structure is
// named, read back through our parser and judged by RDKit.
#include <gtest/gtest.h>

#include "naming/oc/named_read_back.h"
#include "naming/oc/numbering/ring_hydrogen.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using test::expect_named_and_read_back;

TEST(RingHydrogen, RetainedParentsBeforeFusionNamesOfTheSameRingSystem) {
  // Drawn in Kekule form the ring system once went to the fusion namer
  // (4-nitro-2H-benzo[c]pyrrole-1,3-dione, ...-cyclohepta[a]benzen-9-one).
  expect_named_and_read_back({
      {"[O-][N+](=O)C1=C2C(=O)NC(=O)C2=CC=C1", "4-nitro-1H-isoindole-1,3(2H)-dione"},
      {"O=C1CCCCc2ccccc21", "6,7,8,9-tetrahydro-5H-benzo[7]annulen-5-one"},
      {"O=C1CCCc2ccccc2C1", "5,7,8,9-tetrahydro-6H-benzo[7]annulen-6-one"},
      {"O=C1CCc2ccccc2CC1", "5,6,8,9-tetrahydro-7H-benzo[7]annulen-7-one"},
  });
}

TEST(RingHydrogen, ABenzeneRingOnOneHeteromonocycleTakesItsBenzoName) {
  // Not benzo[b]azepine, benzo[d]oxepine, benzo[b]thiepine: the heteroatoms take
  // the locants of the fused numbering, and the hydrogen is stated as for any
  // fused parent.
  expect_named_and_read_back({
      {"C1=CC=Cc2ccccc2N1", "1H-1-benzazepine"},
      {"c1ccc2c(c1)C=COC=C2", "3-benzoxepine"},
      {"O=C1CCCc2ccccc2N1", "1,3,4,5-tetrahydro-2H-1-benzazepin-2-one"},
      {"CN1CCc2ccccc2CC1", "3-methyl-2,3,4,5-tetrahydro-1H-3-benzazepine"},
      {"O=S1(=O)CCCCC2=CC=CC=C12", "1,1-dioxo-2,3,4,5-tetrahydro-1lambda^6-benzothiepine"},
  });
}

TEST(RingHydrogen, IndicatedHydrogenTakesTheLowestLocantTheRingAllows) {
  expect_named_and_read_back({
      // The lowest indicated hydrogen stands on a suffix atom: kept, with
      // hydrogen added for the other ketone (not 2H-isoindole-1,3-dione).
      {"O=C1NC(=O)c2ccccc12", "1H-isoindole-1,3(2H)-dione"},
      {"CN1C(=O)c2ccccc2C1=O", "2-methyl-1H-isoindole-1,3(2H)-dione"},
      // The ketone takes locant 1 with the indicated hydrogen (not
      // 1,2-dihydro-3H-isoindol-3-one).
      {"O=C1NCc2ccccc12", "2,3-dihydro-1H-isoindol-1-one"},
      {"OCCN1Cc2ccccc2C1=O", "2-(2-hydroxyethyl)-2,3-dihydro-1H-isoindol-1-one"},
      // Two choices with one added hydrogen each: the lower indicated hydrogen,
      // whatever form the parent's own name states (4H-1,4-benzothiazine).
      {"O=C1CSc2ccccc2N1", "2H-1,4-benzothiazin-3(4H)-one"},
      // Where the lowest indicated hydrogen needs no added hydrogen, or the
      // ketone's own position gives fewer, those stay.
      {"O=C1C=CC(=O)N1", "1H-pyrrole-2,5-dione"},
      {"O=c1[nH]c(=O)c2[nH]cnc2[nH]1", "3,7-dihydro-1H-purine-2,6-dione"},
      {"O=c1[nH]c(=O)c2[nH]c(=O)[nH]c2[nH]1", "7,9-dihydro-1H-purine-2,6,8(3H)-trione"},
      {"O=c1[nH]cnc2[nH]cnc12", "1,9-dihydro-6H-purin-6-one"},
      {"O=C1Nc2ccccc2N1", "1,3-dihydro-2H-benzimidazol-2-one"},
      // A ketone where the mancude parent needs indicated hydrogen at its own
      // position: 9H-xanthen-9-one, and so its thio analogue.
      {"O=C1c2ccccc2S(=O)(=O)c2ccccc12", "5,5-dioxo-10H-5lambda^6-dibenzo[b,e]thiopyran-10-one"},
  });
}

TEST(RingHydrogen, FusedKetonesStateIndicatedAndAddedHydrogen) {
  expect_named_and_read_back({
      // Sildenafil.
      {"CCCc1nn(C)c2c(=O)[nH]c(nc12)-c1cc(ccc1OCC)S(=O)(=O)N1CCN(C)CC1",
       "5-(2-ethoxy-5-((4-methylpiperazin-1-yl)sulfonyl)phenyl)-1-methyl-3-propyl-1,6-dihydro-7H-pyrazolo[4,3-"
       "d]pyrimidin-7-one"},
      {"O=c1[nH]cnc2[nH]ncc12", "1,5-dihydro-4H-pyrazolo[3,4-d]pyrimidin-4-one"},
      {"O=c1[nH]ccc2sccc12", "thieno[3,2-c]pyridin-4(5H)-one"},
      {"O=C1Cc2ccccc2O1", "1-benzofuran-2(3H)-one"},
      {"O=C1CCc2ccccc2N1", "3,4-dihydroquinolin-2(1H)-one"},
      {"O=c1ccc2ccccc2[nH]1", "quinolin-2(1H)-one"},
      {"O=c1cccc[nH]1", "pyridin-2(1H)-one"},
      {"N=c1cccc[nH]1", "pyridin-2(1H)-imine"},
      {"O=c1ccocc1", "4H-pyran-4-one"},
      {"CN1C(=O)CN=C(c2ccccc2)c2cc(Cl)ccc21", "7-chloro-1-methyl-5-phenyl-1,3-dihydro-2H-1,4-benzodiazepin-2-one"},
  });
}

TEST(RingHydrogen, KetonesOfAHydroNamedParentTakeTheMancudeParent) {
  // 1,2,3,4-Tetrahydronaphthalene names its saturation; a ketone on it is cited
  // with hydrogen added to naphthalene. Other suffixes and an oxo prefix keep it.
  expect_named_and_read_back({
      {"O=C1CCCc2ccccc12", "3,4-dihydronaphthalen-1(2H)-one"},
      {"O=C1CCc2ccccc2C1", "3,4-dihydronaphthalen-2(1H)-one"},
      {"CC1(C)C(=O)CCc2ccccc21", "1,1-dimethyl-3,4-dihydronaphthalen-2(1H)-one"},
      {"O=C1CCC(=O)c2ccccc12", "2,3-dihydronaphthalene-1,4-dione"},
      {"OC1CCCc2ccccc12", "1,2,3,4-tetrahydronaphthalen-1-ol"},
      {"OC(=O)C1CCC(=O)c2ccccc12", "4-oxo-1,2,3,4-tetrahydronaphthalene-1-carboxylic acid"},
  });
}

TEST(RingHydrogen, CarboxamidesOfRingNitrogensAndOxoPrefixLocants) {
  expect_named_and_read_back({
      // A carbonyl between a ring nitrogen and NH2 is the ring's carboxamide (it
      // was "(amino)piperidin-1-ylmethanone").
      {"NC(=O)N1CCCCC1", "piperidine-1-carboxamide"},
      {"NC(=O)N1c2ccccc2C=Cc2ccccc21", "5H-dibenzo[b,f]azepine-5-carboxamide"},
      // The oxo carbon is a hydro position: 10-oxo-10,11-dihydro, not 11-oxo.
      {"NC(=O)N1c2ccccc2CC(=O)c2ccccc21", "10-oxo-10,11-dihydro-5H-dibenzo[b,f]azepine-5-carboxamide"},
  });
}

TEST(RingHydrogen, ThionesTakeTheirSuffixWithAddedHydrogen) {
  // The =S of a ring is the thione suffix, its hydrogen stated as for a ketone
  // (it was 2-thioxo-1,2-dihydropyridine); the thiol tautomer keeps its suffix,
  // and below a senior group the thione is the thioxo prefix.
  expect_named_and_read_back({
      {"S=C1C=CC=CN1", "pyridine-2(1H)-thione"},
      {"Sc1ccccn1", "pyridine-2-thiol"},
      {"S=C1NCCN1", "imidazolidine-2-thione"},
      {"S=C1NC2=CC=CC=C2S1", "1,3-benzothiazole-2(3H)-thione"},
      {"S=c1[nH]cnc2[nH]cnc12", "1,9-dihydro-6H-purine-6-thione"},
      {"CN1C(=S)N(C)C(=S)C1", "1,3-dimethylimidazolidine-2,4-dithione"},
      {"CC(=S)N1CCCCC1", "1-(piperidin-1-yl)ethane-1-thione"},
      {"S=C(c1ccccc1)c1ccccc1", "diphenylmethanethione"},
      {"S=C1NC(=O)C=CN1", "2-thioxo-2,3-dihydropyrimidin-4(1H)-one"},
      {"OC(=O)C1CSC(=S)N1", "2-thioxothiazolidine-4-carboxylic acid"},
  });
}

// The hydro locants are cited ascending whatever order the atoms were drawn in.
TEST(RingHydrogen, HydroLocantsAscendWhateverTheAtomOrder) {
  expect_named_and_read_back({
      {"C1CNc2ccccc2C1", "1,2,3,4-tetrahydroquinoline"},
      {"c12c(cccc1)NCCC2", "1,2,3,4-tetrahydroquinoline"},
      {"C1Cc2sccc2CN1", "4,5,6,7-tetrahydrothieno[3,2-c]pyridine"},
      {"C1CNCc2c1scc2", "4,5,6,7-tetrahydrothieno[3,2-c]pyridine"},
      {"C1CCc2ncccc2C1", "5,6,7,8-tetrahydroquinoline"},
      {"c12c(nccc1)CCCC2", "5,6,7,8-tetrahydroquinoline"},
      {"C1CCc2ccccc2NC1", "2,3,4,5-tetrahydro-1H-1-benzazepine"},
      {"C1CCNc2c(cccc2)C1", "2,3,4,5-tetrahydro-1H-1-benzazepine"},
      {"C1Cc2ccccc2CN1", "1,2,3,4-tetrahydroisoquinoline"},
      {"C1c2ccccc2CCN1", "1,2,3,4-tetrahydroisoquinoline"},
  });
}

// Where the choices tie on added hydrogen, the indicated hydrogen goes on the
// suffix atoms. The ring system of a 5,6-dihydrofuro[3,4-d][1,2]dithiine-1,4-dione
// (two ring sulfurs side by side, which no retained or fusion name here reaches)
// needs two indicated hydrogens: at its ketone carbons, or at its two CH2 with
// the ketones carrying their own saturation, each without added hydrogen.
TEST(RingHydrogen, TiedChoicesPutTheIndicatedHydrogenOnTheSuffixAtoms) {
  const Molecule m = test::molecule_of("O=C1SSC(=O)C2=C1COC2");
  std::vector<int> ring, ketones, methylenes;
  for (const int a : m.atom_indices) {
    if (m.atom(a).symbol == "O" && m.degree(a) == 1) continue;
    ring.push_back(a);
    if (m.atom(a).symbol != "C") continue;
    bool oxo = false;
    for (const int n : m.neighbors(a)) oxo = oxo || m.bond_order(a, n) == 2 && m.atom(n).symbol == "O";
    if (oxo) ketones.push_back(a);
    if (m.atom(a).total_h == 2) methylenes.push_back(a);
  }
  ASSERT_EQ(ring.size(), 9u);
  ASSERT_EQ(ketones.size(), 2u);
  ASSERT_EQ(methylenes.size(), 2u);
  const auto position = [&](int a) {
    return std::to_string(std::find(ring.begin(), ring.end(), a) - ring.begin() + 1);
  };
  const std::optional<RingHydrogen> r =
      resolve_ring_hydrogen(m, ring, 2, {ketones.begin(), ketones.end()}, position);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(std::set<int>(r->indicated.begin(), r->indicated.end()), std::set<int>(ketones.begin(), ketones.end()));
  EXPECT_TRUE(r->added.empty());
  EXPECT_EQ(std::set<int>(r->hydro.begin(), r->hydro.end()), std::set<int>(methylenes.begin(), methylenes.end()));
}

}  // namespace
}  // namespace quorvane::naming::oc
