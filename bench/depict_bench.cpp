// Structure scene building and SVG writing for chains of substituted benzene
// rings of about 50, 500 and 5,000 atoms, and for ring-free chains of the same
// sizes (which leave out the cost of ring perception).
#include <benchmark/benchmark.h>

#include "depict/structure_scene.h"
#include "depict/svg_writer.h"
#include "support/structure_fixtures.h"

namespace {

using namespace quorvane;

void BM_BuildVectorScene(benchmark::State& state) {
  const MoleculeGraph base = testing::ring_chain_fixture(int(state.range(0)));
  MoleculeGraph g = base;
  const Style style;
  build_vector_scene(g, style, 0, 0);  // aromaticity perceived once, as in the editor
  for (auto _ : state) {
    VectorScene s = build_vector_scene(g, style, 0, 0);
    benchmark::DoNotOptimize(s.items.data());
  }
  state.counters["atoms"] = double(g.live_atom_count);
}

// A zigzag carbon chain with an O, N or Cl on every third atom.
MoleculeGraph zigzag(int atoms) {
  MoleculeGraph g;
  int prev = -1;
  const char* subst[] = {"O", "N", "Cl"};
  for (int i = 0; g.live_atom_count < atoms; ++i) {
    const float y = (i % 2) ? -0.5f : 0.0f;
    const int a = testing::add_fixture_atom(g, "C", 0.866f * float(i), y);
    if (prev >= 0) g.add_bond(prev, a, uint8_t(i % 7 == 0 ? 2 : 1));
    prev = a;
    if (i % 3 == 0) g.add_bond(a, testing::add_fixture_atom(g, subst[(i / 3) % 3], 0.866f * float(i), y + (i % 2 ? -1.0f : 1.0f)));
  }
  return g;
}

void BM_BuildVectorSceneChain(benchmark::State& state) {
  MoleculeGraph g = zigzag(int(state.range(0)));
  const Style style;
  for (auto _ : state) {
    VectorScene s = build_vector_scene(g, style, 0, 0);
    benchmark::DoNotOptimize(s.items.data());
  }
  state.counters["atoms"] = double(g.live_atom_count);
}

void BM_WriteSvg(benchmark::State& state) {
  MoleculeGraph g = testing::ring_chain_fixture(int(state.range(0)));
  const VectorScene s = build_vector_scene(g, Style{}, 0, 0);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string svg = write_svg(s);
    bytes = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["items"] = double(s.items.size());
  state.counters["bytes"] = double(bytes);
}

}  // namespace

BENCHMARK(BM_BuildVectorScene)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildVectorSceneChain)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSvg)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
