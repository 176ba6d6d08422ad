// Names whose stereo the build cannot honour are refused rather than built without
// it; D and L amino acids are mirror images; an amino acid ending in -an gets its acid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/parse/grammar_tables.h"
#include "naming/n2s/pipeline/name_entry.h"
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

// Every amino acid of the vocabulary: its plain name reads as its natural form (L,
// or D where the natural form is D), an L- or D- prefix gives that form, the two are
// mirror images, and a chiral amino acid never reads with an unstated carbon centre
// ("D-isovaline" read flat once).
TEST(StereoGuards, EveryAminoAcidReadsAsItsNaturalFormUnlessItsLetterSaysOtherwise) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const int32_t root = baked_resource_root("aminoAcids.xml");
  ASSERT_GE(root, 0);
  std::string args;
  int rows = 0;
  for (int32_t list : baked_children_named(root, "tokenList")) {
    if (baked_node_attribute_or(list, "type", "") != "aminoAcid") continue;
    const std::string sub(baked_node_attribute_or(list, "subType", ""));
    const std::string ending = sub == "endInIc" ? "ic acid" : sub == "endInAn" ? "an" : "ine";
    for (int32_t t : baked_children_named(list, "token")) {
      const std::string text(baked_node_text(t));
      const std::string name = text.substr(0, text.find('|')) + ending;
      const bool natural_d = baked_node_attribute_or(t, "naturalEntIsOpposite", "") == "yes";
      std::string read[3];
      const char* prefixes[3] = {"", "L-", "D-"};
      for (int k = 0; k < 3; ++k) {
        try {
          read[k] = write_smiles(parse_name(prefixes[k] + name).graph);
        } catch (const std::exception& e) {
          ADD_FAILURE() << prefixes[k] << name << ": " << e.what();
          read[k] = "!";
        }
      }
      args += " '" + name + "' " + (natural_d ? "D" : "L") + " '" + read[0] + "' '" + read[1] + "' '" + read[2] + "'";
      ++rows;
    }
  }
  ASSERT_GT(rows, 100);
  const std::string script =
      "import sys\n"
      "from rdkit import Chem\n"
      "a = sys.argv[1:]\n"
      "def can(s):\n"
      "    m = Chem.MolFromSmiles(s)\n"
      "    return Chem.MolToSmiles(m) if m else None\n"
      "def mirror(s):\n"
      "    return s.replace('@@', '!').replace('@', '@@').replace('!', '@')\n"
      "for i in range(0, len(a), 5):\n"
      "    name, natural, plain, l, d = a[i:i + 5]\n"
      "    if '!' in (plain, l, d): continue\n"
      "    if can(plain) != can(d if natural == 'D' else l): print(name, 'plain name is not the natural form')\n"
      "    if can(d) != can(mirror(l)): print(name, 'D- is not the mirror image of L-')\n"
      "    m = Chem.MolFromSmiles(l)\n"
      "    for idx, label in Chem.FindMolChiralCenters(m, includeUnassigned=True, useLegacyImplementation=False):\n"
      "        if label == '?' and m.GetAtomWithIdx(idx).GetSymbol() == 'C': print(name, 'L- leaves a carbon centre unstated')\n";
  const auto r = test::run_python(script, args);
  EXPECT_EQ(r.output, "");
}

// One bridgehead's configuration fixes the other's in a small bridged ring, but the
// build sets only the stated one: such names are refused (they read half-specified),
// and with both bridgeheads stated they read whole.
TEST(StereoGuards, ABridgedRingNeedsBothBridgeheadsStated) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  for (const char* name : {"(1R)-1,7,7-trimethylbicyclo[2.2.1]heptan-2-one", "(1S)-2,6,6-trimethylbicyclo[3.1.1]hept-2-ene",
                           "(1R)-6,6-dimethylbicyclo[3.1.1]hept-2-ene-2-carbaldehyde"})
    EXPECT_NE(refusal_of(name).find("bridgehead"), std::string::npos) << name;
  fixture::expect_rdkit_equal({
      {write_smiles(parse_name("(1R,4R)-1,7,7-trimethylbicyclo[2.2.1]heptan-2-one").graph),
       "CC1(C)[C@@H]2CC[C@@]1(C)C(=O)C2"},
      {write_smiles(parse_name("(1R,5S)-2,6,6-trimethylbicyclo[3.1.1]hept-2-ene").graph), "CC1=CC[C@H]2C[C@H]1C2(C)C"},
  });
}

}  // namespace
}  // namespace quorvane::naming
