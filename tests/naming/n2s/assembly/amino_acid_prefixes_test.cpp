// Unlocanted prefixes on an amino acid, judged by RDKit: an acyl group (acetyl,
// an amino acyl group, tosyl, Boc) goes to the amino group; any other prefix could
// stand on the nitrogen, a side-chain heteroatom or a carbon, so it needs its locant.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/pipeline/name_entry.h"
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
                           "phenylserine", "benzylcysteine", "methylhistidine", "nitroarginine"})
    EXPECT_THROW(parse_name(name), std::exception) << name;
}

// A multiplier straight before an amino acid multiplies nothing: refused, where it
// was dropped ("diglycine" read as glycine, "diaminoadipic acid" lost an amino group).
TEST(AminoAcidPrefixes, AMultiplierBeforeTheAminoAcidIsRefused) {
  for (const char* name : {"diglycine", "trialanine", "dilysine", "ditryptophan"})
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

// An element locant names a side-chain atom; the acid's oxygens are no O- place, and
// where the side chain has several candidates the locant must say which.
TEST(AminoAcidPrefixes, ElementLocantsNameSideChainAtoms) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"O-methyl-L-tyrosine", "COc1ccc(C[C@H](N)C(=O)O)cc1"},
      {"O-methyl-L-serine", "COC[C@H](N)C(=O)O"},
      {"O-methyl-L-threonine", "C[C@@H](OC)[C@H](N)C(=O)O"},
      {"O3-methyldopa", "COc1cc(C[C@H](N)C(=O)O)ccc1O"},
      {"N'-formylkynurenine", "O=CNc1ccccc1C(=O)C[C@H](N)C(=O)O"},
      {"N2-formylkynurenine", "O=CN[C@@H](CC(=O)c1ccccc1N)C(=O)O"},
  };
  fixture::expect_names_read_as(rows);
  // No side-chain hydroxy (glycine, kynurenine), two (dopa), or two amino groups
  // of different kinds (kynurenine: alpha or aryl?).
  for (const char* name : {"O-methylglycine", "O-methylkynurenine", "O-methyl-L-dopa", "N-formylkynurenine"})
    EXPECT_THROW(parse_name(name), std::exception) << name;
}

// Dehydro locants 2, 3 of an amino acid whose ring carries the numbers are its chain
// carbons; on two atoms of an arene they make the triple bond of an aryne.
TEST(AminoAcidPrefixes, DidehydroNamesTheChain) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"2,3-didehydrophenylalanine", "NC(=Cc1ccccc1)C(=O)O"},
      {"2,3-didehydrotyrosine", "NC(=Cc1ccc(O)cc1)C(=O)O"},
      {"2,3-didehydroalanine", "C=C(N)C(=O)O"},
      {"1,2-didehydrobenzene", "C1#CC=CC=C1"},
      {"2,3-didehydronaphthalene", "C1#CC=C2C=CC=CC2=C1"},
  };
  fixture::expect_names_read_as(rows);
}

}  // namespace
}  // namespace quorvane::naming
