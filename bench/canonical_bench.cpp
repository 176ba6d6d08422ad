// Canonical ranking and renumbering throughput.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "chem/canonical_ranking.h"
#include "chem/canonical_renumber.h"
#include "chem/double_bond_marks.h"
#include "support/fixture_graph.h"

using namespace quorvane;

namespace {

// The lambda runs on the first call only, so both corpus benchmarks measure the same 3,000 graphs
// and neither times their making. The generator starts from a fixed seed, which keeps the input
// comparable between runs. Stereo is perceived here for the same reason: it stays out of the timed
// loops.
const std::vector<MoleculeGraph>& corpus() {
  static const std::vector<MoleculeGraph> structures = [] {
    std::mt19937 rng(4242);
    std::vector<MoleculeGraph> v;
    for (int i = 0; i < 3000; ++i) {
      MoleculeGraph g = quorvane::testing::random_structure(rng, 30);
      perceive_stereo(g);
      v.push_back(std::move(g));
    }
    return v;
  }();
  return structures;
}

void BM_CanonicalAtomRanks(benchmark::State& state) {
  const auto& structures = corpus();
  for (auto _ : state)
    for (const MoleculeGraph& g : structures) benchmark::DoNotOptimize(canonical_atom_ranks(g));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(structures.size()));
  // kIsRate divides the total by the elapsed time: 10 iterations over 3,000 graphs in 2 s show as
  // 15,000 structures/s.
  state.counters["structures/s"] = benchmark::Counter(
      double(state.iterations()) * double(structures.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CanonicalAtomRanks)->Unit(benchmark::kMillisecond);

void BM_CanonicalRenumberComponents(benchmark::State& state) {
  const auto& structures = corpus();
  for (auto _ : state)
    for (const MoleculeGraph& g : structures)
      benchmark::DoNotOptimize(canonical_renumber_components(g));
  state.counters["structures/s"] = benchmark::Counter(
      double(state.iterations()) * double(structures.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CanonicalRenumberComponents)->Unit(benchmark::kMillisecond);

// Large symmetric structures: a long chain, a fullerene-sized cage of rings,
// many identical parts, a polymer with gem-dimethyl groups.
MoleculeGraph large(int which) {
  MoleculeGraph g;
  switch (which) {
    case 0: {
      for (int i = 0; i < 2000; ++i) {
        g.add_atom(6);
        if (i) g.add_bond(i - 1, i);
      }
      break;
    }
    case 1: {
      std::string s;
      for (int i = 0; i < 500; ++i) s += i ? ".O" : "O";
      g = quorvane::testing::fixture_graph(s);
      break;
    }
    case 2: {
      // Each turn adds four atoms, 1,200 in all. The next c bonds to the previous q, since prev
      // holds q and not c; that keeps the two methyl carbons off the chain.
      int prev = -1;
      for (int i = 0; i < 300; ++i) {
        const int c = g.add_atom(6);
        const int q = g.add_atom(6);
        g.add_bond(c, q);
        g.add_bond(q, g.add_atom(6));
        g.add_bond(q, g.add_atom(6));
        if (prev >= 0) g.add_bond(prev, c);
        prev = q;
      }
      break;
    }
    default: {
      // Polyphenylene: 60 para-linked benzene rings.
      std::string s = "c1ccc(cc1)";
      // The branch closes the ring, so the next "-" leaves from the fourth atom, para to the
      // first. One unit before the loop, 58 in it and the plain end ring make 60.
      for (int i = 0; i < 58; ++i) s += "-c1ccc(cc1)";
      s += "-c1ccccc1";
      g = quorvane::testing::fixture_graph(s);
      break;
    }
  }
  return g;
}

void BM_LargeStructure(benchmark::State& state) {
  const MoleculeGraph g = large(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(canonical_atom_ranks(g));
  state.SetLabel(std::to_string(g.live_atom_count) + " atoms");
}
// The range has to cover the cases of large(); an index above 2 falls to the default.
BENCHMARK(BM_LargeStructure)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
