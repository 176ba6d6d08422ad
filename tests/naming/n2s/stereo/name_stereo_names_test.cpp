// Whole names with stereodescriptors through the parser, judged by RDKit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/n2s/build_fixture.h"
#include "chem/smiles_writer.h"
#include "naming/n2s/parse/name_entry.h"

namespace quorvane::naming {
namespace {

std::string smiles_of(const std::string& name) {
  try {
    return write_smiles(parse_name(name).graph);
  } catch (const std::exception& e) {
    return std::string("!") + e.what();
  }
}

TEST(NameStereoNames, NamesGiveTheirIsomers) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"trans-but-2-ene", "C/C=C/C"},
      {"cis-but-2-ene", "C/C=C\\C"},
      {"(E)-but-2-ene", "C/C=C/C"},
      {"(2E,4Z)-hexa-2,4-diene", "C/C=C/C=C\\C"},
      {"cis-1,2-dimethylcyclohexane", "C[C@H]1CCCC[C@H]1C"},
      {"cis-1,4-dimethylcyclohexane", "C[C@H]1CC[C@@H](C)CC1"},
      {"trans-1,4-dimethylcyclohexane", "C[C@H]1CC[C@H](C)CC1"},
      {"(2R)-butan-2-ol", "C[C@@H](O)CC"},
      {"(S)-butan-2-ol", "C[C@H](O)CC"},
      {"(2R,3S)-butane-2,3-diol", "C[C@@H](O)[C@@H](O)C"},
      {"(2R,3R)-butane-2,3-diol", "C[C@@H](O)[C@H](O)C"},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [name, expected] : cases) {
    const std::string ours = smiles_of(name);
    EXPECT_NE(ours.substr(0, 1), "!") << name << " " << ours;
    pairs.push_back({ours, expected});
  }
  fixture::expect_rdkit_equal(pairs);
}

TEST(NameStereoNames, RefusedNames) {
  EXPECT_EQ(smiles_of("(2R)-propan-2-ol"), "!ZODEV port: deferred feature: unable to assign stereo locant '2'");
}

}  // namespace
}  // namespace quorvane::naming
