// The scene of a structure drawn before, unchanged (an SVG export made again,
// the page's scenes one after another): a fused benzene strip (acene-like
// ladder) of 4,000, 8,000 and 32,000 atoms, laid out once, each scene built
// from a fresh copy of it as the exports copy it. The rings and Kekulé
// structure of a state drawn before are taken again rather than searched, so
// the scene grows linearly: a fitted exponent (Complexity) near 1. First: the
// first scene of each copy's state, as before any was kept (the kept records
// left behind by another thread's scenes do not count).
#include <benchmark/benchmark.h>

#include <thread>

#include "chem/smiles_reader.h"
#include "depict/structure_scene.h"
#include "layout2d/coordgen_layout.h"
#include "structure_shapes.h"

using namespace quorvane;

namespace {

const MoleculeGraph& laid_ladder(int n) {
  static int made = -1;
  static MoleculeGraph g;
  if (made != n) {
    g = parse_smiles(qvbench::shape_smiles(qvbench::kLadder, n));
    layout_2d(g, 1.0f);
    made = n;
  }
  return g;
}

void BM_LadderSceneAgain(benchmark::State& state) {
  const MoleculeGraph& g = laid_ladder(int(state.range(0)));
  {
    MoleculeGraph first = g;
    build_vector_scene(first, Style{}, 0, 0);
  }
  size_t items = 0;
  for (auto _ : state) {
    MoleculeGraph copy = g;
    items = build_vector_scene(copy, Style{}, 0, 0).items.size();
  }
  state.counters["atoms"] = g.live_atom_count;
  state.counters["items"] = double(items);
  state.SetComplexityN(g.live_atom_count);
}

// The first scene: each on a thread of its own, which has kept nothing.
void BM_LadderSceneFirst(benchmark::State& state) {
  const MoleculeGraph& g = laid_ladder(int(state.range(0)));
  for (auto _ : state) {
    std::thread([&g] {
      MoleculeGraph copy = g;
      build_vector_scene(copy, Style{}, 0, 0);
    }).join();
  }
  state.counters["atoms"] = g.live_atom_count;
  state.SetComplexityN(g.live_atom_count);
}

}  // namespace

BENCHMARK(BM_LadderSceneAgain)->Arg(4000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LadderSceneFirst)->Arg(4000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity();

BENCHMARK_MAIN();
