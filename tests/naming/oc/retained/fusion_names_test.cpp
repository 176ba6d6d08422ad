// Fusion names of ring systems without a retained name: the component table and
// its ranks, the periphery walk and placements, the gate, and a table of fused
// systems and their derivatives named by the whole namer, each name read back
// through the name parser and judged against a structure written for the test by
// RDKit.
#include "naming/oc/retained/fusion_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "chem/sssr.h"
#include "naming/n2s/rdkit_compare.h"
#include "naming/oc/adapter/naming_adapter.h"
#include "naming/oc/base/name_parser.h"
#include "naming/oc/components/component_driver.h"
#include "naming/oc/fake_name_parser.h"
#include "naming/oc/retained/retained_fused_templates.h"
#include "support/oracle.h"

namespace quorvane::naming::oc {
namespace {

std::string whole_name(const std::string& smiles) {
  try {
    const AdaptedMolecule a = to_naming_molecule(parse_smiles(smiles));
    std::vector<NamedComponent> records;
    return name_molecule_components(a.molecule, records, true);
  } catch (const std::exception& e) {
    return std::string("declined: ") + e.what();
  }
}

const FusionComponent& row(const char* name) {
  for (const FusionComponent& r : fusion_component_table())
    if (std::string(r.name) == name) return r;
  throw std::runtime_error(std::string("no row ") + name);
}

TEST(FusionComponents, TableRanksAndBaseNames) {
  const std::vector<FusionComponent>& table = fusion_component_table();
  ASSERT_EQ(table.size(), 54u);
  EXPECT_STREQ(table.front().name, "benzene");
  EXPECT_STREQ(table.back().name, "phenanthrene");
  for (const FusionComponent& r : table) {
    EXPECT_EQ(std::string(r.pattern).size(), std::string(r.mask).size()) << r.name;
    EXPECT_EQ(split_locants(r.locants).size(), std::string(r.pattern).size()) << r.name;
  }
  // Nitrogenous before other heterocycles before carbocycles; more rings, more
  // atoms, more heteroatoms first within a class.
  EXPECT_LT(base_component_rank(row("pyridine")), base_component_rank(row("thiophene")));
  EXPECT_LT(base_component_rank(row("thiophene")), base_component_rank(row("benzene")));
  EXPECT_LT(base_component_rank(row("quinoline")), base_component_rank(row("pyrimidine")));
  EXPECT_LT(base_component_rank(row("pyridine")), base_component_rank(row("imidazole")));
  EXPECT_LT(base_component_rank(row("pyrimidine")), base_component_rank(row("pyridine")));
  // Equal ranks: oxygen before sulfur, variety, then lower heteroatom locants.
  EXPECT_EQ(base_component_rank(row("furan")), base_component_rank(row("thiophene")));
  EXPECT_LT(base_component_tiebreak(row("furan")), base_component_tiebreak(row("thiophene")));
  EXPECT_LT(base_component_tiebreak(row("thiazole")), base_component_tiebreak(row("imidazole")));
  EXPECT_LT(base_component_tiebreak(row("oxazole")), base_component_tiebreak(row("thiazole")));
  EXPECT_LT(base_component_tiebreak(row("pyridazine")), base_component_tiebreak(row("pyrimidine")));
  EXPECT_LT(base_component_tiebreak(row("pyrimidine")), base_component_tiebreak(row("pyrazine")));

  EXPECT_TRUE(is_benz_named_component(row("1-benzofuran")));
  EXPECT_FALSE(is_benz_named_component(row("benzene")));
  EXPECT_FALSE(is_benz_named_component(row("1H-indole")));
  EXPECT_FALSE(may_be_base_component(row("cyclopentane")));
  EXPECT_FALSE(may_be_base_component(row("cycloheptane")));
  EXPECT_TRUE(may_be_base_component(row("azepine")));
  EXPECT_EQ(base_name_for_fusion(row("1H-benzimidazole")), "benzimidazole");
  EXPECT_EQ(base_name_for_fusion(row("1-benzofuran")), "[1]benzofuran");
  EXPECT_EQ(base_name_for_fusion(row("1H-indole")), "indole");
  EXPECT_EQ(base_name_for_fusion(row("[1,2,4]triazine")), "[1,2,4]triazine");
  EXPECT_EQ(split_locants("1,2,3a"), (std::vector<std::string>{"1", "2", "3a"}));
  EXPECT_TRUE(split_locants("").empty());
}

TEST(FusionComponents, PeripheryAndPlacements) {
  // Thieno[2,3-b]pyridine.
  const MoleculeGraph g = parse_smiles("n1cccc2ccsc12");
  const RingSet rings = find_sssr(g);
  ASSERT_EQ(rings.size(), 2u);
  const std::vector<int32_t> both = ring_set_periphery(rings, {0, 1});
  EXPECT_EQ(both.size(), 9u);
  EXPECT_EQ(both.front(), *std::min_element(both.begin(), both.end())) << "the walk starts at the smallest atom";
  EXPECT_LT(both[1], both.back()) << "towards its lower-numbered neighbour";
  std::set<int32_t> atoms(both.begin(), both.end());
  EXPECT_EQ(match_fusion_component(g, both, atoms, row("naphthalene")).size(), 0u) << "a nitrogen and a sulfur";
  EXPECT_EQ(match_fusion_component(g, both, atoms, row("1-benzothiophene")).size(), 0u) << "a nitrogen";
  for (int r = 0; r < 2; ++r) {
    const std::vector<int32_t> ring = ring_set_periphery(rings, {r});
    const std::set<int32_t> one(ring.begin(), ring.end());
    const auto pyridine = match_fusion_component(g, ring, one, row("pyridine"));
    const auto thiophene = match_fusion_component(g, ring, one, row("thiophene"));
    EXPECT_EQ(pyridine.size() + thiophene.size(), 2u) << "one component, both directions";
    for (const auto& m : pyridine) EXPECT_STREQ(element_letter(g, m.front()), "N") << "locant 1 on the nitrogen";
    for (const auto& m : thiophene) EXPECT_STREQ(element_letter(g, m.front()), "S") << "locant 1 on the sulfur";
  }
  // Rings sharing three atoms are not one periphery.
  const MoleculeGraph bridged = parse_smiles("C1CC2CCC1C2");
  EXPECT_TRUE(ring_set_periphery(find_sssr(bridged), {0, 1}).empty());
}

TEST(FusionNames, TheGateRefusesWhatItCannotName) {
  for (const char* smiles : {
           "c1ccc2c(c1)C=C2",                     // seven heavy atoms
           "c1ccc2ccccc2c1Cl",                    // chlorine, outside the rings
           "C[n+]1ccc2ccsc2c1",                   // a charge and an atom off the rings
           "[13CH]1=CC=C2C=CSC2=N1",              // an isotope
           "C1CC2CCSC2CN1",                       // saturated beyond two positions
           "c1ccc2cc3ccc4ccc5ccccc5c4c3cc2c1",    // five rings
           "C1CC2CC1C1=CC=CC=C12"}) {             // bridged
    EXPECT_TRUE(fusion_namer(parse_smiles(smiles)).empty()) << smiles;
  }
  const std::vector<std::string> names = fusion_namer(parse_smiles("c1cc2ccsc2cn1"));
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "thieno[2,3-c]pyridine");
  // The hydrogen of a system that needs it is stated, at the right atom.
  EXPECT_EQ(fusion_namer(parse_smiles("c1c[nH]c2sccc12")).at(0), "6H-thieno[2,3-b]pyrrole");
  EXPECT_EQ(fusion_namer(parse_smiles("c1ccc2c(c1)C=Cc1ccccc1N2")).at(0), "5H-dibenzo[b,f]azepine");
}

TEST(FusionNames, ANameOnAJuniorBaseIsNeverGiven) {
  // Thieno[2,3-c]pyridine: when the names on the pyridine base do not read back,
  // the pyrido...thiophene names that do are no name of this system.
  const MoleculeGraph system = parse_smiles("c1cc2ccsc2cn1");
  test::FakeNameParser parser({{"pyrido[3,4-b]thiophene", "c1cc2ccsc2cn1"}, {"pyrido[4,3-b]thiophene", "c1cc2ccsc2cn1"}});
  {
    const ScopedNameParser scoped(parser);
    EXPECT_TRUE(fusion_namer(system).empty());
    EXPECT_GT(parser.calls, 0);
    parser.add("thieno[2,3-c]pyridine", "c1cc2ccsc2cn1");
    EXPECT_EQ(fusion_namer(system), std::vector<std::string>{"thieno[2,3-c]pyridine"});
  }
  // Indeno-pyrazoles: the nitrogenous ring is the base; whatever the parser
  // reads, no pyrazolo...indene is written.
  for (const char* smiles : {"c1ccc2c(c1)Cc1[nH]ncc1-2", "C1c2ccccc2-c2[nH]ncc12", "O=C1c2ccccc2-c2n[nH]cc12"}) {
    const std::string name = whole_name(smiles);
    EXPECT_EQ(name.find("]indene"), std::string::npos) << smiles << ": " << name;
  }
  EXPECT_LT(base_component_rank(row("pyrazole")), base_component_rank(row("indene")));
}

struct NamedSystem {
  const char* smiles;  // written for the test
  const char* name;
};

// Fused systems without a retained name of their own.
constexpr NamedSystem kSystems[] = {
    // benzo-fused heterocycles of one to three heteroatoms; a benzene ring on one
    // heteromonocycle takes its benzo name
    {"c1ccc2nocc2c1", "2,1-benzoxazole"},
    {"c1ccc2nscc2c1", "2,1-benzothiazole"},
    {"c1ccc2nncnc2c1", "1,2,4-benzotriazine"},
    {"C1=CSc2ccccc2S1", "1,4-benzodithiine"},
    {"c1ccc2c(c1)C=Cc1ccccc1N2", "5H-dibenzo[b,f]azepine"},
    {"c1ccc2c(c1)C=Cc1ccccc1O2", "dibenzo[b,f]oxepine"},
    {"c1ccc2c(c1)Oc1ccccc1O2", "dibenzo[b,e][1,4]dioxine"},
    // thieno-, furo-, pyrrolo- on pyridine, pyrimidine, pyrazine, pyridazine
    {"c1cc2ccsc2cn1", "thieno[2,3-c]pyridine"},
    {"c1cc2sccc2cn1", "thieno[3,2-c]pyridine"},
    {"c1cnc2ccsc2c1", "thieno[3,2-b]pyridine"},
    {"c1cnc2cscc2c1", "thieno[3,4-b]pyridine"},
    {"c1cnc2sccc2n1", "thieno[2,3-b]pyrazine"},
    {"c1ncc2cscc2n1", "thieno[3,4-d]pyrimidine"},
    {"c1cc2ccsc2nn1", "thieno[2,3-c]pyridazine"},
    {"c1cnc2occc2c1", "furo[2,3-b]pyridine"},
    {"c1cc2occc2cn1", "furo[3,2-c]pyridine"},
    {"c1cc2ccoc2cn1", "furo[2,3-c]pyridine"},
    {"c1cnc2occc2n1", "furo[2,3-b]pyrazine"},
    {"c1cc2cc[nH]c2cn1", "1H-pyrrolo[2,3-c]pyridine"},
    {"c1cc2[nH]ccc2cn1", "1H-pyrrolo[3,2-c]pyridine"},
    {"c1cnc2[nH]ccc2n1", "5H-pyrrolo[2,3-b]pyrazine"},
    {"c1cnn2cccc2c1", "pyrrolo[1,2-b]pyridazine"},
    {"c1cnc2cccn2c1", "pyrrolo[1,2-a]pyrimidine"},
    // five-membered rings fused to each other
    {"o1ccc2ccoc12", "furo[2,3-b]furan"},
    {"c1coc2sccc12", "thieno[2,3-b]furan"},
    {"c1cc2occc2s1", "thieno[3,2-b]furan"},
    {"c1c[nH]c2sccc12", "6H-thieno[2,3-b]pyrrole"},
    {"c1cc2[nH]ccc2o1", "4H-furo[3,2-b]pyrrole"},
    // imidazo-, thiazolo-, oxazolo-, pyrazolo-, triazolo-
    {"c1ccn2cncc2c1", "imidazo[1,5-a]pyridine"},
    {"c1cnc2[nH]cnc2c1", "3H-imidazo[4,5-b]pyridine"},
    {"c1ncc2[nH]cnc2c1", "3H-imidazo[4,5-c]pyridine"},
    {"c1cn2ccsc2n1", "imidazo[2,1-b]thiazole"},
    {"c1cn2ncsc2n1", "imidazo[2,1-b][1,3,4]thiadiazole"},
    {"c1cnc2ncsc2c1", "thiazolo[4,5-b]pyridine"},
    {"c1cc2scnc2cn1", "thiazolo[4,5-c]pyridine"},
    {"c1cnc2ncoc2c1", "oxazolo[4,5-b]pyridine"},
    {"c1cnc2ocnc2c1", "oxazolo[5,4-b]pyridine"},
    {"c1cc2ocnc2cn1", "oxazolo[4,5-c]pyridine"},
    {"c1cnc2[nH]ncc2c1", "1H-pyrazolo[3,4-b]pyridine"},
    {"c1ccn2ncnc2c1", "[1,2,4]triazolo[1,5-a]pyridine"},
    {"c1ccn2nncc2c1", "[1,2,3]triazolo[1,5-a]pyridine"},
    // pyrido-, pyrimido-, pyrazino- on azines
    {"c1cnc2ncncc2c1", "pyrido[2,3-d]pyrimidine"},
    {"c1ncc2ccncc2n1", "pyrido[3,4-d]pyrimidine"},
    {"c1ncc2cnccc2n1", "pyrido[4,3-d]pyrimidine"},
    {"c1cnc2cncnc2c1", "pyrido[3,2-d]pyrimidine"},
    {"c1cnc2nccnc2n1", "pyrazino[2,3-b]pyrazine"},
    {"c1ncc2cncnc2n1", "pyrimido[4,5-d]pyrimidine"},
    {"c1ncc2ncncc2n1", "pyrimido[5,4-d]pyrimidine"},
    {"C1=Cc2cccnc2OC1", "2H-pyrano[2,3-b]pyridine"},
    {"C1=Cc2cccnc2SC1", "2H-thiopyrano[2,3-b]pyridine"},
    {"c1cnc2OC=COc2c1", "[1,4]dioxino[2,3-b]pyridine"},
    {"c1cnc2SC=CSc2n1", "[1,4]dithiino[2,3-b]pyrazine"},
    {"c1cnc2c(c1)C=CC=CO2", "oxepino[2,3-b]pyridine"},
    // naphtho-, benzo[b]thieno-, benzofuro-, indolo- and other three-component systems
    {"c1ccc2c(c1)ccc1occc12", "naphtho[2,1-b]furan"},
    {"c1ccc2c(c1)ccc1ccoc12", "naphtho[1,2-b]furan"},
    {"c1ccc2cc3sccc3cc2c1", "naphtho[2,3-b]thiophene"},
    {"c1ccc2c(c1)ccc1sccc12", "naphtho[2,1-b]thiophene"},
    {"c1ccc2cc3[nH]cnc3cc2c1", "1H-naphtho[2,3-d]imidazole"},
    {"c1ccc2c(c1)sc1ncncc12", "benzothieno[2,3-d]pyrimidine"},
    {"c1ccc2c(c1)sc1cncnc12", "benzothieno[3,2-d]pyrimidine"},
    {"c1ccc2c(c1)sc1ncccc12", "benzothieno[2,3-b]pyridine"},
    {"c1ccc2c(c1)sc1cccnc12", "benzothieno[3,2-b]pyridine"},
    {"c1ccc2c(c1)oc1cncnc12", "benzofuro[3,2-d]pyrimidine"},
    {"c1ccc2c(c1)oc1ncccc12", "benzofuro[2,3-b]pyridine"},
    {"c1ccc2c(c1)[nH]c1ncncc12", "9H-pyrimido[4,5-b]indole"},
    {"c1ccc2c(c1)[nH]c1nc3ccccc3nc12", "6H-indolo[2,3-b]quinoxaline"},
    {"c1ccc2nc3sccc3cc2c1", "thieno[2,3-b]quinoline"},
    {"c1ccc2c(c1)c1nncnc1[nH]2", "5H-[1,2,4]triazino[5,6-b]indole"},
    {"c1ccc2nc3ncc4ccccc4c3nc2c1", "isoquino[3,4-b]quinoxaline"},
    {"C1c2ccccc2-c2nc3ccccc3nc21", "11H-indeno[1,2-b]quinoxaline"},
    // indeno-pyrazoles pair fully without indicated hydrogen (drawn in the Kekule
    // form their names read as: the conjugated part is no aromatic ring)
    {"C1=NN=C2C1=Cc1ccccc12", "indeno[1,2-c]pyrazole"},
    {"C1=NN=C2C=c3ccccc3=C12", "indeno[2,1-c]pyrazole"},
    {"c1ccc2c(c1)nc1ccccn12", "benzimidazo[1,2-a]pyridine"},
    {"c1ccc2cc3ncccc3cc2c1", "benzo[g]quinoline"},
    {"c1ccc2c(c1)ccc1cccnc12", "benzo[h]quinoline"},
    {"c1ccc2c(c1)ccc1ncccc12", "benzo[f]quinoline"},
    {"c1ccc2cc3nccnc3cc2c1", "benzo[g]quinoxaline"},
    {"c1ccc2c(c1)nnc1ccccc12", "benzo[c]cinnoline"},
};

// The same kind of systems with substituents, suffixes, hydro prefixes and
// indicated or added hydrogen: the locants follow the fused numbering.
constexpr NamedSystem kDerivatives[] = {
    {"OC(=O)c1cc2ccncc2s1", "thieno[2,3-c]pyridine-2-carboxylic acid"},
    {"Nc1cc2ccncc2s1", "thieno[2,3-c]pyridin-2-amine"},
    {"OC(=O)c1cc2ccsc2[nH]1", "6H-thieno[2,3-b]pyrrole-5-carboxylic acid"},
    {"OC(=O)c1cc2ccc3ccccc3c2o1", "naphtho[1,2-b]furan-2-carboxylic acid"},
    {"N#Cc1c[nH]c2cnccc12", "1H-pyrrolo[2,3-c]pyridine-3-carbonitrile"},
    {"Cc1nc2cccnc2[nH]1", "2-methyl-3H-imidazo[4,5-b]pyridine"},
    {"Nc1ncnc2[nH]c3ccccc3c12", "9H-pyrimido[4,5-b]indol-4-amine"},
    {"O=c1[nH]ccc2sccc12", "thieno[3,2-c]pyridin-4(5H)-one"},
    {"O=c1[nH]ccc2occc12", "furo[3,2-c]pyridin-4(5H)-one"},
    {"C1Cc2sccc2CN1", "4,5,6,7-tetrahydrothieno[3,2-c]pyridine"},
    {"C1Cc2ccsc2CN1", "4,5,6,7-tetrahydrothieno[2,3-c]pyridine"},
    // ticlopidine
    {"Clc1ccccc1CN1CCc2sccc2C1", "5-((2-chlorophenyl)methyl)-4,5,6,7-tetrahydrothieno[3,2-c]pyridine"},
    {"Nc1ncnc2sc3c(c12)CCCC3", "5,6,7,8-tetrahydrobenzothieno[2,3-d]pyrimidin-4-amine"},
    {"C1CSC2=C(C1)C3=C(C=CC=C3)C=C2", "2,3-dihydro-1H-naphtho[2,1-b]thiopyran"},
    {"C1COc2ncccc2O1", "2,3-dihydro[1,4]dioxino[2,3-b]pyridine"},
    {"O=C1c2ccccc2-c2nc3ccccc3nc21", "11H-indeno[1,2-b]quinoxalin-11-one"},
    // indeno[1,2-c]pyrazoles: the pyrazole is the base, the hydrogen on either
    // nitrogen, substituents on either ring, the saturated carbocycles
    {"C1c2ccccc2-c2[nH]ncc12", "1,4-dihydroindeno[1,2-c]pyrazole"},
    {"C1c2ccccc2-c2n[nH]cc12", "2,4-dihydroindeno[1,2-c]pyrazole"},
    {"c1ccc2c(c1)Cc1[nH]ncc1-2", "1,8-dihydroindeno[2,1-c]pyrazole"},
    {"Cc1ccc-2c(c1)Cc3cn[nH]c23", "6-methyl-1,4-dihydroindeno[1,2-c]pyrazole"},
    {"Clc1ccc2c(c1)-c1[nH]ncc1C2", "7-chloro-1,4-dihydroindeno[1,2-c]pyrazole"},
    {"Cn1cc2c(n1)-c1ccccc1C2", "2-methyl-2,4-dihydroindeno[1,2-c]pyrazole"},
    {"CC1(C)c2ccccc2-c2[nH]nc(C)c21", "3,4,4-trimethyl-1,4-dihydroindeno[1,2-c]pyrazole"},
    {"OC(=O)c1n[nH]c2c1Cc1ccccc1-2", "1,4-dihydroindeno[1,2-c]pyrazole-3-carboxylic acid"},
    {"O=C1c2ccccc2-c2[nH]ncc12", "indeno[1,2-c]pyrazol-4(1H)-one"},
    {"C1CCC2C(C1)Cc1c[nH]nc12", "2,4,4a,5,6,7,8,8a-octahydroindeno[1,2-c]pyrazole"},
    // the earliest letter, once the mancude form's Kekule structure is no obstacle
    {"C1=Cc2cc[nH]c2C1", "1,6-dihydrocyclopenta[b]pyrrole"},
    {"C1=NCc2cc[nH]c21", "1,4-dihydropyrrolo[3,4-b]pyrrole"},
    // a benzothiazole with a substituent on its benzene ring, and omeprazole's benzimidazole
    {"CC(=O)Nc1nc2ccc(C)cc2s1", "N-(6-methyl-1,3-benzothiazol-2-yl)acetamide"},
    {"COc1ccc2nc([nH]c2c1)S(=O)Cc1ncc(C)c(OC)c1C",
     "6-methoxy-2-(((4-methoxy-3,5-dimethylpyridin-2-yl)methyl)sulfinyl)-1H-benzimidazole"},
    {"ClC1=CC2=C(NC=N2)C=C1", "5-chloro-1H-benzimidazole"},
    {"CCOC(=O)C1=CN=C2N=C(N)C=CC2=C1O", "ethyl 7-amino-4-hydroxy-1,8-naphthyridine-3-carboxylate"},
};

// Systems with several benzo rings, each in two atom orders (the rings are found
// in another order each time): one name, the benzo letters in alphabetical order.
constexpr NamedSystem kBenzoSystems[] = {
    {"c1cc2c(cc1)-c1c(cccc1)-c1ccccc1N2", "9H-tribenzo[b,d,f]azepine"},
    {"c12ccccc1-c1ccccc1Nc1c-2cccc1", "9H-tribenzo[b,d,f]azepine"},
    {"c1cc2c(cc1)-c1c(cccc1)-c1ccccc1O2", "tribenzo[b,d,f]oxepine"},
    {"c12ccccc1-c1ccccc1Oc1c-2cccc1", "tribenzo[b,d,f]oxepine"},
    {"c1cc2c(cc1)-c1c(cccc1)-c1ccccc1S2", "tribenzo[b,d,f]thiepine"},
    {"c12ccccc1-c1ccccc1Sc1c-2cccc1", "tribenzo[b,d,f]thiepine"},
    {"c1cc2c(cc1)C=Cc1ccccc1N2", "5H-dibenzo[b,f]azepine"},
    {"c1c2c(ccc1)C=Cc1c(cccc1)N2", "5H-dibenzo[b,f]azepine"},
    {"c1cc2c(cc1)Oc1ccccc1O2", "dibenzo[b,e][1,4]dioxine"},
    {"c1cc2c(cc1)Oc1c(cccc1)O2", "dibenzo[b,e][1,4]dioxine"},
    {"c12ccccc1COc1ccccc1C2", "6,11-dihydrodibenzo[b,e]oxepine"},
    {"c1cccc2c1Cc1ccccc1OC2", "6,11-dihydrodibenzo[b,e]oxepine"},
    {"c12ccccc1C=Cc1ccccc1C2", "5H-dibenzo[a,d][7]annulene"},
    {"c12ccccc1Cc1ccccc1C=C2", "5H-dibenzo[a,d][7]annulene"},
    // Retained names of the same kind.
    {"c1ccc2c(c1)oc1ccccc12", "dibenzofuran"},
    {"o1c2ccccc2c2ccccc12", "dibenzofuran"},
    {"c1ccc2c(c1)ccc1cc3c(ccc4ccccc43)cc12", "dibenzo[a,h]anthracene"},
    {"c1cc2ccc3cc4c(ccc5ccccc54)cc3c2cc1", "dibenzo[a,h]anthracene"},
};

// A bridgehead nitrogen takes no ring double bond in the mancude parent: the
// hydro and indicated-hydrogen names of partly saturated systems that hold one.
constexpr NamedSystem kBridgeheadNitrogen[] = {
    {"C1=CN2CCCC2=N1", "6,7-dihydro-5H-pyrrolo[1,2-a]imidazole"},
    {"O=C1CCc2nccn2C1", "7,8-dihydroimidazo[1,2-a]pyridin-6(5H)-one"},
    {"C1Cc2ccccc2N2CCCC12", "1,2,3,3a,4,5-hexahydropyrrolo[1,2-a]quinoline"},
    {"C1CCn2ccnc2C1", "5,6,7,8-tetrahydroimidazo[1,2-a]pyridine"},
    {"C1Cn2cnnc2CN1", "5,6,7,8-tetrahydro[1,2,4]triazolo[4,3-a]pyrazine"},
    {"c1cc2n(c1)CCCC2", "5,6,7,8-tetrahydroindolizine"},
    {"C1Cc2cccn2C1", "2,3-dihydro-1H-pyrrolizine"},
    {"Cn1c2c(c3ccccc31)CCCC2", "9-methyl-2,3,4,9-tetrahydro-1H-carbazole"},
};

void check_named(const NamedSystem* begin, const NamedSystem* end) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit");
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const NamedSystem* c = begin; c != end; ++c) {
    const std::string name = whole_name(c->smiles);
    EXPECT_EQ(name, c->name) << c->smiles;
    EXPECT_EQ(name.find("cyclo["), std::string::npos) << "a von Baeyer name for " << c->smiles;
    try {
      pairs.emplace_back(write_smiles(name_to_graph(c->name)), c->smiles);
    } catch (const std::exception& e) {
      ADD_FAILURE() << c->name << " does not read back: " << e.what();
    }
  }
  fixture::expect_rdkit_equal(pairs);
}

TEST(FusionNames, FusedSystemsWithoutRetainedNames) {
  for (const NamedSystem& c : kSystems)
    for (const RetainedFusedTemplate& t : retained_fused_templates(true))
      EXPECT_NE(t.name, c.name) << "a retained template";
  check_named(std::begin(kSystems), std::end(kSystems));
}

TEST(FusionNames, DerivativesCarryTheFusedNumbering) { check_named(std::begin(kDerivatives), std::end(kDerivatives)); }

TEST(FusionNames, ABridgeheadNitrogenKeepsItsSystemsHydroNames) {
  check_named(std::begin(kBridgeheadNitrogen), std::end(kBridgeheadNitrogen));
}

TEST(FusionNames, BenzoLettersStandInOrderWhateverTheAtomOrder) {
  check_named(std::begin(kBenzoSystems), std::end(kBenzoSystems));
}

// A drawn system is named only by a name that reads back to it as drawn: the fully
// paired indeno[2,1-c]pyrazole in the Kekule form its name does not read as keeps
// its von Baeyer name (the other form is in the table above).
TEST(FusionNames, ADrawnSystemTakesOnlyANameThatReadsAsDrawn) {
  EXPECT_EQ(whole_name("C1=C2N=NC=C2c2ccccc21"), "10,11-diazatricyclo[7.3.0.0^{2,7}]dodeca-1(12),2,4,6,8,10-hexaene");
}

TEST(FusionNames, ASaturatedSystemWithoutAnAromaticRingKeepsItsVonBaeyerName) {
  EXPECT_EQ(whole_name("C1CCC2=NCCCN2CC1"), "1,8-diazabicyclo[5.4.0]undec-7-ene");
}

}  // namespace
}  // namespace quorvane::naming::oc
