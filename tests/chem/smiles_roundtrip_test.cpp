// Canonical SMILES over the corpus of drug-like and natural-product structures:
// every text of one structure gives one canonical text, that text reads back to
// itself, and shuffling the atom and bond ids of a structure changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "chem/canonical_renumber.h"
#include "chem/double_bond_marks.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "core/formula.h"
#include "support/fixture_graph.h"
#include "support/permuted_graph.h"
#include "support/sanitized_build.h"
#include "support/oracle.h"

using namespace quorvane;

namespace {

constexpr size_t kStride = test::kSanitizedBuild ? 16 : 1;

struct Entry {
  std::string smiles;
  int group;
};

const std::vector<Entry>& corpus() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> out;
    std::ifstream in(QV_TEST_DATA_DIR "/smiles_corpus.smi");
    std::string line;
    size_t n = 0;
    while (std::getline(in, line)) {
      const size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      if (n++ % kStride == 0) out.push_back({line.substr(0, tab), std::stoi(line.substr(tab + 1))});
    }
    return out;
  }();
  return entries;
}

}  // namespace

TEST(SmilesRoundTrip, EveryTextOfAStructureGivesOneCanonicalText) {
  ASSERT_GT(corpus().size(), test::kSanitizedBuild ? 150u : 3000u);
  std::map<int, std::string> first;
  int mismatches = 0;
  for (const Entry& e : corpus()) {
    const std::string w = write_smiles(parse_smiles(e.smiles));
    const std::string again = write_smiles(parse_smiles(w));
    EXPECT_EQ(again, w) << e.smiles;
    auto [it, fresh] = first.emplace(e.group, w);
    if (!fresh && it->second != w && ++mismatches <= 20)
      ADD_FAILURE() << "group " << e.group << ": " << e.smiles << " gives " << w << " but "
                    << it->second << " before";
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(SmilesRoundTrip, ShuffledAtomOrderGivesTheSameText) {
  std::mt19937 rng(777);
  int checked = 0;
  for (size_t i = 0; i < corpus().size(); i += 3) {
    const MoleculeGraph g = parse_smiles(corpus()[i].smiles);
    const std::string w = write_smiles(g);
    for (int k = 0; k < 2; ++k) {
      const MoleculeGraph p = test::permuted_graph(g, rng);
      EXPECT_EQ(write_smiles(p), w) << corpus()[i].smiles;
    }
    ++checked;
  }
  EXPECT_GT(checked, test::kSanitizedBuild ? 50 : 1000);
}

// Random structures (rings, aromatic rings, symmetric copies, parities and
// direction marks): the text reads back to itself and ignores the atom order.
TEST(SmilesRoundTrip, RandomStructuresReadBackAndIgnoreAtomOrder) {
  std::mt19937 rng(99);
  for (int i = 0; i < test::scaled(300, 5); ++i) {
    MoleculeGraph g = quorvane::testing::random_structure(rng, 24);
    perceive_stereo(g);
    const std::string w = write_smiles(g);
    EXPECT_EQ(write_smiles(parse_smiles(w)), w) << "structure " << i;
    MoleculeGraph s = quorvane::testing::shuffled_graph(g, rng);
    perceive_stereo(s);
    EXPECT_EQ(write_smiles(s), w) << "structure " << i;
  }
}

// An independent toolkit reads our canonical texts back to the structures it reads
// from the corpus texts (same constitution, charges, isotopes and stereo).
TEST(SmilesRoundTrip, IndependentReaderAgreesWithOurText) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "python3-rdkit");
  char path[] = "/tmp/qv_smiles_oracle_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  {
    std::ofstream out(path);
    for (const Entry& e : corpus()) out << e.smiles << '\t' << write_smiles(parse_smiles(e.smiles)) << '\n';
  }
  close(fd);
  const std::string script =
      "import sys\n"
      "try:\n"
      "    from rdkit import Chem, RDLogger\n"
      "except ImportError:\n"
      "    print('SKIP'); sys.exit(0)\n"
      "RDLogger.DisableLog('rdApp.*')\n"
      "bad = 0\n"
      "for line in open(sys.argv[1]):\n"
      "    a, b = line.rstrip('\\n').split('\\t')\n"
      "    ma, mb = Chem.MolFromSmiles(a), Chem.MolFromSmiles(b)\n"
      "    if mb is None or Chem.MolToSmiles(ma) != Chem.MolToSmiles(mb):\n"
      "        bad += 1\n"
      "        if bad <= 20: print('DIFF', a, b)\n"
      "print('BAD', bad)\n";
  const std::string command = "/usr/bin/python3 -c \"$QV_ORACLE\" " + std::string(path);
  setenv("QV_ORACLE", script.c_str(), 1);
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) output += buf;
  pclose(pipe);
  std::remove(path);
  ASSERT_NE(output.rfind("SKIP", 0), 0u) << "RDKit did not import";
  EXPECT_NE(output.find("BAD 0\n"), std::string::npos) << output;
}

// Structures whose aromatic and Kekulé texts once gave different structures: the
// aromatic boron ring read without its double bonds, a ring radical read back
// without its unpaired electron, benzyne, a dummy atom in an aromatic ring. Both texts give one canonical text, which reads
// back to itself, with the formula an independent reader gives.
TEST(SmilesRoundTrip, AromaticAndKekuleFormsAgree) {
  const struct {
    const char* aromatic;
    const char* kekule;
    const char* formula;
  } cases[] = {
      {"b1ccccc1", "B1=CC=CC=C1", "C5H5B"},
      {"Cc1ccbcc1", "CC1=CC=BC=C1", "C6H7B"},
      {"[c]1cnc[nH]1", "[C]1=CN=CN1", "C3H3N2"},
      {"[c]1ccccc1", "[C]1=CC=CC=C1", "C6H5"},
      {"c1ccc2c(c1)b(O)c1ccccc21", "OB1C2=CC=CC=C2C2=CC=CC=C12", "C12H9BO"},
      // a triple bond in an aromatic ring (benzyne) leaves its atoms no hydrogen
      {"c1cc#ccc1", "C1=CC#CC=C1", "C6H4"},
      {"c1#cocn1", "C1#COC=N1", "C3HNO"},
      // a dummy atom as an aromatic ring member
      {"*1ccccc1", "*1=CC=CC=C1", nullptr},
      {"*1ccc[se]1", "*1=CC=C[Se]1", nullptr},
  };
  std::string texts, expected;
  for (const auto& c : cases) {
    const std::string one = write_smiles(parse_smiles(c.aromatic));
    EXPECT_EQ(write_smiles(parse_smiles(c.kekule)), one) << c.kekule;
    EXPECT_EQ(write_smiles(parse_smiles(one)), one) << c.aromatic;
    if (!c.formula) continue;
    EXPECT_EQ(ElementCounts::from_graph(parse_smiles(c.aromatic)).hill_formula(), c.formula) << c.aromatic;
    EXPECT_EQ(ElementCounts::from_graph(parse_smiles(one)).hill_formula(), c.formula) << one;
    texts += " '" + one + "'";
    expected += (expected.empty() ? "" : " ") + std::string(c.formula);
  }
  // A dummy substituent keeps its single bond.
  EXPECT_EQ(write_smiles(parse_smiles("*c1ccccc1")), "*c1ccccc1");
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "python3-rdkit");
  const test::CommandResult r = test::run_python(
      "import sys\n"
      "from rdkit import Chem\n"
      "from rdkit.Chem.rdMolDescriptors import CalcMolFormula\n"
      "print(' '.join(CalcMolFormula(Chem.MolFromSmiles(s)) for s in sys.argv[1:]))\n",
      texts);
  EXPECT_EQ(r.output, expected + "\n");
}
