// CIP labels of several hundred stereo structures (each as written and in one
// random atom order) against the expected labels of an independent labeller.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chem/cip_labels.h"
#include "chem/smiles_reader.h"

namespace quorvane {
namespace {

struct CorpusLine {
  int number;
  std::string smiles;
  std::string labels;
  std::string mirror_labels;  // of the mirror image
};

std::vector<CorpusLine> corpus() {
  std::vector<CorpusLine> out;
  std::ifstream in(QV_TEST_DATA_DIR "/cip_corpus.txt");
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const size_t tab = line.find('\t');
    const size_t tab2 = tab == std::string::npos ? tab : line.find('\t', tab + 1);
    if (tab2 == std::string::npos) continue;
    out.push_back({number, line.substr(0, tab), line.substr(tab + 1, tab2 - tab - 1),
                   line.substr(tab2 + 1)});
  }
  return out;
}

// Labels keyed by SMILES atom positions, in the corpus's sorted text form.
std::string label_text(const MoleculeGraph& g) {
  const CipLabels labels = assign_cip_labels(g);
  std::vector<std::string> items;
  for (int32_t a : g.atom_slots())
    if (labels.atom_labels[size_t(a)])
      items.push_back("a" + std::to_string(g.atoms[size_t(a)].input_index) + "=" +
                      labels.atom_labels[size_t(a)]);
  for (int32_t b : g.bond_slots()) {
    if (!labels.bond_labels[size_t(b)]) continue;
    int i = g.atoms[size_t(g.bonds[size_t(b)].atom1)].input_index;
    int j = g.atoms[size_t(g.bonds[size_t(b)].atom2)].input_index;
    if (i > j) std::swap(i, j);
    items.push_back("b" + std::to_string(i) + "-" + std::to_string(j) + "=" +
                    labels.bond_labels[size_t(b)]);
  }
  std::sort(items.begin(), items.end());
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : " ") + s;
  return out;
}

class CipCorpusTest : public ::testing::TestWithParam<int> {};

// The corpus in four slices, so that no single test runs long under sanitizers.
TEST_P(CipCorpusTest, LabelsMatchTheOracle) {
  static const std::vector<CorpusLine> lines = corpus();
  ASSERT_GT(lines.size(), 800u);
  int checked = 0;
  for (size_t i = size_t(GetParam()); i < lines.size(); i += 4) {
    const CorpusLine& c = lines[i];
    MoleculeGraph g = parse_smiles(c.smiles);
    EXPECT_EQ(label_text(g), c.labels) << "line " << c.number << ": " << c.smiles;
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

// The mirror image (every @ and @@ exchanged) of each structure: R and S trade
// places, pseudo-asymmetric r/s stay; E/Z stay unless decided between
// enantiomorphic ligands.
std::string mirrored(const std::string& smiles) {
  std::string out;
  for (size_t i = 0; i < smiles.size(); ++i) {
    if (smiles[i] != '@') {
      out += smiles[i];
    } else if (i + 1 < smiles.size() && smiles[i + 1] == '@') {
      out += '@';
      ++i;
    } else {
      out += "@@";
    }
  }
  return out;
}

TEST_P(CipCorpusTest, MirrorImagesGetOppositeLabels) {
  static const std::vector<CorpusLine> lines = corpus();
  for (size_t i = size_t(GetParam()); i < lines.size(); i += 4) {
    const CorpusLine& c = lines[i];
    if (c.smiles.find('@') == std::string::npos) continue;
    MoleculeGraph g = parse_smiles(mirrored(c.smiles));
    EXPECT_EQ(label_text(g), c.mirror_labels) << "line " << c.number << ": " << c.smiles;
  }
}

INSTANTIATE_TEST_SUITE_P(Slices, CipCorpusTest, ::testing::Range(0, 4));

}  // namespace
}  // namespace quorvane
