// Layout speed in sets of bench/rdkit_layout_bench.py's, which hands them over in
// QV_LAYOUT_BENCH_SMI (lines "set<TAB>SMILES"): set 0 drug-sized structures (15 to
// 35 heavy atoms), set 1 36 to 60, sets 2 to 9 single large structures (chains of
// 100, 250 and 1000 carbons, peptides of 20 and 40 residues, chains of 41
// cyclohexane rings and of 40 and 50 benzene rings). Without the file: the first
// 400 and 200 of the NCI sample of Debian's rdkit-data in sets 0 and 1, and the
// same large structures. Also: the quality of the layout over a few
// thousand varied structures (reported as counters), and the slowest layouts of
// short SMILES.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"

#include "layout2d/coordgen_layout.h"
#include "layout2d/layout_checks.h"
#include "support/structure_corpus.h"

using namespace quorvane;

namespace {

constexpr int kSets = 10;

std::string peptide_smiles(int residues) {
  static const char* const side[] = {"C", "CO", "C(C)C", "CC(C)C", "Cc1ccccc1", "CCCCN", "CC(=O)O", ""};
  std::string s;
  for (int i = 0; i < residues; ++i) s += *side[i % 8] ? std::string("NC(") + side[i % 8] + ")C(=O)" : "NCC(=O)";
  return s + "O";
}

// n six-rings of `atom` ("C" or "c") in a chain, each bonded to the next at its
// 1 and 4 positions.
std::string ring_chain_smiles(const std::string& a, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "-" : "") + a + "1" + a + a + a + (i + 1 < n ? "(" + a + a + "1)" : a + a + "1");
  return s;
}

const std::vector<MoleculeGraph>& layout_set(int set) {
  static const std::vector<std::vector<MoleculeGraph>> sets = [] {
    std::vector<std::vector<MoleculeGraph>> out(kSets);
    if (const char* path = std::getenv("QV_LAYOUT_BENCH_SMI")) {
      std::ifstream in(path);
      for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const int k = std::atoi(line.substr(0, tab).c_str());
        if (k >= 0 && k < kSets) out[size_t(k)].push_back(parse_smiles(line.substr(tab + 1)));
      }
      return out;
    }
    std::ifstream in("/usr/share/RDKit/Data/NCI/first_5K.smi");
    if (!in) throw std::runtime_error("no NCI sample (install rdkit-data)");
    for (std::string line; std::getline(in, line);) {
      try {
        MoleculeGraph g = parse_smiles(line.substr(0, line.find_first_of(" \t")));
        const int n = g.live_atom_count;
        const int k = n >= 15 && n <= 35 ? 0 : n >= 36 && n <= 60 ? 1 : -1;
        if (k >= 0 && out[size_t(k)].size() < (k == 0 ? 400u : 200u)) out[size_t(k)].push_back(std::move(g));
      } catch (const std::exception&) {
      }
    }
    const std::string large[] = {std::string(100, 'C'), std::string(250, 'C'), std::string(1000, 'C'),
                                 peptide_smiles(20),        peptide_smiles(40),        ring_chain_smiles("C", 41),
                                 ring_chain_smiles("c", 40), ring_chain_smiles("c", 50)};
    for (int k = 0; k < kSets - 2; ++k) out[size_t(2 + k)].push_back(parse_smiles(large[k]));
    return out;
  }();
  return sets[size_t(set)];
}

}  // namespace

static void BM_Layout2d(benchmark::State& state) {
  const std::vector<MoleculeGraph>& set = layout_set(int(state.range(0)));
  double atoms = 0;
  for (const MoleculeGraph& g : set) atoms += g.live_atom_count;
  for (auto _ : state)
    for (const MoleculeGraph& base : set) {
      MoleculeGraph g = base;
      benchmark::DoNotOptimize(layout_2d(g, 1.0f));
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(set.size()));
  state.counters["structures"] = double(set.size());
  state.counters["mean_atoms"] = set.empty() ? 0 : atoms / double(set.size());
}
BENCHMARK(BM_Layout2d)->DenseRange(0, kSets - 1)->Unit(benchmark::kMillisecond);

// One pass over 3000 structures, the hard kinds included; the counters say how
// many layouts miss the 5% bond tolerance or the 0.3 separation.
static void BM_LayoutCorpusQuality(benchmark::State& state) {
  const bool hard = state.range(0) != 0;
  const auto corpus = testing::generate_structure_corpus(3000, 5, hard);
  int faults = 0, failed = 0;
  for (auto _ : state) {
    faults = failed = 0;
    for (const auto& s : corpus) {
      MoleculeGraph g = s.graph;
      if (!layout_2d(g, 1.0f)) ++failed;
      else if (!testing::layout_fault(g, 1.0f).empty()) ++faults;
    }
  }
  state.counters["structures"] = double(corpus.size());
  state.counters["quality_faults"] = faults;
  state.counters["library_failures"] = failed;
}
BENCHMARK(BM_LayoutCorpusQuality)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Structures that once took seconds to lay out (large rings, where the library
// searches lattice shapes) and every corpus SMILES of up to 200 characters, each
// laid out once: the counters give the slowest time, the label its SMILES. No
// SMILES of that length should take more than a second.
static const char* const kSlowLayoutCases[] = {
    "C1CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC1",
    "C1CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC1",
    "C1CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC"
    "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC1",
    "CC(C)CC1C(=O)NC(C(=O)N2CCCC2C(=O)NC(C(=O)NC(C(=O)NC(C(=O)NC(C(=O)N3CCCC3C(=O)NC(C(=O)NC(C(=O)N1)C(C)C)"
    "CCCN)Cc4ccccc4)CC(C)C)C(C)C)CCCN)Cc5ccccc5",
    "CCC1C(=O)N(CC(=O)N(C(C(=O)NC(C(=O)N(C(C(=O)NC(C(=O)NC(C(=O)N(C(C(=O)N(C(C(=O)N(C(C(=O)N(C(C(=O)N1)"
    "C(C(C)CC=CC)O)C)C(C)C)C)CC(C)C)C)CC(C)C)C)C)C)CC(C)C)C)C(C)C)CC(C)C)C)C",
    "C1CCCCCCCCCCCCCCCCCCCCCCCCC2CCCCCCCCCCCCCCCCCCCCCCCCCCC12",
    "C1CCCCCCCCCCCCCCCCCCC2(CCCCCCCCCCCCCCCCCCCC1)CCCCCCCCCCCCCCCCCCCCCCCC2",
    "C1CCCCCCCCCCCCCCCCCC(CC1)C1CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC1.OCC",
    "c1cc2ccc1CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC2",
    "C1CCCCCCCCC/C=C/CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC1",
    "c1ccc2c(c1)c1ccccc1c1ccccc1c1ccccc1c1ccccc1c1ccccc21",
    "C12C3C4C5C6C1C7C8C2C9C3C%10C4C%11C5C6C7C%12C8C9C%10C%11%12",
    // fused macrocycles found by fuzzing, which the library searched for 4 and 32 s
    "CCCCCCCC1CN1/CC=C/[C@@H](O)[C@H](CO)NC(=O)CCCCCCCc13c2cccccccccc3c2cccccccccc3cccc13c2cccccccccc3cccccccc3cc2"
    "c1cccc3cc2CCCCCCc13c2cccccccccccCCCCCCCC",
    "c1cc2ccc1CCCCCCCCCCCCc1cc2ccc1CCCCCCCCCCCCCc1ccNNCCCCCC2cc2ccc1CCCCCCCCCCc1ccNNCCCCCC2SSSSSSCCCCCc1ccNNCCCCCC2cc2"
    "ccc1CCCCCCCCCCc1ccNNCCCCCC2SSSSSSCCCCCC",
};

static void BM_LayoutSlowestStructures(benchmark::State& state) {
  std::vector<MoleculeGraph> graphs;
  std::vector<std::string> texts;
  auto add = [&](const std::string& smiles) {
    if (smiles.size() > 200) return;
    try {
      graphs.push_back(parse_smiles(smiles));
      texts.push_back(smiles);
    } catch (const std::exception&) {
    }
  };
  for (const char* s : kSlowLayoutCases) add(s);
  std::ifstream in(QV_TEST_DATA_DIR "/smiles_corpus.smi");
  for (std::string line; std::getline(in, line);) add(line.substr(0, line.find('\t')));
  double slowest = 0.0;
  size_t which = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < graphs.size(); ++i) {
      MoleculeGraph g = graphs[i];
      const auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(layout_2d(g, 1.0f));
      const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (dt > slowest) {
        slowest = dt;
        which = i;
      }
    }
  }
  state.counters["structures"] = double(graphs.size());
  state.counters["slowest_ms"] = slowest * 1000.0;
  if (!texts.empty()) state.SetLabel("slowest: " + texts[which].substr(0, 80));
}
BENCHMARK(BM_LayoutSlowestStructures)->Iterations(1)->Unit(benchmark::kMillisecond);

// Layout time against size, for the largest structure the editor takes (10,000
// atoms): chains of carbons, peptides, one-atom molecules ("C.C.C...") and chains
// of benzene rings. Run each alone (--benchmark_filter) under /usr/bin/time to
// see its memory.
static void BM_LayoutBySize(benchmark::State& state) {
  const int kind = int(state.range(0)), n = int(state.range(1));
  std::string smiles;
  if (kind == 0) smiles = std::string(size_t(n), 'C');
  else if (kind == 1) smiles = peptide_smiles(n / 7);
  else if (kind == 2)
    for (int i = 0; i < n; ++i) smiles += i ? ".C" : "C";
  else
    smiles = ring_chain_smiles("c", n / 6);
  const MoleculeGraph base = parse_smiles(smiles);
  for (auto _ : state) {
    MoleculeGraph g = base;
    benchmark::DoNotOptimize(layout_2d(g, 1.0f));
  }
  state.counters["atoms"] = base.live_atom_count;
}
BENCHMARK(BM_LayoutBySize)
    ->ArgsProduct({{0, 1, 2, 3}, {1000, 2000, 5000, 10000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Chains of carbons a factor 4 apart (6,400 and 25,600 atoms: a linear cost
// grows fourfold, a quadratic one sixteenfold), and one of 1,600, whose clash
// avoidance runs past the library's allowance. "longest bond" is in bond lengths.
static void BM_LayoutChainScaling(benchmark::State& state) {
  const MoleculeGraph base = parse_smiles(std::string(size_t(state.range(0)), 'C'));
  double longest = 0;
  for (auto _ : state) {
    MoleculeGraph g = base;
    benchmark::DoNotOptimize(layout_2d(g, 1.0f));
    for (int32_t b : g.bond_slots()) {
      const AtomRecord& p = g.atoms[size_t(g.bonds[size_t(b)].atom1)];
      const AtomRecord& q = g.atoms[size_t(g.bonds[size_t(b)].atom2)];
      longest = std::max(longest, std::hypot(double(p.x) - q.x, double(p.y) - q.y));
    }
  }
  state.counters["longest bond"] = longest;
}
BENCHMARK(BM_LayoutChainScaling)->Arg(1600)->Arg(6400)->Arg(25600)->Unit(benchmark::kMillisecond);
