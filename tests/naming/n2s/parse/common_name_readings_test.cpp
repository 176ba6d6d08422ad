// Everyday names whose literal reading is not what chemists mean, or that leave out
// what the structure needs: each reads to the intended structure (judged by RDKit)
// or is refused.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "naming/n2s/name_cases.h"
#include "naming/n2s/parse/name_normalisation.h"

namespace quorvane::naming {
namespace {

TEST(CommonNameReadings, TrivialAndHyphenatedOxideNames) {
  fixture::expect_names_give({
      {"diketopiperazine", "O=C1CNC(=O)CN1"},
      {"2,5-diketopiperazine", "O=C1CNC(=O)CN1"},
      {"1,4-dimethyldiketopiperazine", "CN1CC(=O)N(C)CC1=O"},
      {"3,6-dimethyldiketopiperazine", "CC1NC(=O)C(C)NC1=O"},
      {"2,3-diketopiperazine", "O=C1NCCNC1=O"},
      {"thietane-1,1-dioxide", "O=S1(=O)CCC1"},
      {"thietane 1,1-dioxide", "O=S1(=O)CCC1"},
      {"sulfolane", "O=S1(=O)CCCC1"},
      {"tetrahydrothiophene 1,1-dioxide", "O=S1(=O)CCCC1"},
      {"pyridine 1-oxide", "[O-][n+]1ccccc1"},
      {"pyridine-1-oxide", "[O-][n+]1ccccc1"},
      {"2-chloropyridine-1-oxide", "[O-][n+]1ccccc1Cl"},
      {"4-methylmorpholine-4-oxide", "C[N+]1([O-])CCOCC1"},
      {"5-pyrazolone", "O=C1CC=NN1"},
      {"3-methyl-1-phenyl-5-pyrazolone", "CC1=NN(c2ccccc2)C(=O)C1"},
      {"1-phenyl-3-methyl-5-pyrazolone", "CC1=NN(c2ccccc2)C(=O)C1"},
      {"4,4-dimethyl-5-pyrazolone", "CC1(C)C=NNC1=O"},
      {"lithium diisopropylamide", "[Li+].CC(C)[N-]C(C)C"},
      {"sodium amide", "[Na+].[NH2-]"},
      {"lithium amide", "[Li+].[NH2-]"},
      {"lithium bis(trimethylsilyl)amide", "[Li+].C[Si](C)(C)[N-][Si](C)(C)C"},
      {"sodium methoxide", "C[O-].[Na+]"},
      {"potassium tert-butoxide", "CC(C)(C)[O-].[K+]"},
      {"erythritol", "OC[C@@H](O)[C@@H](O)CO"},
      {"D-threitol", "OC[C@@H](O)[C@H](O)CO"},
      {"L-threitol", "OC[C@H](O)[C@@H](O)CO"},
  });
}

TEST(CommonNameReadings, HyphenBeforeATrailingOxideBecomesASpace) {
  EXPECT_EQ(space_before_trailing_oxide("thietane-1,1-dioxide"), "thietane 1,1-dioxide");
  EXPECT_EQ(space_before_trailing_oxide("Pyridine-1-Oxide"), "Pyridine 1-Oxide");
  EXPECT_EQ(space_before_trailing_oxide("quinoxaline-1,4-dioxide"), "quinoxaline 1,4-dioxide");
  // Already spaced, not locanted, or not at the end: left alone.
  for (const char* kept : {"pyridine 1-oxide", "trimethylamine-oxide", "ethylene oxide", "1-oxidopyridine",
                           "2-(1-oxide)ethane", "sodium 2-oxide"})
    EXPECT_EQ(space_before_trailing_oxide(kept), kept);
}

TEST(CommonNameReadings, PyrazoloneTakesTheRingHydrogenAtFour) {
  EXPECT_EQ(pyrazolone_with_added_hydrogen("5-pyrazolone"), "pyrazol-5(4H)-one");
  EXPECT_EQ(pyrazolone_with_added_hydrogen("3-methyl-5-Pyrazolone"), "3-methyl-pyrazol-5(4H)-one");
  for (const char* kept : {"pyrazol-5-one", "3-pyrazolone", "4-(5-pyrazolonyl)benzoic acid", "15-pyrazolone"})
    EXPECT_EQ(pyrazolone_with_added_hydrogen(kept), kept);
}

TEST(CommonNameReadings, AlkaliAmidesNameTheAmideAnion) {
  EXPECT_EQ(alkali_amide_as_azanide("Lithium diisopropylamide"), "Lithium diisopropylazanide");
  EXPECT_EQ(alkali_amide_as_azanide("sodium amide"), "sodium azanide");
  for (const char* kept : {"sodium acetamide", "lithium N,N-dimethylbenzamide", "diisopropylamide",
                           "silver diisopropylamide", "lithium diisopropylamide hydrate"})
    EXPECT_EQ(alkali_amide_as_azanide(kept), kept);
}

// "benzene phosphonic acid" is benzenephosphonic acid, no mixture of benzene and
// H3PO3: a hydride word before an acid word that is also a suffix joins it.
TEST(CommonNameReadings, AHydrideWordJoinsTheAcidWordAfterIt) {
  fixture::expect_names_give({
      {"benzene phosphonic acid", "OP(O)(=O)c1ccccc1"},
      {"methane phosphonic acid", "CP(O)(O)=O"},
      {"benzene boronic acid", "OB(O)c1ccccc1"},
      {"benzene arsonic acid", "O[As](O)(=O)c1ccccc1"},
      {"cyclohexane phosphonic acid", "OP(O)(=O)C1CCCCC1"},
  });
  EXPECT_EQ(hydride_joined_to_acid_word("Benzene Phosphonous Acid"), "BenzenePhosphonous Acid");
  for (const char* kept : {"ethyl phosphonic acid", "methylene phosphonic acid", "benzene and phosphonic acid",
                           "benzene phosphonic acids", "phosphonic acid", "benzene phosphoric acid"})
    EXPECT_EQ(hydride_joined_to_acid_word(kept), kept);
}

// An acid word before an anion word, with no cation, names no salt: "citric acid
// palmitate" and "ascorbic acid palmitate" mean esters, and were read as two free
// acids. A base beside the anion keeps its reading as the salt's two parts.
TEST(CommonNameReadings, AnAcidBesideAnAnionAndNoCationIsRefused) {
  fixture::expect_names_give({
      {"pyridine acetate", "CC(=O)O.c1ccncc1"},
      {"L-lysine acetate", "NCCCC[C@H](N)C(=O)O.CC(=O)O"},
      {"urea nitrate", "NC(N)=O.O[N+]([O-])=O"},
  });
  for (const char* name : {"citric acid palmitate", "ascorbic acid palmitate", "benzoic acid benzoate"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
}

// A name that leaves a configuration unsaid must not read as one enantiomer; a
// name the reader cannot take as chemists mean it is refused, not misread.
TEST(CommonNameReadings, NamesWithoutTheirConfigurationOrCounterionAreRefused) {
  for (const char* name : {"threitol", "1,4-di-O-benzyl-threitol", "styrene dibromide", "cyclohexene dibromide",
                           "magnesium sulfate phosphate", "lead zirconate titanate"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
}

// Ring anions: a proton comes off a hydrogen the parent has (phospholide, pyrrolide),
// a hydride adds to boron (boratabenzene, aromatic as its carbon analogue); where the
// ring atom has no hydrogen, or a group fills its valence, the name needs indicated
// hydrogen and is refused rather than given one.
TEST(CommonNameReadings, RingAnionsTakeTheHydrogenTheParentHas) {
  fixture::expect_names_give({
      {"1H-phosphol-1-ide", "C1=C[P-]C=C1"},
      {"pyrrol-1-ide", "C1=C[N-]C=C1"},
      {"borinin-1-uide", "[BH-]1=CC=CC=C1"},
      {"1-phenylborinin-1-uide", "C1=CC=[B-](C2=CC=CC=C2)C=C1"},
      {"1-methyl-2H-borinine", "CB1CC=CC=C1"},
      {"phosphanide", "[PH2-]"},
      // A carbon of a mancude ring gives up its one hydrogen (it kept it, [cH-], a
      // ring of six with seven pi electrons); cyclopentadienide keeps one of two.
      {"benzen-1-ide", "[c-]1ccccc1"},
      {"pyridine-4-ide-3-carbonitrile", "N#Cc1cncc[c-]1"},
      {"thiophen-2-ide", "[c-]1cccs1"},
      {"1H-pyrrol-2-ide", "[c-]1ccc[nH]1"},
      {"pyridin-1-ium-4-ide", "[c-]1cc[nH+]cc1"},
      {"cyclopenta-2,4-dien-1-ide", "[cH-]1cccc1"},
      {"9H-fluoren-9-ide", "[cH-]1c2ccccc2c2ccccc12"},
  });
  for (const char* name : {"phosphinin-1-ide", "borinin-1-ide", "pyridin-1-ide", "1-methylborinine", "10-methylacridine"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
}

// The pyrimidine bases: the unlocanted halouracils are the 5-halo compounds; any
// other unlocanted prefix (methyluracil: 5 is thymine, 6 the common one) is
// refused rather than put on N1. An acyl prefix fits only an N-H, so without the
// nucleobase's own refusal it would land on N1, where formylcytosine and
// carboxycytosine (the 5-compounds) and acetylcytosine (N4) never are. Fluoran is
// the dye parent, fluorane HF.
TEST(CommonNameReadings, HalouracilsAndFluoran) {
  fixture::expect_names_give({
      {"fluorouracil", "O=C1NC=C(F)C(=O)N1"},
      {"bromouracil", "O=C1NC=C(Br)C(=O)N1"},
      {"iodouracil", "O=C1NC=C(I)C(=O)N1"},
      {"5-fluorouracil", "O=C1NC=C(F)C(=O)N1"},
      {"6-methyluracil", "CC1=CC(=O)NC(=O)N1"},
      {"1,3-dimethyluracil", "CN1C=CC(=O)N(C)C1=O"},
      {"fluoran", "O=C1OC2(c3ccccc13)c1ccccc1Oc1ccccc12"},
      {"fluorane", "F"},
  });
  for (const char* name : {"methyluracil", "chlorouracil", "dimethyluracil", "methylcytosine", "methylthymine",
                           "formylcytosine", "carboxycytosine", "acetylcytosine", "formyluracil", "acetylthymine"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
}

// Phosphite esters as chemists use them (the dialkyl ones are H-phosphonates; the
// anion only beside its cation), halohydrins with the halogen where hypohalous acid
// puts it, and acid endings on hydrides that end in no carbon.
TEST(CommonNameReadings, PhosphitesHalohydrinsAndHydrideAcids) {
  fixture::expect_names_give({
      {"dimethyl phosphite", "CO[PH](=O)OC"},
      {"diethyl phosphite", "CCO[PH](=O)OCC"},
      {"dimethyl hydrogen phosphite", "CO[PH](=O)OC"},
      {"ethyl methyl phosphite", "CCO[PH](=O)OC"},
      {"bis(2-ethylhexyl) phosphite", "CCCCC(CC)CO[PH](=O)OCC(CC)CCCC"},
      {"trimethyl phosphite", "COP(OC)OC"},
      {"methyl diphenyl phosphite", "COP(Oc1ccccc1)Oc1ccccc1"},
      {"sodium dimethyl phosphite", "[Na+].COP([O-])OC"},
      {"propylene chlorohydrin", "CC(O)CCl"},
      {"propylene bromohydrin", "CC(O)CBr"},
      {"ethylene chlorohydrin", "OCCCl"},
      {"trimethylene chlorohydrin", "OCCCCl"},
      {"ethanoic acid", "CC(=O)O"},
      {"silanecarboxylic acid", "[SiH3]C(=O)O"},
  });
  for (const char* name : {"methyl phosphite", "disilanic acid", "disilanoic acid", "silanic acid", "boranic acid",
                           "phosphanic acid", "azanic acid", "sodium disilanate"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
}

// A dialkyl phosphate alone is the neutral diester chemists mean (the anion only beside
// its cation, a stated hydrogen as written); a monoalkyl one alone says too little,
// as "methyl phosphite" does.
TEST(CommonNameReadings, DialkylPhosphatesAloneAreTheNeutralDiesters) {
  fixture::expect_names_give({
      {"dimethyl phosphate", "COP(=O)(O)OC"},
      {"diethyl phosphate", "CCOP(=O)(O)OCC"},
      {"dibutyl phosphate", "CCCCOP(=O)(O)OCCCC"},
      {"ethyl methyl phosphate", "CCOP(=O)(O)OC"},
      {"diphenyl phosphate", "O=P(O)(Oc1ccccc1)Oc1ccccc1"},
      {"bis(2-ethylhexyl) phosphate", "CCCCC(CC)COP(=O)(O)OCC(CC)CCCC"},
      {"dimethyl hydrogen phosphate", "COP(=O)(O)OC"},
      {"ethyl dihydrogen phosphate", "CCOP(=O)(O)O"},
      {"trimethyl phosphate", "COP(=O)(OC)OC"},
      {"2-chlorophenyl diphenyl phosphate", "Clc1ccccc1OP(=O)(Oc1ccccc1)Oc1ccccc1"},
      {"sodium dimethyl phosphate", "[Na+].COP(=O)([O-])OC"},
      {"potassium dibutyl phosphate", "[K+].CCCCOP(=O)([O-])OCCCC"},
      {"disodium methyl phosphate", "[Na+].[Na+].COP(=O)([O-])[O-]"},
      // A "mono" ester of a diacid alone is the half ester (it read as its anion).
      {"monoethyl malonate", "CCOC(=O)CC(=O)O"},
      {"mono(2-ethylhexyl) phthalate", "CCCCC(CC)COC(=O)c1ccccc1C(=O)O"},
      {"sodium monoethyl malonate", "[Na+].CCOC(=O)CC(=O)[O-]"},
  });
  // Esters leaving an anion of two or more charges with no cation: the acid, the
  // anion or (in older usage) the full ester.
  for (const char* name : {"methyl phosphate", "ethyl silicate", "ethyl borate", "butyl citrate", "diethyl pyrophosphate"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
}

// A partial salt of an acid with several acidic centres keeps one charge on each
// centre before a second on any (both charges sat on one phosphorus before), and
// "monocalcium phosphate" is Ca(H2PO4)2 (it read as CaHPO4).
TEST(CommonNameReadings, PartialSaltsSpreadTheirChargesOverTheAcidCentres) {
  fixture::expect_names_give({
      {"disodium pyrophosphate", "[Na+].[Na+].OP(=O)([O-])OP(=O)(O)[O-]"},
      {"trisodium pyrophosphate", "[Na+].[Na+].[Na+].[O-]P(=O)([O-])OP(=O)(O)[O-]"},
      {"disodium etidronate", "[Na+].[Na+].CC(O)(P(=O)(O)[O-])P(=O)(O)[O-]"},
      {"disodium edetate", "[Na+].[Na+].[O-]C(=O)CN(CC(=O)O)CCN(CC(=O)O)CC([O-])=O"},
      {"disodium hydrogen phosphate", "[Na+].[Na+].OP(=O)([O-])[O-]"},
      {"sodium hydrogen phthalate", "[Na+].OC(=O)c1ccccc1C([O-])=O"},
      // A counted cation names the salt of two phosphates for a divalent metal.
      {"monocalcium phosphate", "[Ca+2].OP(O)(=O)[O-].OP(O)(=O)[O-]"},
      {"dicalcium phosphate", "[Ca+2].[Ca+2].OP([O-])(=O)[O-].OP([O-])(=O)[O-]"},
      {"tricalcium phosphate", "[Ca+2].[Ca+2].[Ca+2].[O-]P([O-])(=O)[O-].[O-]P([O-])(=O)[O-]"},
      {"monomagnesium phosphate", "[Mg+2].OP(O)(=O)[O-].OP(O)(=O)[O-]"},
      // "mono" with a cation whose charge one anion balances (AlPO4 before).
      {"monoaluminium phosphate", "[Al+3].OP(O)(=O)[O-].OP(O)(=O)[O-].OP(O)(=O)[O-]"},
      // Stated hydrogens spread over the centres too (both sat on one phosphorus).
      {"disodium dihydrogen pyrophosphate", "[Na+].[Na+].OP(=O)([O-])OP(=O)(O)[O-]"},
      {"dihydrogen pyrophosphate", "OP(=O)([O-])OP(=O)(O)[O-]"},
  });
}

// A name of cation and anion words names a neutral salt: a singly and a doubly
// charged cation beside sulfate are the 2:1:2 double salt (Mohr's salt read as
// NH4Fe(SO4), net +1); what no rule balances is refused, not built charged (iron of
// unstated charge read as Fe+). Ions named alone keep their charge.
TEST(CommonNameReadings, SaltNamesBalanceTheirIons) {
  fixture::expect_names_give({
      {"ammonium iron(II) sulfate", "[NH4+].[NH4+].[Fe+2].[O-]S(=O)(=O)[O-].[O-]S(=O)(=O)[O-]"},
      {"ferrous ammonium sulfate", "[NH4+].[NH4+].[Fe+2].[O-]S(=O)(=O)[O-].[O-]S(=O)(=O)[O-]"},
      {"potassium calcium sulfate", "[K+].[K+].[Ca+2].[O-]S(=O)(=O)[O-].[O-]S(=O)(=O)[O-]"},
      {"aluminium potassium sulfate", "[K+].[Al+3].[O-]S(=O)(=O)[O-].[O-]S(=O)(=O)[O-]"},
      {"ammonium iron(III) sulfate", "[NH4+].[Fe+3].[O-]S(=O)(=O)[O-].[O-]S(=O)(=O)[O-]"},
      {"calcium magnesium carbonate", "[Ca+2].[Mg+2].[O-]C([O-])=O.[O-]C([O-])=O"},
      {"copper(II) sulfate pentahydrate", "[Cu+2].[O-]S(=O)(=O)[O-].O.O.O.O.O"},
      {"hydrogen sulfate", "OS(=O)(=O)[O-]"},
      {"ammonium", "[NH4+]"},
      {"sulfate", "[O-]S(=O)(=O)[O-]"},
  });
  for (const char* name :
       {"ammonium iron sulfate", "sodium iron(III) phosphate", "ammonium iron(III) phosphate"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!")
        << name << " " << fixture::smiles_of_name(name);
}

// Unlocanted prefixes on a cumulene: two of them may sit on one end or on both
// ("dimethylallene" read as the 1,3-isomer alone), so only counts that leave one
// arrangement read.
TEST(CommonNameReadings, UnlocantedPrefixesOnAlleneReadOnlyWhenOnePlacementIsPossible) {
  for (const char* name :
       {"dimethylallene", "dimethyl allene", "dichloroallene", "dimethylpropadiene"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!")
        << name << " " << fixture::smiles_of_name(name);
  fixture::expect_names_give({
      {"tetramethylallene", "CC(C)=C=C(C)C"},
      {"trimethylallene", "CC=C=C(C)C"},
      {"methylallene", "CC=C=C"},
      {"1,3-dimethylallene", "CC=C=CC"},
      {"1,1-dimethylallene", "CC(C)=C=C"},
      {"dimethylketene", "CC(C)=C=O"},
  });
}

// A multiplier before a whole compound name, an amino acid or an acid stem names
// no structure the vocabulary holds: "diphosgene" and "dichloroacetic anhydride"
// read as phosgene and chloroacetic anhydride, "diglycine" as glycine, "dicyclohexane"
// as cyclohexane.
TEST(CommonNameReadings, AMultiplierBeforeAWholeNameIsRefused) {
  for (const char* name : {"diphosgene", "triphosgene", "diglycine", "dialanine", "diacetamide",
                           "diurea", "dichloroacetic anhydride", "dicyclohexane", "dicyclopropane",
                           "dicyclohexanone", "diadamantane", "dicyclohexasiloxane"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
  fixture::expect_names_give({
      {"dichloroacetic acid", "OC(=O)C(Cl)Cl"},
      // A multiplied cyclo- substituent or a ring assembly still multiplies.
      {"dicyclohexylamine", "N(C1CCCCC1)C1CCCCC1"},
      {"dicyclohexyl ether", "O(C1CCCCC1)C1CCCCC1"},
      {"dicyclohexylcarbodiimide", "N(C1CCCCC1)=C=NC1CCCCC1"},
      {"1,1'-bi(cyclohexane)", "C1CCCCC1C1CCCCC1"},
      {"1,1'-methylenedicyclohexane", "C(C1CCCCC1)C1CCCCC1"},
      {"N,N-dimethylglycine", "CN(C)CC(=O)O"},
      {"trifluoroacetic anhydride", "FC(F)(F)C(=O)OC(=O)C(F)(F)F"},
  });
}

// The anhydride of one acid centre is its oxide (sulfuric anhydride read as HSO2OH,
// carbonic anhydride as formic acid).
TEST(CommonNameReadings, TheAnhydrideOfOneAcidCentreIsItsOxide) {
  fixture::expect_names_give({
      {"sulfuric anhydride", "O=S(=O)=O"},
      {"sulfurous anhydride", "O=S=O"},
      {"carbonic anhydride", "O=C=O"},
      {"chromic anhydride", "O=[Cr](=O)=O"},
      {"nitrous anhydride", "O=NON=O"},
      {"succinic anhydride", "O=C1CCC(=O)O1"},
  });
}

// Retained ring acids take the ring position the name gives them (furan-3- and
// thiophene-3-carboxylic acids were refused as 3-furoic and 3-thenoic acids).
TEST(CommonNameReadings, RetainedRingAcidsTakeTheirRingPosition) {
  fixture::expect_names_give({
      {"2-furoic acid", "OC(=O)c1ccco1"},
      {"3-furoic acid", "OC(=O)c1ccoc1"},
      {"5-methyl-3-furoic acid", "Cc1cc(C(=O)O)co1"},
      {"methyl 3-furoate", "COC(=O)c1ccoc1"},
      {"3-furoyl chloride", "ClC(=O)c1ccoc1"},
      {"2-thenoic acid", "OC(=O)c1cccs1"},
      {"3-thenoic acid", "OC(=O)c1ccsc1"},
      {"3-thenoyl chloride", "ClC(=O)c1ccsc1"},
      {"nicotinic acid", "OC(=O)c1cccnc1"},
      {"isonicotinic acid", "OC(=O)c1ccncc1"},
      {"1-naphthoic acid", "OC(=O)c1cccc2ccccc12"},
      {"2-naphthoic acid", "OC(=O)c1ccc2ccccc2c1"},
  });
}

// Acid salts of bases written as the base and the acid: a dibasic acid holds as many
// molecules of the base as its protons need, or the name is refused when the base
// does not tell the count.
TEST(CommonNameReadings, SulfatesAndCarbonatesOfBasesCountTheBase) {
  fixture::expect_names_give({
      {"aniline sulfate", "Nc1ccccc1.Nc1ccccc1.OS(=O)(=O)O"},
      {"4-chloroaniline sulfate", "Nc1ccc(Cl)cc1.Nc1ccc(Cl)cc1.OS(=O)(=O)O"},
      {"hydroxylamine sulfate", "NO.NO.OS(=O)(=O)O"},
      {"guanidine sulfate", "NC(N)=N.NC(N)=N.OS(=O)(=O)O"},
      {"guanidine carbonate", "NC(N)=N.NC(N)=N.OC(O)=O"},
      {"methylamine sulfate", "CN.CN.OS(=O)(=O)O"},
      {"hydrazine sulfate", "NN.OS(=O)(=O)O"},
      {"ethylenediamine sulfate", "NCCN.OS(=O)(=O)O"},
      {"piperazine sulfate", "C1CNCCN1.OS(=O)(=O)O"},
      {"aniline hydrogen sulfate", "Nc1ccccc1.OS(=O)(=O)O"},
      {"anilinium sulfate", "[NH3+]c1ccccc1.[NH3+]c1ccccc1.[O-]S(=O)(=O)[O-]"},
      {"aniline hydrochloride", "Nc1ccccc1.Cl"},
      {"aniline nitrate", "Nc1ccccc1.O[N+](=O)[O-]"},
  });
  for (const char* name : {"pyridine sulfate", "aniline carbonate", "4-nitroaniline sulfate", "benzidine sulfate",
                           "glycine sulfate", "aminoguanidine carbonate", "dopamine sulfate"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
}

// A hydrate is its compound, as the compound's own name reads, beside its water.
TEST(CommonNameReadings, HydratesReadAsTheirCompoundBesideWater) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  struct Case {
    const char *compound, *hydrate;
    int waters;
  };
  const Case cases[] = {
      {"cobalt(II) chloride", "cobalt(II) chloride hexahydrate", 6},
      {"nickel(II) chloride", "nickel(II) chloride hexahydrate", 6},
      {"iron(III) chloride", "iron(III) chloride hexahydrate", 6},
      {"copper(II) chloride", "copper(II) chloride dihydrate", 2},
      {"magnesium sulfate", "magnesium sulfate heptahydrate", 7},
      {"sodium acetate", "sodium acetate trihydrate", 3},
      {"ammonium oxalate", "ammonium oxalate monohydrate", 1},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Case& c : cases) {
    std::string expected = fixture::smiles_of_name(c.compound);
    ASSERT_NE(expected.substr(0, 1), "!") << c.compound << " " << expected;
    for (int i = 0; i < c.waters; ++i) expected += ".O";
    pairs.push_back({fixture::smiles_of_name(c.hydrate), expected});
  }
  const std::vector<std::string> lines = fixture::rdkit_compare(pairs);
  ASSERT_EQ(lines.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(lines[i], "same") << cases[i].hydrate;
}

// Names the namer writes read back to what it named: chains of 110 to 999 carbons
// (tens with their "a" before the hundreds: decahect is 110, dict 200), a sulfoxide
// centre (which the perception of four-neighbour centres leaves out), borinic acids, a
// bracketed multiplied prefix before a lambda parent or another prefix, the peroxol
// suffix, the word's descriptors before a multiplied bracket (read once), and E/Z
// inside a multiplied acyl group (each copy's own atoms). DMSO has no stereocentre.
TEST(CommonNameReadings, NamesTheNamerWritesReadBack) {
  const auto chain = [](int n) { return std::string(size_t(n), 'C'); };
  fixture::expect_names_give({
      {"decahectane", chain(110)},
      {"henicosahectane", chain(121)},
      {"dictane", chain(200)},
      {"nonanonacontadictane", chain(299)},
      {"trictane", chain(300)},
      {"decahectan-1-ol", chain(110) + "O"},
      {"((S)-methylsulfinyl)benzene", "C[S@](=O)c1ccccc1"},
      {"[(R)-methanesulfinyl]benzene", "C[S@@](=O)c1ccccc1"},
      {"diphenylborinic acid", "OB(c1ccccc1)c1ccccc1"},
      {"methyl diphenylborinate", "COB(c1ccccc1)c1ccccc1"},
      {"imino(dimethyl)-lambda6-sulfanone", "CS(C)(=N)=O"},
      {"chloro(dimethyl)phenylsilane", "C[Si](C)(Cl)c1ccccc1"},
      {"2-methylpropane-2-peroxol", "CC(C)(C)OO"},
      {"(2R,3S,4S,5R)-2,5-bis(hydroxymethyl)oxolane-2,3,4-triol", "OC[C@H]1O[C@](O)(CO)[C@@H](O)[C@@H]1O"},
      {"beta-D-fructofuranose", "OC[C@H]1O[C@](O)(CO)[C@@H](O)[C@@H]1O"},
      {"(2S,5S)-2,5-bis(hydroxymethyl)oxolane", "OC[C@@H]1CC[C@@H](CO)O1"},
      {"2,3-bis(((9Z)-octadec-9-enoyl)oxy)propyl (9Z)-octadec-9-enoate",
       "CCCCCCCC/C=C\\CCCCCCCC(=O)OCC(COC(=O)CCCCCCC/C=C\\CCCCCCCC)OC(=O)CCCCCCC/C=C\\CCCCCCCC"},
      {"1,4-bis[(1R)-1-hydroxyethyl]benzene", "C[C@@H](O)c1ccc([C@@H](C)O)cc1"},
  });
  fixture::expect_names_refused({"(S)-methanesulfinylmethane"});
}

// A count in figures before an added molecule ("5-hydrate") is read as its word is
// ("pentahydrate"), up to the 99 the words spell; none, or more, is refused rather
// than read as one molecule.
TEST(CommonNameReadings, HydrateCountsInFiguresReadAsTheirWords) {
  const auto waters = [](int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += ".O";
    return out;
  };
  fixture::expect_names_give({
      {"copper(II) sulfate 5-hydrate", "[Cu+2].[O-]S(=O)(=O)[O-]" + waters(5)},
      {"sodium carbonate 10-hydrate", "[Na+].[Na+].[O-]C([O-])=O" + waters(10)},
      {"cobalt(II) chloride 6-hydrate", "[Co+2].[Cl-].[Cl-]" + waters(6)},
      {"sodium carbonate 1-hydrate", "[Na+].[Na+].[O-]C([O-])=O" + waters(1)},
      {"sodium carbonate 99-hydrate", "[Na+].[Na+].[O-]C([O-])=O" + waters(99)},
      {"ethane-1,2-diamine 2-hydrochloride", "NCCN.Cl.Cl"},
  });
  fixture::expect_names_refused({"sodium carbonate 0-hydrate", "sodium carbonate 100-hydrate",
                                 "sodium carbonate 999999-hydrate", "copper(II) sulfate 00-hydrate"});
}

// A hemihydrate or sesquihydrate counts its water per two formula units of the
// whole compound, the ions as balanced: calcium chloride hemihydrate is
// Ca2Cl4.H2O (not CaCl2.H2O, which doubling the last word alone gave). Where the
// compound holds a hydrohalide, whose molecules would not be doubled with it, the
// name is refused.
TEST(CommonNameReadings, FractionalHydratesDoubleTheWholeFormulaUnit) {
  fixture::expect_names_give({
      {"sodium chloride hemihydrate", "[Na+].[Na+].[Cl-].[Cl-].O"},
      {"calcium chloride hemihydrate", "[Ca+2].[Ca+2].[Cl-].[Cl-].[Cl-].[Cl-].O"},
      {"calcium acetate hemihydrate", "[Ca+2].[Ca+2].CC([O-])=O.CC([O-])=O.CC([O-])=O.CC([O-])=O.O"},
      {"disodium sulfate hemihydrate", "[Na+].[Na+].[Na+].[Na+].[O-]S([O-])(=O)=O.[O-]S([O-])(=O)=O.O"},
      {"iron(III) chloride hemihydrate", "[Fe+3].[Fe+3].[Cl-].[Cl-].[Cl-].[Cl-].[Cl-].[Cl-].O"},
      {"calcium sulfate hemihydrate", "[Ca+2].[Ca+2].[O-]S([O-])(=O)=O.[O-]S([O-])(=O)=O.O"},
      {"sodium carbonate sesquihydrate", "[Na+].[Na+].[Na+].[Na+].[O-]C([O-])=O.[O-]C([O-])=O.O.O.O"},
      {"aniline hemihydrate", "Nc1ccccc1.Nc1ccccc1.O"},
      {"ethyl acetate hemihydrate", "CCOC(C)=O.CCOC(C)=O.O"},
      {"(R)-butan-2-ol hemihydrate", "CC[C@@H](C)O.CC[C@@H](C)O.O"},
  });
  fixture::expect_names_refused({"pyridine hydrochloride hemihydrate"});
}

// "bis" before an unbracketed substituent of a hydrazone multiplies the term
// (two phenylhydrazones), which the reader does not build: refused, never read as
// one diphenylhydrazone. The plain and multiplied terms still read.
TEST(CommonNameReadings, AnUnbracketedBisBeforeAHydrazoneIsRefused) {
  for (const char* name : {"butane-2,3-dione bisphenylhydrazone", "glyoxal bisphenylhydrazone"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
  fixture::expect_names_give({
      {"butane-2,3-dione phenylhydrazone", "CC(=O)C(C)=NNc1ccccc1"},
      {"acetone diphenylhydrazone", "CC(C)=NN(c1ccccc1)c1ccccc1"},
      {"butane-2,3-dione bisthiosemicarbazone", "CC(=NNC(N)=S)C(C)=NNC(N)=S"},
  });
}

// A hyphen between two words parts a mixture; one before a locant belongs to a
// single compound written in the conjunctive style, which the reader does not build:
// refused, never read as two molecules.
TEST(CommonNameReadings, AHyphenBeforeALocantDoesNotPartAMixture) {
  for (const char* name : {"thiophene-2-ethanol", "piperidine-1-ethanol",
                           "4-(2-hydroxyethyl)piperazine-1-ethanesulfonic acid"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
  fixture::expect_names_give({{"ethanol-water", "CCO.O"}, {"chloroform-methanol", "ClC(Cl)Cl.CO"}});
}

// A multiplied parent with its own prefixes: each prefix belongs to each copy, the
// primed locants before the bridge give where the copies join. Without them the
// joining atoms are unknown, and the name is refused.
TEST(CommonNameReadings, MultipliedParentsCarryTheirOwnPrefixes) {
  fixture::expect_names_give({
      {"4,4'-methylenebis(2-chloroaniline)", "Nc1ccc(Cc2ccc(N)c(Cl)c2)cc1Cl"},
      {"2,2'-methylenebis(4-methylphenol)", "Cc1ccc(O)c(Cc2cc(C)ccc2O)c1"},
      {"4,4'-oxybis(benzoic acid)", "OC(=O)c1ccc(Oc2ccc(C(O)=O)cc2)cc1"},
      {"1,1'-sulfonylbis(4-chlorobenzene)", "Clc1ccc(S(=O)(=O)c2ccc(Cl)cc2)cc1"},
      {"4,4'-thiobis(6-tert-butyl-3-methylphenol)", "Oc1cc(C)c(Sc2cc(C(C)(C)C)c(O)cc2C)cc1C(C)(C)C"},
      {"2,2'-methylenebis(6-tert-butyl-4-methylphenol)", "Cc1cc(Cc2cc(C)cc(C(C)(C)C)c2O)c(O)c(C(C)(C)C)c1"},
      {"4,4'-methylenebis(N,N-dimethylaniline)", "CN(C)c1ccc(Cc2ccc(N(C)C)cc2)cc1"},
      {"4,4'-methylenebis(2,6-di-tert-butylphenol)",
       "CC(C)(C)c1cc(Cc2cc(C(C)(C)C)c(O)c(C(C)(C)C)c2)cc(C(C)(C)C)c1O"},
      {"4,4'-(propane-2,2-diyl)bis(2,6-dibromophenol)", "CC(C)(c1cc(Br)c(O)c(Br)c1)c1cc(Br)c(O)c(Br)c1"},
      {"4,4'-methylenebis[2-(chloromethyl)phenol]", "Oc1ccc(Cc2ccc(O)c(CCl)c2)cc1CCl"},
      {"1,1'-oxybis(2-chloroethane)", "ClCCOCCCl"},
      {"2,2'-azobis(2-methylpropanenitrile)", "CC(C)(C#N)N=NC(C)(C)C#N"},
      {"N,N'-methylenebis(acrylamide)", "C=CC(=O)NCNC(=O)C=C"},
      {"4,4'-methylenebis(phenyl isocyanate)", "O=C=Nc1ccc(Cc2ccc(N=C=O)cc2)cc1"},
      {"4,4'-methylenebis(cyclohexyl isocyanate)", "O=C=NC1CCC(CC2CCC(N=C=O)CC2)CC1"},
      {"4,4'-oxybis(benzoyl chloride)", "ClC(=O)c1ccc(Oc2ccc(C(Cl)=O)cc2)cc1"},
      {"N,N'-methylenebis(2-chloroacetamide)", "ClCC(=O)NCNC(=O)CCl"},
      {"4,4'-azobis(4-cyanopentanoic acid)", "CC(CCC(O)=O)(C#N)N=NC(C)(CCC(O)=O)C#N"},
      {"2,2'-oxybis(1-chloropropane)", "ClCC(C)OC(C)CCl"},
      {"4,4'-methylenebis(cyclohexanamine)", "NC1CCC(CC2CCC(N)CC2)CC1"},
      {"1,1',1''-methanetriyltris(4-methoxybenzene)", "COc1ccc(C(c2ccc(OC)cc2)c2ccc(OC)cc2)cc1"},
      {"4,4'-methylenebis(3-hydroxy-2-naphthoic acid)", "OC(=O)c1cc2ccccc2c(Cc2c(O)c(C(O)=O)cc3ccccc23)c1O"},
      {"4,4'-methylenedianiline", "Nc1ccc(Cc2ccc(N)cc2)cc1"},
  });
  for (const char* name : {"methylenebis(2-chloroaniline)", "methylenebis(4-cyclohexylamine)"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
}

// An unlocanted acyl on a saturated ring amine is the amide; any other unlocanted
// prefix has no one place on the ring (N-methylmorpholine is what chemists mean by
// "methylmorpholine", the 2-, 3- and 4-methylpiperidines are all in use) and is refused.
TEST(CommonNameReadings, UnlocantedAcylOnARingAmineGoesToTheNitrogen) {
  fixture::expect_names_give({
      {"acetylmorpholine", "CC(=O)N1CCOCC1"},
      {"benzoylmorpholine", "O=C(N1CCOCC1)c1ccccc1"},
      {"formylmorpholine", "O=CN1CCOCC1"},
      {"tosylmorpholine", "Cc1ccc(S(=O)(=O)N2CCOCC2)cc1"},
      {"acetylthiomorpholine", "CC(=O)N1CCSCC1"},
      {"acetyloxazolidin-2-one", "CC(=O)N1CCOC1=O"},
      {"acetylpiperidine", "CC(=O)N1CCCCC1"},
      {"acetylpiperazine", "CC(=O)N1CCNCC1"},
      {"acetylpyrrolidine", "CC(=O)N1CCCC1"},
      {"acetyl-1,2,3,4-tetrahydroisoquinoline", "CC(=O)N1CCc2ccccc2C1"},
      {"2-acetylmorpholine", "CC(=O)C1CNCCO1"},
      {"acetylcyclohexane", "CC(=O)C1CCCCC1"},
  });
  fixture::expect_names_refused({"methylmorpholine", "methylpiperidine"});
}

// A link multiplying a saturated ring amine joins the nitrogens (DTDM is
// 4,4'-dithiodimorpholine; the links went to the 2-carbons), and so does an acyl or
// sulfonyl link between azoles (the azolide reagents); a stated locant holds.
TEST(CommonNameReadings, UnlocantedLinksBetweenRingAminesJoinTheNitrogens) {
  fixture::expect_names_give({
      {"sulfonyldiimidazole", "O=S(=O)(n1ccnc1)n1ccnc1"},
      {"carbonyldibenzotriazole", "O=C(n1nnc2ccccc21)n1nnc2ccccc21"},
      {"oxalyldiimidazole", "O=C(C(=O)n1ccnc1)n1ccnc1"},
      {"2,2'-carbonyldipyrrole", "O=C(c1ccc[nH]1)c1ccc[nH]1"},
      {"dithiodimorpholine", "C1COCCN1SSN1CCOCC1"},
      {"carbonyldimorpholine", "O=C(N1CCOCC1)N1CCOCC1"},
      {"methylenedimorpholine", "C(N1CCOCC1)N1CCOCC1"},
      {"sulfonyldimorpholine", "O=S(=O)(N1CCOCC1)N1CCOCC1"},
      {"methylenedipiperidine", "C(N1CCCCC1)N1CCCCC1"},
      {"2,2'-thiodimorpholine", "C1COC(CN1)SC1CNCCO1"},
  });
}

// A d- or f-block metal's di- or trihalide is a salt, as zinc chloride always read;
// the molecular halides (aluminium's, mercury's, tin(IV)'s, the tetra- and
// hexahalides) stay covalent.
TEST(CommonNameReadings, TransitionMetalHalidesAreSalts) {
  fixture::expect_names_give({
      {"cobalt(II) chloride", "[Co+2].[Cl-].[Cl-]"},
      {"cobalt chloride", "[Co+2].[Cl-].[Cl-]"},
      {"zinc chloride", "[Zn+2].[Cl-].[Cl-]"},
      {"iron(III) chloride", "[Fe+3].[Cl-].[Cl-].[Cl-]"},
      {"ferrous chloride", "[Fe+2].[Cl-].[Cl-]"},
      {"copper(II) chloride", "[Cu+2].[Cl-].[Cl-]"},
      {"copper(I) chloride", "[Cu+].[Cl-]"},
      {"nickel(II) chloride", "[Ni+2].[Cl-].[Cl-]"},
      {"iron(III) bromide", "[Fe+3].[Br-].[Br-].[Br-]"},
      {"titanium(III) chloride", "[Ti+3].[Cl-].[Cl-].[Cl-]"},
      {"aluminium chloride", "Cl[Al](Cl)Cl"},
      {"mercury(II) chloride", "Cl[Hg]Cl"},
      {"tin(IV) chloride", "Cl[Sn](Cl)(Cl)Cl"},
      {"titanium tetrachloride", "Cl[Ti](Cl)(Cl)Cl"},
      {"tungsten hexachloride", "Cl[W](Cl)(Cl)(Cl)(Cl)Cl"},
  });
}

// A ligand on a metal of the one state two, before a halide, names the
// organometallic halide, the d-block zinc's and cadmium's too (as "zinc
// chloride" is read, "methylzinc chloride" had been a zinc cation and a chloride).
TEST(CommonNameReadings, ALigandOnTheMetalNamesTheOrganometallicHalide) {
  fixture::expect_names_give({
      {"ethylmagnesium bromide", "CC[Mg]Br"},
      {"methylzinc chloride", "C[Zn]Cl"},
      {"(4-methylphenyl)zinc bromide", "Cc1ccc(cc1)[Zn]Br"},
      {"methylcadmium chloride", "C[Cd]Cl"},
      {"methylcalcium iodide", "C[Ca]I"},
      {"zinc(II) chloride", "[Zn+2].[Cl-].[Cl-]"},
      {"magnesium bromide", "[Mg+2].[Br-].[Br-]"},
  });
}

// A ketone of a mancude ring named without its hydrogen takes the reading that adds
// the least: where the ring's own hydrogen atom then pairs off, the carbonyl stands
// where the indicated hydrogen would (2H-pyrrol-2-one, as pyrrol-3-one and
// pyran-2-one are read), never the lactam with two hydrogens more that the name does
// not give (oxindole is 1,3-dihydro-2H-indol-2-one). Where the ring is left one atom
// over, the added hydrogen goes where pyridin-2-one takes it; a name that places the
// hydrogen is read as written.
TEST(CommonNameReadings, RingKetonesWithoutTheirHydrogenAddTheLeast) {
  fixture::expect_names_give({
      {"pyrrol-2-one", "O=C1C=CC=N1"},
      {"pyrrol-3-one", "O=C1C=CN=C1"},
      {"pyran-2-one", "O=c1cccco1"},
      {"indol-2-one", "O=C1C=c2ccccc2=N1"},
      {"indol-3-one", "O=C1C=Nc2ccccc21"},
      {"purin-6-one", "O=C1N=CN=C2N=CN=C12"},
      {"benzimidazol-2-one", "O=C1N=c2ccccc2=N1"},
      {"imidazol-2-one", "O=C1N=CC=N1"},
      {"imidazol-4-one", "O=C1C=NC=N1"},
      {"9H-purin-6-one", "O=c1[nH]cnc2[nH]cnc12"},
      {"quinolin-2-one", "O=c1ccc2ccccc2[nH]1"},
      {"pyridin-2-one", "O=c1cccc[nH]1"},
      {"pyrimidin-4-one", "O=c1ccnc[nH]1"},
      {"2H-indol-2-one", "O=C1C=c2ccccc2=N1"},
      {"indol-2(3H)-one", "O=C1Cc2ccccc2N1"},
      {"1,3-dihydro-2H-indol-2-one", "O=C1Cc2ccccc2N1"},
      {"1,3-dihydro-2H-pyrrol-2-one", "O=C1CC=CN1"},
      {"1,5-dihydro-2H-pyrrol-2-one", "O=C1C=CCN1"},
  });
}

// An ylidene or ylidyne radical before a halide word takes one halide per bond:
// benzal chloride is PhCHCl2 (it was refused); more halides than bonds are refused.
TEST(CommonNameReadings, YlideneHalidesTakeAHalidePerBond) {
  fixture::expect_names_give({
      {"benzal chloride", "ClC(Cl)c1ccccc1"},
      {"benzylidene chloride", "ClC(Cl)c1ccccc1"},
      {"benzylidene dichloride", "ClC(Cl)c1ccccc1"},
      {"4-nitrobenzal chloride", "ClC(Cl)c1ccc(cc1)[N+](=O)[O-]"},
      {"vinylidene fluoride", "C=C(F)F"},
      {"ethylidene dibromide", "CC(Br)Br"},
      {"benzylidyne chloride", "ClC(Cl)(Cl)c1ccccc1"},
      {"methylene chloride", "ClCCl"},
  });
  for (const char* name : {"benzylidene trichloride", "ethylidene tetrabromide"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
}

// An acid ending on a whole ring hydride name names no carboxylic acid (before,
// "porphyrinate" and "imidazolate" read as ring carboxylates), and an ylium on a ring
// nitrogen no cation (before, "acridinylium" read as a two-connected N+); stems in
// "o" and ylium on carbon still read.
TEST(CommonNameReadings, RingHydrideAcidEndingsAndNitrogenYliumAreRefused) {
  for (const char* name : {"porphyrinate", "zinc porphyrinate", "corrolate", "chlorinate", "benzenate",
                           "benzenic acid", "imidazolate", "acridinylium", "acridin-10-ylium", "pyrrol-1-ylium"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " " << fixture::smiles_of_name(name);
  fixture::expect_names_give({
      {"benzoate", "[O-]C(=O)c1ccccc1"},
      {"2-naphthoic acid", "OC(=O)c1ccc2ccccc2c1"},
      {"2-furoic acid", "OC(=O)c1ccco1"},
      {"nicotinate", "[O-]C(=O)c1cccnc1"},
      {"thiophene-2-carboxylate", "[O-]C(=O)c1cccs1"},
      {"tropylium", "c1ccc[cH+]cc1"},
  });
}

// Conjunctive names of a ring and a chain acid, nitrile, carbinol or amine with the
// ring's locant (they were refused) put the ring on the chain's far end.
TEST(CommonNameReadings, ConjunctiveNamesWithTheRingsLocant) {
  fixture::expect_names_give({
      {"indole-3-acetic acid", "OC(=O)Cc1c[nH]c2ccccc12"},
      {"1H-indole-3-acetic acid", "OC(=O)Cc1c[nH]c2ccccc12"},
      {"indole-3-propionic acid", "OC(=O)CCc1c[nH]c2ccccc12"},
      {"indole-3-butyric acid", "OC(=O)CCCc1c[nH]c2ccccc12"},
      {"indole-3-carbinol", "OCc1c[nH]c2ccccc12"},
      {"5-methoxyindole-3-acetic acid", "COc1ccc2[nH]cc(CC(=O)O)c2c1"},
      {"naphthalene-1-acetic acid", "OC(=O)Cc1cccc2ccccc12"},
      {"thiophene-2-acetic acid", "OC(=O)Cc1cccs1"},
      {"indole-3-acetonitrile", "N#CCc1c[nH]c2ccccc12"},
      {"indole-3-ethylamine", "NCCc1c[nH]c2ccccc12"},
  });
}

// Conjunctive names as CAS indexes them, the ring's locant in front: a ring or a
// cycloalkane with a chain alcohol, amine, acid or nitrile, or a retained acid of
// an unbranched chain. A retained acid with no chain carbon past the acid carbon,
// or a branched one, joins no ring.
TEST(CommonNameReadings, ConjunctiveNamesWithTheRingFirst) {
  fixture::expect_names_give({
      {"benzeneacetic acid", "OC(=O)Cc1ccccc1"},
      {"1-naphthaleneacetic acid", "OC(=O)Cc1cccc2ccccc12"},
      {"benzeneacetonitrile", "N#CCc1ccccc1"},
      {"methyl benzeneacetate", "COC(=O)Cc1ccccc1"},
      {"alpha-methylbenzeneacetic acid", "CC(C(=O)O)c1ccccc1"},
      {"benzenebutyric acid", "OC(=O)CCCc1ccccc1"},
      {"cyclohexanemethanol", "OCC1CCCCC1"},
      {"cyclohexaneacetic acid", "OC(=O)CC1CCCCC1"},
      {"cyclopropanemethanamine", "NCC1CC1"},
  });
  fixture::expect_names_refused({"benzeneformic acid", "benzenelactic acid", "indoleacetic acid"});
}

// Trivial names of ring parents that had been refused: the peri locants of
// naphthalic names restate what naphthalic means (2,3-naphthalimide is another
// ring and stays refused), the 8-aza purine bases, the BODIPY core and silafluorene.
TEST(CommonNameReadings, TrivialRingParentNamesThatHadBeenRefused) {
  fixture::expect_names_give({
      {"1,8-naphthalimide", "O=C1NC(=O)c2cccc3cccc1c23"},
      {"N-hydroxy-1,8-naphthalimide", "O=C1N(O)C(=O)c2cccc3cccc1c23"},
      {"1,8-naphthalic anhydride", "O=C1OC(=O)c2cccc3cccc1c23"},
      {"4-bromo-1,8-naphthalic anhydride", "O=C1OC(=O)c2ccc(Br)c3cccc1c23"},
      {"1,8-naphthalic acid", "OC(=O)c1cccc2cccc(C(O)=O)c12"},
      {"8-azaguanine", "O=C1NC(N)=NC2=C1N=NN2"},
      {"8-azaadenine", "NC1=C2N=NNC2=NC=N1"},
      {"8-azahypoxanthine", "O=C1NC=NC2=C1N=NN2"},
      {"4,4-difluoro-4-bora-3a,4a-diaza-s-indacene", "F[B-]1(F)N2C=CC=C2C=C2C=CC=[N+]12"},
      {"9-silafluorene", "C1=CC=C2C(=C1)C1=CC=CC=C1[SiH2]2"},
  });
  fixture::expect_names_refused({"2,3-naphthalimide"});
}

// A divalent radical closed into a ring through a sulfide, oxide or carbonate: the
// ring it makes may share an edge with an aromatic ring (dibenzothiophene, the
// o-xylylene and o-phenylene rings) but a bridge across one (the para or meta atoms
// of benzene, thiophene's 2,5-atoms) is refused, as is an arylene without its
// locants (it read as a ring thione); a saturated ring may be bridged.
TEST(CommonNameReadings, RingsClosedThroughATermDoNotBridgeAnAromaticRing) {
  fixture::expect_names_give({
      {"ethylene sulfide", "C1CS1"},
      {"pentamethylene sulfide", "C1CCSCC1"},
      {"2,2'-biphenylylene sulfide", "c1ccc2c(c1)sc1ccccc12"},
      {"o-xylylene sulfide", "C1SCc2ccccc12"},
      {"o-phenylene carbonate", "O=c1oc2ccccc2o1"},
      {"1,8-naphthylene sulfide", "C12=CC=CC3=CC=CC(S1)=C32"},
      {"1,4-cyclohexylene sulfide", "C1CC2CCC1S2"},
  });
  fixture::expect_names_refused({"phenylene sulfide", "p-phenylene sulfide", "m-phenylene sulfide",
                                 "p-xylylene sulfide", "1,4-naphthylene sulfide", "2,5-thienylene sulfide",
                                 "p-phenylene selenide", "naphthylene sulfide", "tolylene sulfide",
                                 "pyridylene sulfide"});
}

// Hydrazine with locants as chemists write semicarbazones and hydrazine
// dicarboxylates (they were refused): N1 is the nitrogen bearing the suffix or the
// free valence, as in diazane.
TEST(CommonNameReadings, HydrazineWithLocants) {
  fixture::expect_names_give({
      {"2-benzylidenehydrazine-1-carboxamide", "NC(=O)NN=Cc1ccccc1"},
      {"2-(propan-2-ylidene)hydrazine-1-carbothioamide", "CC(C)=NNC(N)=S"},
      {"1-methylhydrazine-1-carboxamide", "CN(N)C(N)=O"},
      {"2-methylhydrazine-1-carboxamide", "CNNC(N)=O"},
      {"diethyl hydrazine-1,2-dicarboxylate", "CCOC(=O)NNC(=O)OCC"},
      {"di-tert-butyl hydrazine-1,1-dicarboxylate", "CC(C)(C)OC(=O)N(N)C(=O)OC(C)(C)C"},
      {"4-(2-phenylhydrazin-1-yl)benzoic acid", "OC(=O)c1ccc(NNc2ccccc2)cc1"},
      {"diphenyl {2-[1-(4-chlorophenyl)ethylidene]hydrazin-1-yl}phosphonate",
       "CC(=NNP(=O)(Oc1ccccc1)Oc1ccccc1)c1ccc(Cl)cc1"},
  });
}

// Carbamimidothioate esters, the systematic names of S-alkylisothioureas (they were
// refused): N is the amino nitrogen, N' the imino one; an unlocanted prefix stays
// refused.
TEST(CommonNameReadings, CarbamimidothioateEsters) {
  fixture::expect_names_give({
      {"methyl carbamimidothioate", "CSC(N)=N"},
      {"dodecyl N,N'-diethylcarbamimidothioate", "CCCCCCCCCCCCSC(=NCC)NCC"},
      {"benzyl N-phenylcarbamimidothioate", "N=C(SCc1ccccc1)Nc1ccccc1"},
      {"benzyl N'-phenylcarbamimidothioate", "NC(SCc1ccccc1)=Nc1ccccc1"},
      {"2-(4-chlorophenyl)ethyl carbamimidothioate", "NC(=N)SCCc1ccc(Cl)cc1"},
  });
  fixture::expect_names_refused({"methyl phenylcarbamimidothioate"});
}

// The ratio of an addition compound counts its neutral components (it was read as
// one of each); the ions of a salt keep their count from the charge balance, and a
// salt that is one part of a name of marked parts takes the part's count.
TEST(CommonNameReadings, AdditionCompoundRatiosCountTheComponents) {
  fixture::expect_names_give({
      {"piperazine compound with acetic acid (1:2)", "C1CNCCN1.CC(=O)O.CC(=O)O"},
      {"2-methylbenzene-1,4-diamine compound with sulfuric acid (2:1)", "Cc1cc(N)ccc1N.Cc1cc(N)ccc1N.OS(=O)(=O)O"},
      {"benzene compound with ethanol (1:3)", "c1ccccc1.CCO.CCO.CCO"},
      {"2-methylbenzene-1,4-diamine--sulfuric acid (1/1)", "Cc1cc(N)ccc1N.OS(=O)(=O)O"},
      {"2-aminoethan-1-ol--oxalic acid (2/1)", "NCCO.NCCO.OC(=O)C(=O)O"},
      {"calcium chloride (1:2)", "[Ca+2].[Cl-].[Cl-]"},
      {"sodium sulfate (2:1)", "[Na+].[Na+].[O-]S([O-])(=O)=O"},
      // A salt is one component of its ratio, copied whole (more in the audit list).
      {"calcium sulfate\u2014water (2/1)", "[Ca+2].[Ca+2].[O-]S([O-])(=O)=O.[O-]S([O-])(=O)=O.O"},
      {"sodium chloride; potassium chloride (1:1)", "[Na+].[Cl-].[K+].[Cl-]"},
      {"benzene\u2014water (1:1)", "c1ccccc1.O"},
  });
  fixture::expect_names_refused({"calcium sulfate compound with water (1/1/2)", "sodium carbonate--water (1/1/10)"});
  EXPECT_EQ(fixture::smiles_of_name("calcium sulfate\u2014water (1/1/2)"), "!Component and stoichiometry indication mismatch");
}

}  // namespace
}  // namespace quorvane::naming
