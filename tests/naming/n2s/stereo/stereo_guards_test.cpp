// Names whose stereo the build cannot honour are refused rather than built without
// it; D and L amino acids are mirror images; an amino acid ending in -an gets its acid.
#include <gtest/gtest.h>

#include <string>

#include "chem/smiles_writer.h"
#include "naming/n2s/parse/name_entry.h"
#include "naming/n2s/rdkit_compare.h"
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

// Each name reads to its structure or is refused; it never reads to the structure
// without its stereo.
TEST(StereoGuards, NamesWhoseStereoIsNotHonouredAreRefused) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  struct Row {
    const char* name;
    const char* smiles;
  };
  for (const Row& r : {Row{"(1S)-1-phenylethan-1-ol", "C[C@H](O)c1ccccc1"}, Row{"(1S)-1-phenylethan-1-amine", "C[C@H](N)c1ccccc1"},
                       Row{"androst-4-ene-3,17-dione",
                           "C[C@]12CCC(=O)C=C1CC[C@@H]1[C@@H]2CC[C@]2(C)C(=O)CC[C@@H]12"}}) {
    const std::string refusal = refusal_of(r.name);
    if (!refusal.empty()) {
      EXPECT_EQ(refusal.rfind("ZODEV port: deferred feature: ", 0), 0u) << r.name << ": " << refusal;
      continue;
    }
    fixture::expect_rdkit_equal({{write_smiles(parse_name(r.name).graph), r.smiles}});
  }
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
