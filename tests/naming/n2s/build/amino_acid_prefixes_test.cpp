// Unlocanted prefixes on an amino acid, judged by RDKit: an acyl group (acetyl,
// an amino acyl group, tosyl, Boc) goes to the amino group; any other prefix could
// stand on the nitrogen, a side-chain heteroatom or a carbon, so it needs its locant.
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

TEST(AminoAcidPrefixes, AcylGroupsGoToTheAminoGroup) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"acetylglycine", "CC(=O)NCC(=O)O"},
      {"acetylcysteine", "CC(=O)N[C@@H](CS)C(=O)O"},
      {"glycylglycine", "NCC(=O)NCC(=O)O"},
      {"tosylglycine", "Cc1ccc(cc1)S(=O)(=O)NCC(=O)O"},
      {"tert-butoxycarbonylalanine", "C[C@H](NC(=O)OC(C)(C)C)C(=O)O"},
      {"benzoylglycine", "O=C(NCC(=O)O)c1ccccc1"},
      {"N-methylalanine", "CN[C@@H](C)C(=O)O"},
      {"S-methylcysteine", "CSC[C@H](N)C(=O)O"},
      {"O-phosphoserine", "N[C@@H](COP(=O)(O)O)C(=O)O"},
      {"4-chlorophenylalanine", "N[C@@H](Cc1ccc(Cl)cc1)C(=O)O"},
  };
  fixture::expect_names_read_as(rows);
}

TEST(AminoAcidPrefixes, OtherPrefixesNeedTheirLocant) {
  // Each read once with the prefix on the amino nitrogen.
  for (const char* name : {"allylalanine", "propargylalanine", "ethylglycine", "chlorophenylalanine",
                           "phenylserine", "benzylcysteine", "methylhistidine", "nitroarginine", "phosphoserine"})
    EXPECT_THROW(parse_name(name), std::exception) << name;
}

// Amino acids whose trivial name begins with a substituent name are whole names:
// the group stands on the side chain, never on the nitrogen.
TEST(AminoAcidPrefixes, TrivialNamesThatBeginWithAPrefixAreWholeNames) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"allylglycine", "C=CC[C@H](N)C(=O)O"},
      {"propargylglycine", "C#CC[C@H](N)C(=O)O"},
      {"cyclohexylalanine", "N[C@@H](CC1CCCCC1)C(=O)O"},
      {"cyclohexylglycine", "N[C@@H](C1CCCCC1)C(=O)O"},
  };
  fixture::expect_names_read_as(rows);
}

}  // namespace
}  // namespace quorvane::naming
