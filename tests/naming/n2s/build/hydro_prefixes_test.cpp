// Unlocanted hydro prefixes, judged by RDKit: each hydro takes the next position of
// the mancude parent in locant order, definite positions (beside another
// unsaturated atom) first, so "dihydroindole" is 2,3-dihydro-1H-indole and
// "tetrahydroquinoline" 1,2,3,4-tetrahydroquinoline.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_writer.h"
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
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [name, smiles] : rows) {
    try {
      pairs.emplace_back(write_smiles(parse_name(name).graph), smiles);
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ": " << e.what();
    }
  }
  fixture::expect_rdkit_equal(pairs);
}

}  // namespace
}  // namespace quorvane::naming
