// Reader of tests/data/chem/ring_corpus.tsv: reference structures with their
// expected ring and aromaticity figures (format in the file's header).
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/graph_builder.h"

namespace quorvane::test {

// Parses a tab-separated corpus into entries that pair expected ring and aromaticity figures with
// two graphs made by build_graph, one per notation. A file that cannot be opened or a line with
// the wrong number of fields throws, so no partial corpus is returned.
struct CorpusEntry {
  std::vector<size_t> ring_sizes;
  size_t symmetric_rings = 0;
  int aromatic_atoms = 0;
  int aromatic_bonds = 0;
  MoleculeGraph kekule;
  MoleculeGraph aromatic_form;
};

inline std::vector<CorpusEntry> load_ring_corpus(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<CorpusEntry> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream fields(line);
    std::string x;
    while (std::getline(fields, x, '\t')) f.push_back(x);
    // An empty last field also ends up here, since getline yields nothing after a final tab and
    // only seven fields are counted.
    if (f.size() != 8) throw std::runtime_error("bad corpus line: " + line);
    CorpusEntry e;
    // "5,6" gives the sizes 5 and 6; an empty field gives no sizes, as for a structure without
    // rings.
    std::stringstream sizes(f[0]);
    while (std::getline(sizes, x, ',')) e.ring_sizes.push_back(std::stoul(x));
    e.symmetric_rings = std::stoul(f[1]);
    e.aromatic_atoms = std::stoi(f[2]);
    e.aromatic_bonds = std::stoi(f[3]);
    e.kekule = build_graph(f[4], f[5]);
    e.aromatic_form = build_graph(f[6], f[7]);
    out.push_back(std::move(e));
  }
  return out;
}

#ifdef QV_TEST_DATA_DIR
// tests/data/chem/ring_corpus.tsv, read once per process.
inline const std::vector<CorpusEntry>& shipped_ring_corpus() {
  static const std::vector<CorpusEntry> entries =
      load_ring_corpus(QV_TEST_DATA_DIR "/chem/ring_corpus.tsv");
  return entries;
}
#endif

}  // namespace quorvane::test
