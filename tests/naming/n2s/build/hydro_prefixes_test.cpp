// Unlocanted hydro prefixes, judged by RDKit: each hydro takes the next position of
// the mancude parent in locant order, definite positions (beside another
// unsaturated atom) first, so "dihydroindole" is 2,3-dihydro-1H-indole and
// "tetrahydroquinoline" 1,2,3,4-tetrahydroquinoline.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/name_cases.h"
#include "naming/n2s/parse/name_entry.h"
#include "naming/n2s/rdkit_compare.h"
#include "support/oracle.h"

namespace quorvane::naming {
namespace {

TEST(HydroPrefixes, UnlocantedHydroTakesTheFirstPositions) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::pair<const char*, const char*> rows[] = {
      {"dihydroindole", "C1Cc2ccccc2N1"},                  // indoline
      {"dihydroisoindole", "C1NCc2ccccc21"},               // isoindoline
      {"dihydro-1H-indole", "C1Cc2ccccc2N1"},
      {"tetrahydroquinoline", "C1CNc2ccccc2C1"},           // 1,2,3,4-
      {"tetrahydroisoquinoline", "C1NCCc2ccccc12"},        // 1,2,3,4-
      {"tetrahydronaphthalene", "C1CCc2ccccc2C1"},         // tetralin
      {"tetrahydropyrrole", "C1CCNC1"},                    // every position taken
      {"hexahydropyrimidine", "C1CNCNC1"},
      {"2-methyldihydroindole", "CC1Cc2ccccc2N1"},
      {"1-(dihydroindol-1-yl)ethan-1-one", "CC(=O)N1CCc2ccccc21"},
  };
  fixture::expect_names_read_as(rows);
}

// The steroid ring system keeps the steroid numbering (positions 1 to 17, its
// fusion atoms included), so its fully hydrogenated and substituted names read.
TEST(HydroPrefixes, CyclopentaPhenanthreneTakesTheSteroidNumbering) {
  fixture::expect_names_give({
      {"hexadecahydro-1H-cyclopenta[a]phenanthrene", "C1CCC2C(C1)CCC1C2CCC2CCCC21"},
      {"2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17-hexadecahydro-1H-cyclopenta[a]phenanthrene",
       "C1CCC2C(C1)CCC1C2CCC2CCCC21"},
      {"hexadecahydro-1H-cyclopenta[a]phenanthren-17-ol", "OC1CCC2C1CCC3C2CCC4CCCCC34"},
      {"(8R,9S,13S,14S)-3-hydroxy-13-methyl-6,7,8,9,11,12,13,14,15,16-decahydro-17H-cyclopenta[a]phenanthren-17-one",
       "C[C@]12CC[C@H]3[C@H]([C@@H]1CCC2=O)CCC4=C3C=CC(=C4)O"},  // estrone
  });
}

// Replacement names of monocycles: an unlocanted "a" prefix on a cycloalkane takes
// position 1.
TEST(HydroPrefixes, ReplacementNamesOfMonocycles) {
  fixture::expect_names_give({
      {"oxacyclopentane", "C1CCOC1"},
      {"azacyclohexane", "C1CCNCC1"},
      {"thiacyclohexane", "C1CCSCC1"},
      {"oxacyclohexan-2-one", "O=C1CCCCO1"},
      {"2-methyloxacyclopentane", "CC1CCCO1"},
      {"1-(azacyclohexan-1-yl)ethan-1-one", "CC(=O)N1CCCCC1"},
  });
}

// A mancude ring carbon given two groups has no hydrogen left for its ring's double
// bond: with no indicated hydrogen to account for it the name is refused (before, the
// other atoms were paired into a cyclohexadiene), while a name whose ring keeps an
// odd atom for the saturated position still reads.
TEST(HydroPrefixes, TwoGroupsOnAMancudeRingCarbonNeedItsIndicatedHydrogen) {
  for (const char* name : {"1,1-dichlorobenzene", "4,4-dichlorophenol", "2,2-dimethylnaphthalene",
                           "3,3,5-triiodo-L-thyronine", "1,1-dicyclohexylbenzene"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " reads as " << fixture::smiles_of_name(name);
  fixture::expect_names_give({
      {"2,2-dimethyl-2H-chromene", "CC1(C)C=Cc2ccccc2O1"},
      {"1,1-dimethyl-1H-indene", "CC1(C)C=Cc2ccccc21"},
      {"9,9-dimethyl-9H-fluorene", "CC1(C)c2ccccc2-c2ccccc21"},
      {"anthracene-9,10-dione", "O=C1c2ccccc2C(=O)c2ccccc21"},
      {"spiro[cyclohexane-1,1'-indene]", "C1CCC2(CC1)C=Cc1ccccc12"},
      {"3,3-dimethyl-1-(trifluoromethyl)-1lambda3-1,2-benziodoxole", "CC1(C)OI(C(F)(F)F)c2ccccc21"},
      {"3,3',5-triiodo-L-thyronine", "N[C@@H](Cc1cc(I)c(Oc2ccc(O)c(I)c2)c(I)c1)C(=O)O"},
  });
}

}  // namespace
}  // namespace quorvane::naming
