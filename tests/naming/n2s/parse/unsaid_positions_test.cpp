// Names that leave a position unsaid where more than one is possible: each reads
// to the structure chemists mean (judged by RDKit) or is refused, never read as a
// guess.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "naming/n2s/name_cases.h"

namespace quorvane::naming {
namespace {

// Unlocanted multiplied prefixes were placed together on the first atom with room
// (2,2-diaminoadipic acid); a gem placement reads only where nothing else is possible.
TEST(UnsaidPositions, MultipliedPrefixesShareAnAtomOnlyWhereNothingElseIsPossible) {
  fixture::expect_names_give({
      {"dichloroacetic acid", "OC(=O)C(Cl)Cl"},
      {"trifluoroacetic acid", "OC(=O)C(F)(F)F"},
      {"dimethylmalonic acid", "CC(C)(C(=O)O)C(=O)O"},
      {"dichloromethane", "ClCCl"},
      {"hexamethylcyclotrisilazane", "C[Si]1(C)N[Si](C)(C)N[Si](C)(C)N1"},
      {"dimethylphosphinothioylbenzene", "CP(C)(=S)c1ccccc1"},
      {"dimethylpropane", "CC(C)(C)C"},
      {"tetramethylbutane", "CC(C)(C)C(C)(C)C"},
      {"trifluoroethanol", "OCC(F)(F)F"},
      {"trichloroethanol", "OCC(Cl)(Cl)Cl"},
      {"trifluoroacetone", "CC(=O)C(F)(F)F"},
      {"hexafluoroisopropanol", "OC(C(F)(F)F)C(F)(F)F"},
      {"2,2-diaminoadipic acid", "NC(N)(CCCC(=O)O)C(=O)O"},
      {"2,5-diaminoadipic acid", "NC(CCC(N)C(=O)O)C(=O)O"},
  });
  fixture::expect_names_refused({"diaminoadipic acid", "diaminoglutaric acid", "diaminosuberic acid", "dichloroacetone",
                  "dichloropropionic acid", "dichloroethane", "trimethylhexane", "dimethylpentane",
                  "dimethoxyethane"});
}

// A cation beside the acid's own name and no anion read as the neutral acid next
// to NH4+ (a total charge of +1): the name does not say which proton the salt lacks.
TEST(UnsaidPositions, ACationBesideNoAnionIsRefused) {
  fixture::expect_names_give({
      {"ammonium acetate", "[NH4+].CC(=O)[O-]"},
      {"ammonium glycinate", "[NH4+].NCC(=O)[O-]"},
      {"sodium acetate", "[Na+].CC(=O)[O-]"},
      {"tetramethylammonium hydroxide", "C[N+](C)(C)C.[OH-]"},
  });
  fixture::expect_names_refused({"ammonium glyphosate", "sodium glyphosate", "tetramethylammonium glyphosate"});
}

// An unlocanted suffix went to a saturated ring amine's nitrogen, first in its
// numbering (azetidine-1-carboxylic acid, 1-hydroxypiperidine); a carboxylic acid
// takes the lowest carbon, a suffix the nitrogen may as well carry is refused.
TEST(UnsaidPositions, AnUnlocantedSuffixStaysOffARingAminesNitrogen) {
  fixture::expect_names_give({
      {"azetidinecarboxylic acid", "OC(=O)C1CCN1"},
      {"pyrrolidinecarboxylic acid", "OC(=O)C1CCCN1"},
      {"piperidinecarboxylic acid", "OC(=O)C1CCCCN1"},
      {"aziridinecarboxylic acid", "OC(=O)C1CN1"},
      {"morpholinecarboxylic acid", "OC(=O)C1CNCCO1"},
      {"piperidine-1-carbonyl chloride", "ClC(=O)N1CCCCC1"},
      {"azetidine-1-carboxylic acid", "OC(=O)N1CCC1"},
      {"pyrrolidinone", "O=C1CCCN1"},
      {"piperidin-4-ol", "OC1CCNCC1"},
  });
  fixture::expect_names_refused({"piperidinol", "piperidinamine", "pyrrolidinethiol", "piperazinedicarboxylic acid",
                  "piperidinecarbonyl chloride", "ethyl piperidinecarboxylate", "piperidinecarbaldehyde"});
  // On an aromatic ring the acid has no one carbon (pyrrole-2- and -3-carboxylic acids).
  fixture::expect_names_refused({"pyrrolecarboxylic acid"});
}

// Unlocanted suffixes: copies go to different atoms ("ethanediol" had read as the
// gem-diol CH3CH(OH)2), and where the atoms that could take them differ the name is
// refused ("butanediol", "benzenediol", "pyridinecarboxylic acid", "pentanone"
// had read at the lowest locants). The n-alkanols and the placements that are all
// alike still read.
TEST(UnsaidPositions, UnlocantedSuffixesTakeDifferentAtomsOrAreRefused) {
  fixture::expect_names_give({
      {"ethanediol", "OCCO"},
      {"ethanedithiol", "SCCS"},
      {"ethanediamine", "NCCN"},
      {"propanetriol", "OCC(O)CO"},
      {"butanedione", "CC(=O)C(C)=O"},
      {"hexanedioic acid", "OC(=O)CCCCC(=O)O"},
      {"benzenehexol", "Oc1c(O)c(O)c(O)c(O)c1O"},
      {"butanone", "CCC(C)=O"},
      {"butanol", "CCCCO"},
      {"cyclohexanol", "OC1CCCCC1"},
      {"benzenesulfonic acid", "OS(=O)(=O)c1ccccc1"},
  });
  fixture::expect_names_refused({"propanediol", "butanediol", "hexanediol", "cyclohexanediol", "butanediamine",
                                 "benzenediol", "benzenetriol", "benzenedicarboxylic acid", "benzenedisulfonic acid",
                                 "cyclohexanedione", "pentanedione", "pentanone", "pyridinecarboxylic acid",
                                 "thiophenecarboxylic acid"});
}

// Unlocanted thio took the oxygen first in the token's atom order (4-thiohydantoin);
// it takes the lowest locant.
TEST(UnsaidPositions, UnlocantedThioTakesTheLowestLocantedOxygen) {
  fixture::expect_names_give({
      {"thiohydantoin", "O=C1CNC(=S)N1"},
      {"4-thiohydantoin", "S=C1CNC(=O)N1"},
      {"thiouracil", "O=c1cc[nH]c(=S)[nH]1"},
      {"4-thiouracil", "S=c1cc[nH]c(=O)[nH]1"},
      {"thiobarbituric acid", "O=C1CC(=O)NC(=S)N1"},
      {"dithiohydantoin", "S=C1CNC(=S)N1"},
  });
}

// Unlocanted hydro prefixes were put on the first atoms of the numbering, whatever
// double bonds that left (3a,4,5,6-tetrahydrophthalic anhydride).
TEST(UnsaidPositions, UnlocantedHydroReadsOnlyWhereTheParentFixesIt) {
  fixture::expect_names_give({
      {"tetrahydrofuran", "C1CCOC1"},
      {"tetrahydropyran", "C1CCOCC1"},
      {"tetrahydrothiophene", "C1CCSC1"},
      {"hexahydrophthalic anhydride", "O=C1OC(=O)C2CCCCC12"},
      {"tetrahydronaphthalene", "c1ccc2c(c1)CCCC2"},
      {"tetrahydroquinoxaline", "c1ccc2c(c1)NCCN2"},
      {"tetrahydrobenzene", "C1=CCCCC1"},
      {"3,4-dihydro-2H-pyran", "C1=COCCC1"},
  });
  fixture::expect_names_refused({"tetrahydrophthalic anhydride", "tetrahydrophthalimide", "dihydropyridine", "tetrahydropyridine",
                  "dihydronaphthalene", "dihydrobenzene", "tetrahydrofolic acid"});
}

// A ring token named as a whole ketone took a suffix on an arbitrary carbon
// ("tropinonic acid" as tropinone-1-carboxylic acid).
TEST(UnsaidPositions, ARingNamedAsAWholeKetoneTakesNoSuffix) {
  fixture::expect_names_give({
      {"tropinone", "CN1C2CCC1CC(=O)C2"},
      {"dimedone", "CC1(C)CC(=O)CC(=O)C1"},
      {"6-hydroxytropinone", "CN1C2CC(=O)CC1C(O)C2"},
      {"2-acetyldimedone", "CC(=O)C1C(=O)CC(C)(C)CC1=O"},
  });
  fixture::expect_names_refused({"tropinonic acid", "dimedonic acid", "dimedonol", "nortropinonecarboxylic acid"});
}

// An unlocanted ene or yne among carbon-carbon bonds that differ names several
// compounds ("butene", "butenoic acid"; "propenol" and "cyclohexenol" had read as
// the enols prop-1-en-1-ol and cyclohex-1-en-1-ol): refused. Where one bond is
// possible, all are alike, or a ring ketone's ene is conjugated with it
// (cyclopentenone), it reads.
TEST(UnsaidPositions, UnlocantedUnsaturationAmongDifferingBondsIsRefused) {
  fixture::expect_names_give({
      {"propene", "C=CC"},
      {"propyne", "C#CC"},
      {"cyclohexene", "C1=CCCCC1"},
      {"butadiene", "C=CC=C"},
      {"propenoic acid", "OC(=O)C=C"},
      {"propenal", "O=CC=C"},
      {"propynoic acid", "OC(=O)C#C"},
      {"methylpropene", "CC(C)=C"},
      {"cyclopentenone", "O=C1C=CCC1"},
      {"N,N,N-trimethyl-2-phenylethen-1-aminium", "C[N+](C)(C)C=Cc1ccccc1"},
  });
  fixture::expect_names_refused({"butene", "pentene", "hexene", "butyne", "propenol", "butenol", "butenal",
                                 "butenoic acid", "butynoic acid", "cyclohexadiene", "hexadiene", "cyclohexenol",
                                 "cyclohexenecarboxylic acid"});
}

}  // namespace
}  // namespace quorvane::naming
