// The last gate of every name (the read-back through the name parser), and names
// of structures this gate and the namer once got wrong or declined: each is named,
// read back through our parser, and the structure it gives is compared with the
// drawing by RDKit.
#include "naming/oc/adapter/read_back.h"

#include <sstream>

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/oc/adapter/number_atoms.h"
#include "naming/oc/base/name_parser.h"
#include "naming/oc/components/composition.h"
#include "naming/oc/fake_name_parser.h"
#include "naming/oc/named_read_back.h"
#include "support/error_text.h"
#include "support/oracle.h"

namespace quorvane::naming::oc {
namespace {

using ::quorvane::test::error_of;

using test::expect_named_and_read_back;
using test::named;

TEST(ReadBack, OneStructureDrawnTwoWaysHasOneIdentity) {
  const std::pair<const char*, const char*> same[] = {
      {"[O-][Cl+3]([O-])([O-])O", "O=Cl(=O)(=O)O"},
      {"[Na]Cl", "[Na+].[Cl-]"},
      {"CN(=O)=O", "C[N+](=O)[O-]"},
      {"C[S+](C)[O-]", "CS(C)=O"},
      {"[2H]C([2H])([2H])[2H]", "[2H]C([2H])([2H])[2H]"},
      {"[AlH3]", "[Al+3].[H-].[H-].[H-]"},
      {"[NaH]", "[Na+].[H-]"},
  };
  for (const auto& [a, b] : same)
    EXPECT_EQ(read_back_identity(parse_smiles(a)), read_back_identity(parse_smiles(b))) << a << " " << b;
  const std::pair<const char*, const char*> different[] = {
      {"CNS(=O)(=O)c1ccccc1", "CN=[S](=O)(=O)c1ccccc1"},  // one hydrogen apart
      {"C[N+](C)(C)C.[Cl-]", "CN(C)C.CCl"},              // the charges are the structure
      {"[13CH4]", "C"},
      {"C[C@H](N)O", "C[C@@H](N)O"},
      {"C[CH2]", "CC"},  // a radical is not the molecule
  };
  for (const auto& [a, b] : different)
    EXPECT_NE(read_back_identity(parse_smiles(a)), read_back_identity(parse_smiles(b))) << a << " " << b;
}

TEST(ReadBack, ANameThatGivesAnotherStructureIsNeverGiven) {
  // A parser that reads "ethanol" as propane: the name is refused, not trusted.
  test::FakeNameParser wrong;
  wrong.add("ethanol", "CCC");
  {
    const ScopedNameParser scope(wrong);
    EXPECT_EQ(error_of([] { named("CCO"); }),
              "vadezedevuv port (unported): the name 'ethanol' reads back to another structure");
    // The Number Atoms road stops at the same gate.
    const AtomNumbering n = number_atoms_by_name(parse_smiles("CCO"), AtomNumberingOptions{});
    EXPECT_TRUE(n.labels.empty());
    EXPECT_EQ(n.message, "the namer declined this structure: vadezedevuv port (unported): the name 'ethanol' reads "
                         "back to another structure");
    EXPECT_EQ(structure_name(parse_smiles("CCO")), "");
  }
  test::FakeNameParser right;
  right.add("ethanol", "OCC");
  {
    const ScopedNameParser scope(right);
    EXPECT_EQ(named("CCO"), "ethanol");
  }
  // Nor is a name the parser does not read: nothing shows what it stands for.
  test::FakeNameParser none;
  {
    const ScopedNameParser scope(none);
    EXPECT_EQ(error_of([] { named("CCO"); }),
              "vadezedevuv port (unported): the name 'ethanol' does not read back (fake parser: no structure for "
              "'ethanol')");
  }
}

TEST(ReadBack, OverValentAtomsAreDeclined) {
  // CN=[S](c1ccccc1)(=O)=O is C7H8NO2S; N-methylbenzenesulfonamide is C7H9NO2S.
  EXPECT_EQ(error_of([] { named("c1ccccc1S(=O)(=O)=NC"); }),
            "vadezedevuv port (unported): a S atom of valence 7, more than its element takes");
  EXPECT_EQ(error_of([] { named("CC(C)(C)(C)C"); }),
            "vadezedevuv port (unported): a C atom of valence 5, more than its element takes");
  // Hypervalent sulfur, phosphorus and chlorine up to their group's valence are named.
  expect_named_and_read_back({{"CS(C)(=O)=O", "(methylsulfonyl)methane"},
                              {"FS(F)(F)(F)(F)F", "hexafluoro-lambda6-sulfane"},
                              {"OCl(=O)(=O)=O", "perchloric acid"}});
}

TEST(ReadBack, HydroPrefixesOfRetainedFusedParents) {
  // Benzo[7]annulene numbers its benzo ring 1-4 and its seven-membered ring 5-9:
  // "2,3,4,5-tetrahydro-1H-benzo[7]annulene" would saturate the benzo ring.
  expect_named_and_read_back({
      {"c1ccc2c(c1)CCCCC2", "6,7,8,9-tetrahydro-5H-benzo[7]annulene"},
      {"C1=CCc2ccccc2C=C1", "5H-benzo[7]annulene"},
      {"Cc1ccc2c(c1)CCCCC2", "2-methyl-6,7,8,9-tetrahydro-5H-benzo[7]annulene"},
      {"O=C1C=CC=Cc2ccccc21", "5H-benzo[7]annulen-5-one"},
      {"C1CCc2ccccc2C1", "1,2,3,4-tetrahydronaphthalene"},
      {"C1CCc2c(C1)ccc1ccccc21", "1,2,3,4-tetrahydrophenanthrene"},
      // Indicated hydrogen takes the lowest locant the ring allows (as in
      // 2,3,4,9-tetrahydro-1H-carbazole).
      {"C1CCc2c(C1)Cc1ccccc12", "2,3,4,9-tetrahydro-1H-fluorene"},
      {"c1ccc2c(c1)Cc1ccccc12", "9H-fluorene"},
      {"C1Cc2cccc3cccc1c23", "1,2-dihydroacenaphthylene"},
      {"C1CCC2=C(C1)CC=C2", "4,5,6,7-tetrahydro-1H-indene"},
      {"C1CCc2[nH]ccc2C1", "4,5,6,7-tetrahydro-1H-indole"},
      {"C1CCc2ncccc2C1", "5,6,7,8-tetrahydroquinoline"},
      {"c1ccc2c(c1)CCc1ccccc1C2", "10,11-dihydro-5H-dibenzo[a,d][7]annulene"},
      // The sulfur of thiazolo[5,4-b]pyridine sits next to the pyridine nitrogen.
      {"c1cnc2scnc2c1", "thiazolo[5,4-b]pyridine"},
  });
}

TEST(ReadBack, RetainedRingsStateTheirIndicatedHydrogen) {
  expect_named_and_read_back({
      {"c1ccc2[nH]ncc2c1", "1H-indazole"},
      {"c1ccc2c(c1)cn[nH]2", "1H-indazole"},
      {"Cn1cc2ccccc2n1", "2-methyl-2H-indazole"},
      {"c1ncc2nc[nH]c2n1", "9H-purine"},
      {"c1ccc2c(c1)[nH]c1ccccc12", "9H-carbazole"},
      {"c1ccc2c(c1)Cc1ccccc1O2", "9H-xanthene"},
      {"c1nc[nH]n1", "1H-1,2,4-triazole"},
      {"C1=CC=CNC=C1", "1H-azepine"},
      {"c1ccc2[nH]ccc2c1", "1H-indole"},
      {"c1ccc2[nH]cnc2c1", "1H-benzimidazole"},
      {"C1=Nc2ccccc2C1", "3H-indole"},
  });
}

TEST(ReadBack, SuffixesStateTheHydrogenTheyAdd) {
  expect_named_and_read_back({
      {"Cc1c[nH]c(=O)[nH]c1=O", "5-methylpyrimidine-2,4(1H,3H)-dione"},
      {"O=C1C=CCN1", "1,5-dihydro-2H-pyrrol-2-one"},
      {"O=c1ccc2ccccc2[nH]1", "quinolin-2(1H)-one"},
      {"O=c1cccc[nH]1", "pyridin-2(1H)-one"},
      {"O=c1cccco1", "2H-pyran-2-one"},
      {"O=C1C=CCO1", "furan-2(5H)-one"},
      {"O=C1OCc2ccccc21", "2-benzofuran-1(3H)-one"},
      {"O=C1C=CC(=O)c2ccccc21", "naphthalene-1,4-dione"},
      {"Cn1cnc2c1c(=O)[nH]c(=O)n2C", "3,7-dimethyl-3,7-dihydro-1H-purine-2,6-dione"},
      {"CC1=NN(C(=O)C1)c1ccccc1", "5-methyl-2-phenyl-2,4-dihydro-3H-pyrazol-3-one"},
      {"N=C1NC=CS1", "1,3-thiazol-2(3H)-imine"},
  });
}

// The small molecules the rules name as a whole: the one-atom species and parent
// hydrides, the oxoacids, the one-carbon parents (hydrogen cyanide, urea, thiourea,
// guanidine, carbamic, carbonic and formic acid), and the molecules with names of
// their own; the general road never gets to them ("methanedial" was carbon dioxide).
TEST(ReadBack, SmallMoleculesByTheirOwnNames) {
  expect_named_and_read_back({
      {"O", "water"},
      {"N", "ammonia"},
      {"[NH2-]", "azanide"},
      {"[SH-]", "sulfanide"},
      {"[H-]", "hydride"},
      {"F", "hydrogen fluoride"},
      {"Br", "hydrogen bromide"},
      {"I", "hydrogen iodide"},
      {"[Mg+2]", "magnesium(2+)"},
      {"B", "borane"},
      {"[GeH4]", "germane"},
      {"[AsH3]", "arsane"},
      {"[SeH2]", "selane"},
      {"[TeH2]", "tellane"},
      {"[SiH3-]", "silanide"},
      {"[AlH3]", "aluminium hydride"},
      {"[Na+].[H-]", "sodium hydride"},
      {"OCl", "hypochlorous acid"},
      {"OCl=O", "chlorous acid"},
      {"OCl(=O)=O", "chloric acid"},
      {"OBr(=O)=O", "bromic acid"},
      {"OI(=O)(=O)=O", "periodic acid"},
      {"O[As](O)(O)=O", "arsoric acid"},
      {"OC(=O)C(=O)O", "oxalic acid"},
      {"COC(=O)OC", "dimethyl carbonate"},
      {"[NH4+]", "ammonium"},
      {"[OH-]", "hydroxide"},
      {"[OH3+]", "oxonium"},
      {"[PH4+]", "phosphanium"},
      {"Cl", "hydrogen chloride"},
      {"[Cl-]", "chloride"},
      {"[Na+]", "sodium(1+)"},
      {"[SiH4]", "silane"},
      {"[BH4-]", "boranuide"},
      {"P", "phosphane"},
      {"S", "sulfane"},
      {"NN", "hydrazine"},
      {"OC(O)=O", "carbonic acid"},
      {"OS(O)(=O)=O", "sulfuric acid"},
      {"O[N+]([O-])=O", "nitric acid"},
      {"OP(O)(O)=O", "phosphoric acid"},
      {"OCl(=O)(=O)=O", "perchloric acid"},
      {"C", "methane"},
      {"CO", "methanol"},
      {"C#N", "hydrogen cyanide"},
      {"OC=O", "formic acid"},
      {"NC(N)=O", "urea"},
      {"NC(N)=S", "thiourea"},
      {"NC(N)=N", "guanidine"},
      {"NC(=O)O", "carbamic acid"},
      {"O=C=O", "carbon dioxide"},
      {"[C-]#[O+]", "carbon monoxide"},
      {"S=C=S", "carbon disulfide"},
      {"O=C=S", "carbonyl sulfide"},
      {"ClC(Cl)=O", "carbonyl dichloride"},
      {"O=S=O", "sulfur dioxide"},
      {"O=S(=O)=O", "sulfur trioxide"},
      {"O=S(Cl)Cl", "thionyl chloride"},
      {"O=S(=O)(Cl)Cl", "sulfuryl chloride"},
      {"OO", "hydrogen peroxide"},
      {"NO", "hydroxylamine"},
      // A carbon without hydrogen carries no aldehyde.
      {"C=C=O", "ethenone"},
      {"CNC(=S)NC", "1,3-dimethylthiourea"},
  });
}

// Acid, amide and amidine carbons cited as prefixes of a branch, and onium rings
// with their indicated hydrogen.
TEST(ReadBack, PrefixesOnOneCarbonAndOniumRings) {
  expect_named_and_read_back({
      {"N=C(N)NCCC[C@H](N)C(=O)O", "(2S)-2-amino-5-(carbamimidoylamino)pentanoic acid"},
      {"N=C(N)NCCC[C@@H](N)C(=O)O", "(2R)-2-amino-5-(carbamimidoylamino)pentanoic acid"},
      {"OC(=O)CN(CC(O)=O)CC(O)=O", "2-(bis(carboxymethyl)amino)acetic acid"},
      {"NC(=O)CCN(CCC(N)=O)CCC(N)=O", "3-(bis(3-amino-3-oxopropyl)amino)propanamide"},
      {"CCOC(=O)NC(N)=O", "ethyl carbamoylcarbamate"},
      {"c1ccc(cc1)N1N=C(N=[N+]1c1ccccc1)c1ccccc1", "2,3,5-triphenyl-2H-tetrazol-3-ium"},
      {"c1ccc2[nH]c[nH+]c2c1", "1H-benzimidazol-3-ium"},
      // A ylidene substituent of a retained ring, with the ring's hydrogen.
      {"CC(=O)NN=C1C(=O)Nc2ccccc21", "N-((2-oxo-1,2-dihydro-3H-indol-3-ylidene)amino)acetamide"},
      {"NC(=S)NN=C1C(=O)Nc2ccccc21", "3-(carbamothioylhydrazono)indolin-2-one"},
      {"CCOC(=O)C=C1C=Cc2ccccc21", "ethyl 2-(1H-inden-1-ylidene)acetate"},
      {"CC(=O)NN=C1CCCc2ccccc12", "N-((3,4-dihydronaphthalen-1(2H)-ylidene)amino)acetamide"},
      // Azine and azo nitrogens are no amines.
      {"CC(C)=NN=C(C)C", "2-(((propan-2-ylidene)amino)imino)propane"},
      {"Nc1ccc(N=Nc2ccccc2)cc1", "4-(phenyldiazenyl)aniline"},
  });
}

// Where a name would say less than it should, the structure is declined
// ("N,N-diphenylbutane-2,3-dione dihydrazone" puts both phenyls on one nitrogen;
// "(E,Z)" on two aldehyde hydrazones does not say which is which).
TEST(ReadBack, DeclinedWhereTheRulesLeaveTheNameOpen) {
  EXPECT_EQ(named("CC(=NNc1ccccc1)C(C)=NNc1ccccc1"), "N2,N3-diphenylbutane-2,3-dione dihydrazone");
  for (const char* smiles : {"c1ccc(N/N=C/c2ccc(/C=N\\Nc3ccccc3)cc2)cc1", "c1ccc(N/N=C/c2ccc(C=NNc3ccccc3)cc2)cc1"})
    EXPECT_EQ(error_of([&] { named(smiles); }),
              "vadezedevuv port (unported): E and Z on several aldehyde hydrazones have no locants to tell them apart")
        << smiles;
  EXPECT_EQ(named("CC(=NN)C(C)=NN"), "butane-2,3-dione dihydrazone");
  EXPECT_NE(error_of([] { named("CCOC(=O)C(=O)Cl"); }).find("substituted formic acid parent"), std::string::npos);
  EXPECT_EQ(named("CCOC(=O)C(O)=O"), "ethyl hydrogen oxalate");
}

// The N-substituents of several hydrazones carry the locant of their group's
// carbon (N2, N3), lowest to the substituent cited first, and stand in front even
// of a parent holding nitrogen; they were declined.
TEST(ReadBack, NSubstituentsOfSeveralHydrazones) {
  expect_named_and_read_back({
      {"CC1(C)CC(=NNc2ccccc2)CC(=NNc2ccccc2)C1", "5,5-dimethyl-N1,N3-diphenylcyclohexane-1,3-dione dihydrazone"},
      {"CC(=NN(C)C)C(C)=NN(C)C", "N2,N2,N3,N3-tetramethylbutane-2,3-dione dihydrazone"},
      {"CC(=NNc1ccccc1)CCC(C)=NNC", "N2-methyl-N5-phenylhexane-2,5-dione dihydrazone"},
      {"CC(=NNc1ccccc1)C(C)=NN", "N2-phenylbutane-2,3-dione dihydrazone"},
      {"c1ccc(NN=Cc2cccc(C=NNc3ccccc3)n2)cc1", "N2,N6-diphenylpyridine-2,6-dicarbaldehyde dihydrazone"},
      {"O=[N+]([O-])c1ccc(NN=Cc2ccc(C=NNc3ccc([N+](=O)[O-])cc3[N+](=O)[O-])cc2)c([N+](=O)[O-])c1",
       "N1,N4-bis(2,4-dinitrophenyl)benzene-1,4-dicarbaldehyde dihydrazone"},
      {"C/C(=N\\Nc1ccccc1)/C(C)=N/Nc1ccccc1", "(2E,3E)-N2,N3-diphenylbutane-2,3-dione dihydrazone"},
      {"c1ccc(N/N=C/c2ccc(/C=N/Nc3ccccc3)cc2)cc1", "(E,E)-N1,N4-diphenylbenzene-1,4-dicarbaldehyde dihydrazone"},
      {"c1ccccc1NN=CCCC=NNc1ccccc1", "N1,N4-diphenylbutanedial dihydrazone"},
      // Chain dials were declined: the parser read "butanedial" as 2-oxobutanal.
      {"NN=CCCCCC=NN", "hexanedial dihydrazone"},
      {"O=CCCC=O", "butanedial"},
      // One hydrazone keeps its N, in the suffix word beside a parent with nitrogen.
      {"CN(C)N=Cc1ccncc1", "pyridine-4-carbaldehyde dimethylhydrazone"},
  });
}

// Polycyclic arenes whose ring signature is a retained parent's but whose shape
// is not: named by their own skeleton (they were declined for want of the
// retained parent's numbering).
TEST(ReadBack, PolycyclesThatShareARetainedParentsSignature) {
  expect_named_and_read_back({
      {"c1ccc2c(c1)ccc1cc3ccc4ccccc4c3cc21",
       "pentacyclo[16.4.0.0^{2,15}.0^{4,13}.0^{5,10}]docos-1(22),2,4(13),5,7,9,11,14,16,18,20-undecaene"},
      {"c1ccc2cc3c(cc2c1)ccc1c3ccc2ccccc21",
       "pentacyclo[16.4.0.0^{2,15}.0^{5,14}.0^{7,12}]docos-1(22),2(15),3,5,7,9,11,13,16,18,20-undecaene"},
      {"c1ccc2c(c1)ccc1cc3c(ccc4ccccc43)cc21", "dibenzo[a,h]anthracene"},
      {"c1ccc2cc3cc4cc5ccccc5cc4cc3cc2c1", "pentacene"},
  });
}

// C=N-NH-C(=O)NH2 and its sulfur analogue are the semicarbazone of the carbonyl
// compound (they were "1-amino-N-(phenylmethylideneamino)formamide"); below a
// senior group the carbamoylhydrazono prefix. An N-substituted one, and two on
// chain aldehydes (their multiplied term is not read back yet), keep the amide.
TEST(ReadBack, SemicarbazonesAndThiosemicarbazones) {
  expect_named_and_read_back({
      {"NC(=O)NN=Cc1ccccc1", "benzaldehyde semicarbazone"},
      {"CC(C)=NNC(N)=O", "propan-2-one semicarbazone"},
      {"NC(=S)NN=CC1=CC=CC=N1", "pyridine-2-carbaldehyde thiosemicarbazone"},
      {"CC(=NNC(N)=S)c1ccccc1", "1-phenylethan-1-one thiosemicarbazone"},
      {"NC(=S)NN=C1CCCCC1", "cyclohexanone thiosemicarbazone"},
      {"NC(=O)NN=CC=CC1=CC=CC=C1", "3-phenylprop-2-enal semicarbazone"},
      {"NC(=O)NN=C1CCC(CC1)=NNC(N)=O", "cyclohexane-1,4-dione disemicarbazone"},
      {"NC(=O)NN=Cc1ccc(C=NNC(N)=O)cc1", "benzene-1,4-dicarbaldehyde disemicarbazone"},
      {"NC(=O)NN=Cc1ccc(cc1)C(O)=O", "4-((carbamoylhydrazono)methyl)benzoic acid"},
      {"NC(=O)NN=C1CCC(=O)CC1", "4-(carbamoylhydrazono)cyclohexanone"},
      // The configuration of C=N is stated as for a hydrazone.
      {"NC(=O)N/N=C/c1ccccc1", "(E)-benzaldehyde semicarbazone"},
      {"NC(=O)N/N=C\\c1ccccc1", "(Z)-benzaldehyde semicarbazone"},
      {"NC(=S)N/N=C(/C)c1ccccc1", "(1Z)-1-phenylethan-1-one thiosemicarbazone"},
      {"CNC(=O)NN=Cc1ccccc1", "N-methyl-1-(((phenylmethylidene)amino)amino)formamide"},
      {"NC(=O)NN=CCCC=NNC(N)=O", "1-amino-N-((4-(carbamoylhydrazono)butylidene)amino)formamide"},
  });
}

// A carboxylic acid on a substituent chain is its carboxy prefix (it was
// hydroxy and oxo on the chain's end: bis(2-hydroxy-2-oxoethyl)amino).
TEST(ReadBack, CarboxyPrefixesOnSubstituentChains) {
  expect_named_and_read_back({
      {"OC(=O)CCN(CCC(O)=O)CCC(O)=O", "3-(bis(2-carboxyethyl)amino)propanoic acid"},
      {"OC(=O)C(C)N(C)C(C)C(O)=O", "2-((1-carboxyethyl)(methyl)amino)propanoic acid"},
      {"OC(=O)COC1=CC=CC(=C1)OCC(O)=O", "2-(3-(carboxymethoxy)phenoxy)acetic acid"},
      {"OC(=O)CC1=CC=C(SSC2=CC=C(CC(O)=O)C=C2)C=C1",
       "2-(4-(((4-(carboxymethyl)phenyl)sulfanyl)sulfanyl)phenyl)acetic acid"},
  });
}

// Benzoic stems where the systematic form was left (benzenecarbohydrazide,
// benzene-1-carbonyl chloride).
TEST(ReadBack, BenzoicStemsOfHydrazidesHydrazonesAndAcidHalides) {
  expect_named_and_read_back({
      {"NNC(=O)C1=CC=CC=C1", "benzohydrazide"},
      {"O=C(NNC(=O)c1ccccc1)c1ccccc1", "N'-benzoylbenzohydrazide"},
      {"c1ccccc1C=NNc1ccccc1", "N-phenylbenzaldehyde hydrazone"},
      {"NNC(=O)C1=C(O)C=CC=C1", "2-hydroxybenzohydrazide"},
      {"ClC(=O)c1ccccc1", "benzoyl chloride"},
      {"[O-][N+](=O)C1=CC(=CC(=C1)C(Cl)=O)[N+]([O-])=O", "3,5-dinitrobenzoyl chloride"},
  });
}

// A thioxo methyl with one substituent is carbonothioyl, as the oxo one is
// carbonyl (it was (morpholin-4-yl)(thioxo)methyl).
TEST(ReadBack, ThioxoMethylSubstituentsAreCarbonothioyl) {
  expect_named_and_read_back({
      {"NC(=O)CCSC(=S)N1CCOCC1", "3-(((morpholin-4-yl)carbonothioyl)sulfanyl)propanamide"},
      {"NC(=O)CCSC(=O)N1CCOCC1", "3-(((morpholin-4-yl)carbonyl)sulfanyl)propanamide"},
      {"CCOC(=S)Sc1ccccc1", "(((ethoxy)carbonothioyl)sulfanyl)benzene"},
  });
}

// Salts drawn as separate ions with their waters and hydrogen halides: one
// whole-molecule name, read back with the waters and halides its words state.
TEST(ReadBack, HydratesAndHydrohalides) {
  expect_named_and_read_back({
      {"[Cu+2].[O-]S(=O)(=O)[O-].O.O.O.O.O", "copper(II) sulfate pentahydrate"},
      {"[Na+].[Na+].[Cl-].[Cl-].O", "sodium chloride hemihydrate"},
      {"[Ca+2].[Ca+2].[Cl-].[Cl-].[Cl-].[Cl-].O", "calcium chloride hemihydrate"},
      {"[Ca+2].[Cl-].[Cl-].O.O", "calcium chloride dihydrate"},
      {"CC(=O)[O-].[Na+].O.O.O", "sodium acetate trihydrate"},
      {"OC(=O)C(=O)O.O.O", "oxalic acid dihydrate"},
      {"c1ccncc1.Cl", "pyridine hydrochloride"},
      {"c1ccncc1.Cl.Cl", "pyridine dihydrochloride"},
  });
  // The composition the words state must be the drawing's: thirteen waters have
  // no word, and the components are named one by one.
  EXPECT_EQ(named("[Na+].[Cl-].O.O.O.O.O.O.O.O.O.O.O.O.O"),
            "sodium chloride water water water water water water water water water water water water water");
  // The parser reads no hemihydrate of a hydrohalide: "pyridine hydrochloride
  // hemihydrate" is not given, the components are.
  EXPECT_EQ(named("c1ccncc1.c1ccncc1.Cl.Cl.O"), "hydrogen chloride hydrogen chloride pyridine pyridine water");
}

// "methyl phosphate" alone may mean the acid monoester, its dianion or (in older
// usage) the triester, and the parser refuses it: the dianion is not named so.
// With its hydrogens stated the ester names read back.
TEST(ReadBack, AMonoesterDianionIsNotGivenTheNameTheParserRefuses) {
  EXPECT_EQ(structure_name(parse_smiles("COP([O-])([O-])=O")), "");
  expect_named_and_read_back({
      {"COP(O)([O-])=O", "methyl hydrogen phosphate"},
      {"COP(O)(O)=O", "methyl dihydrogen phosphate"},
  });
}

// Chains and rings of more than a hundred carbons take the hundreds' stem (hect,
// dict, trict) after the units and tens, and their names read back. Past 300 heavy
// atoms Number Atoms and the descriptions decline before naming.
TEST(ReadBack, ChainsAndRingsOfMoreThanAHundredCarbons) {
  const std::pair<int, const char*> chains[] = {
      {101, "henhectane"},        {110, "decahectane"},          {111, "undecahectane"},
      {121, "henicosahectane"},   {150, "pentacontahectane"},    {199, "nonanonacontahectane"},
      {200, "dictane"},           {201, "hendictane"},           {222, "docosadictane"},
      {250, "pentacontadictane"}, {299, "nonanonacontadictane"}, {300, "trictane"},
  };
  const std::pair<int, const char*> rings[] = {
      {110, "cyclodecahectane"}, {150, "cyclopentacontahectane"}, {199, "cyclononanonacontahectane"},
      {200, "cyclodictane"},     {250, "cyclopentacontadictane"}, {300, "cyclotrictane"},
  };
  std::vector<std::string> smiles;
  std::vector<const char*> names;
  for (const auto& [n, name] : chains) {
    smiles.push_back(std::string(size_t(n), 'C'));
    names.push_back(name);
  }
  for (const auto& [n, name] : rings) {
    smiles.push_back("C1" + std::string(size_t(n) - 2, 'C') + "C1");
    names.push_back(name);
  }
  smiles.push_back("C=C" + std::string(148, 'C'));
  names.push_back("pentacontahect-1-ene");
  smiles.push_back("OC" + std::string(149, 'C'));
  names.push_back("pentacontahectan-1-ol");
  std::vector<test::NamedCase> cases;
  for (size_t i = 0; i < smiles.size(); ++i) cases.push_back({smiles[i].c_str(), names[i]});
  expect_named_and_read_back(cases);
  EXPECT_EQ(structure_name(parse_smiles(std::string(301, 'C'))), "");
}

}  // namespace
}  // namespace quorvane::naming::oc
