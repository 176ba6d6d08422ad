// Von Baeyer names with two secondary bridges, judged by RDKit: the secondary
// bridge atoms are numbered on from the main ring, the bridge at the higher
// bridgehead first. In tetracyclo[4.4.0.1^{2,5}.1^{7,10}]dodec-3-ene atom 11
// bridges 7 and 10 (the saturated ring) and atom 12 bridges 2 and 5 (beside the
// double bond), so a substituent at 11 or 12 tells the two orders apart.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/name_cases.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "naming/n2s/rdkit_compare.h"
#include "support/oracle.h"

namespace quorvane::naming {
namespace {

TEST(VonBaeyerNames, SecondaryBridgesNumberedFromTheHigherBridgehead) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  // Written atom by atom in locant order 1-2(-12)-3=4-5-6-7(-11)-8-9-10.
  const std::pair<const char*, const char*> rows[] = {
      {"tetracyclo[4.4.0.1^{2,5}.1^{7,10}]dodec-3-ene", "C12C(C3)C=CC3C2C(C4)CCC41"},
      {"11-methyltetracyclo[4.4.0.1^{2,5}.1^{7,10}]dodec-3-ene", "C12C(C3)C=CC3C2C(C4C)CCC41"},
      {"12-methyltetracyclo[4.4.0.1^{2,5}.1^{7,10}]dodec-3-ene", "C12C(C3C)C=CC3C2C(C4)CCC41"},
      {"12-methyltetracyclo[4.4.0.1^2,5.1^7,10]dodec-3-ene", "C12C(C3C)C=CC3C2C(C4)CCC41"},
      {"tetracyclo[4.4.0.1^{2,5}.1^{7,10}]dodec-3-en-11-ol", "C12C(C3)C=CC3C2C(C4O)CCC41"},
      {"tetracyclo[4.4.0.1^{2,5}.1^{7,10}]dodec-3-en-12-one", "C12C(C3=O)C=CC3C2C(C4)CCC41"},
  };
  fixture::expect_names_read_as(rows);
}

// An unlocanted ene of a bridged parent takes the lowest locants its structure allows;
// a double bond at a bridgehead (bicyclo[2.2.1]hept-1-ene) is never what the name means,
// so where the search would put one the name is refused; a fusion atom may carry it.
TEST(VonBaeyerNames, UnlocantedDoubleBondsStayOffBridgeheads) {
  fixture::expect_names_give({
      {"norbornene", "C1=CC2CCC1C2"},
      {"norbornadiene", "C1=CC2C=CC1C2"},
      {"bicyclo[2.2.1]hepta-2,5-diene", "C1=CC2C=CC1C2"},
      {"bicyclo[2.2.2]oct-2-ene", "C1=CC2CCC1CC2"},
      {"7-oxanorborn-2-ene", "C1=CC2CCC1O2"},
      {"spiro[4.5]dec-1-ene", "C1=CC2(CC1)CCCCC2"},
      {"cyclohexene", "C1=CCCCC1"},
      {"bicyclo[4.4.0]decene", "C12=CCCCC1CCCC2"},
  });
  for (const char* name : {"bicyclo[2.2.1]heptene", "bicyclo[2.2.2]octene", "bicyclo[3.1.1]heptene", "norpinene",
                           "7-oxabicyclo[2.2.1]heptadiene", "7-oxanorbornene", "adamantene"})
    EXPECT_EQ(fixture::smiles_of_name(name).substr(0, 1), "!") << name << " reads as " << fixture::smiles_of_name(name);
}

}  // namespace
}  // namespace quorvane::naming
