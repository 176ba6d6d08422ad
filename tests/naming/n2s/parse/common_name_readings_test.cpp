// Names as chemists write them that a literal reading of the tokens gets wrong: each
// must give the structure meant, or be refused, never a different compound.
#include <gtest/gtest.h>

#include <string>

#include "naming/n2s/name_cases.h"

namespace quorvane::naming {
namespace {

using fixture::expect_names_give;
using fixture::smiles_of_name;

TEST(CommonNameReadings, YlthioBeforeAnAcidIsASulfanylPrefix) {
  expect_names_give({
      {"phenylthioacetic acid", "OC(=O)CSc1ccccc1"},
      {"methylthioacetic acid", "CSCC(=O)O"},
      {"ethylthioacetic acid", "CCSCC(=O)O"},
      {"phenylthioacetate", "[O-]C(=O)CSc1ccccc1"},
      {"thioacetic acid", "CC(O)=S"},  // the thio acid itself, in the tautomer written today
      {"(phenylthio)acetic acid", "OC(=O)CSc1ccccc1"},
  });
}

TEST(CommonNameReadings, ThiochromoneHasItsSulfurInTheRing) {
  expect_names_give({
      {"thiochromone", "O=C1C=CSc2ccccc12"},
      {"6-chlorothiochromone", "O=C1C=CSc2ccc(Cl)cc12"},
      {"chromone", "O=C1C=COc2ccccc12"},
  });
}

}  // namespace
}  // namespace quorvane::naming
