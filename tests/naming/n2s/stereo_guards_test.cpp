// Names whose stereo the build cannot honour are refused rather than built without
// it; D and L amino acids are mirror images; an amino acid ending in -an gets its acid.
#include <gtest/gtest.h>

#include <string>

#include "chem/smiles_writer.h"
#include "naming/n2s/name_entry.h"
#include "rdkit_compare.h"
#include "support/oracle.h"

namespace quorvane::naming {
namespace {

std::string refusal_of(const char* name) {
  try {
    parse_name(name);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(StereoGuards, ParitiesOffStereocentresAndUnconfiguredSteroidsAreRefused) {
  // The descriptor of the ethane carbon lands on the phenyl ring.
  EXPECT_EQ(refusal_of("(1S)-1-phenylethan-1-ol").rfind("ZODEV port: deferred feature: a stereo parity landed on atom ", 0),
            0u);
  EXPECT_EQ(refusal_of("androst-4-ene-3,17-dione"),
            "ZODEV port: deferred feature: the implied configuration of the steroid skeleton androst");
  // A skeleton of fewer rings has no implied configuration to lose.
  EXPECT_EQ(refusal_of("bornane"), "");
}

TEST(StereoGuards, AminoAcidsByTheirLetterAndEnding) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  fixture::expect_rdkit_equal({
      {write_smiles(parse_name("D-alanine").graph), "C[C@@H](N)C(=O)O"},
      {write_smiles(parse_name("d-alanine").graph), "C[C@@H](N)C(=O)O"},
      {write_smiles(parse_name("L-alanine").graph), "C[C@H](N)C(=O)O"},
      {write_smiles(parse_name("L-tryptophan").graph), "N[C@@H](Cc1c[nH]c2ccccc12)C(=O)O"},
  });
}

}  // namespace
}  // namespace quorvane::naming
