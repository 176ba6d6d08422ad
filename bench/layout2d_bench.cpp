// Layout speed for structures of 20, 50 and 150 heavy atoms, and the quality of
// the layout over a few thousand varied structures (reported as counters).
#include <benchmark/benchmark.h>

#include "layout2d/coordgen_layout.h"
#include "layout2d/layout_checks.h"
#include "support/structure_corpus.h"

using namespace quorvane;

static void BM_Layout2d(benchmark::State& state) {
  const MoleculeGraph base = testing::generate_structure_of_size(int(state.range(0)), 11);
  for (auto _ : state) {
    MoleculeGraph g = base;
    benchmark::DoNotOptimize(layout_2d(g, 1.0f));
  }
  state.counters["atoms"] = base.live_atom_count;
}
BENCHMARK(BM_Layout2d)->Arg(20)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond);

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
