// Structure scene building and SVG writing for chains of substituted benzene
// rings of about 50, 500 and 5,000 atoms, and for ring-free chains of the same
// sizes (which leave out the cost of ring perception); redrawing from a current
// ring record; and SMILES read, laid out and drawn with one shared ring record
// or with each step perceiving for itself; and the SVG of each of the first 2,000
// structures of the NCI sample (laid out first, untimed), 300 x 300, from a graph
// with coordinates as it comes from a file: bench/rdkit_svg_bench.py times RDKit's
// MolDraw2DSVG on the same structures. Also the scene of para-linked benzene
// rings as the layout draws them (on a slant), 6,144 and 24,576 atoms: a linear
// cost grows fourfold there, a quadratic one sixteenfold.
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "chem/ring_cache.h"
#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "depict/structure_plan.h"
#include "depict/structure_scene.h"
#include "depict/svg_writer.h"
#include "layout2d/coordgen_layout.h"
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

void BM_BuildVectorSceneLaidOutRingChain(benchmark::State& state) {
  std::string smiles = "c1ccc(cc1)";
  for (int i = 1; i < state.range(0); ++i) smiles += "-c1ccc(cc1)";
  MoleculeGraph g = parse_smiles(smiles);
  layout_2d(g, 1.0f);
  const Style style;
  build_vector_scene(g, style, 0, 0);
  for (auto _ : state) {
    VectorScene s = build_vector_scene(g, style, 0, 0);
    benchmark::DoNotOptimize(s.items.data());
  }
  state.counters["atoms"] = double(g.live_atom_count);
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

// A repaint of an unchanged structure: the record is current, so no ring
// perception and no Kekulé assignment run.
void BM_RedrawFromRecord(benchmark::State& state) {
  MoleculeGraph g = testing::ring_chain_fixture(int(state.range(0)));
  const Style style;
  RingCache rings;
  prepare_for_depiction(g, rings);
  for (auto _ : state) {
    VectorScene s = scene_from_plan(build_structure_plan(g, rings, style));
    benchmark::DoNotOptimize(s.items.data());
  }
  state.counters["atoms"] = double(g.live_atom_count);
}

// Range 1: layout and scene share one ring record; 0: each perceives its own.
void BM_SmilesLayoutSvg(benchmark::State& state) {
  static const char* const kSmiles[] = {
      "CC(=O)Oc1ccccc1C(=O)O",
      "Cn1cnc2c1c(=O)n(C)c(=O)n2C",
      "CN1CC[C@]23c4c5ccc(O)c4O[C@H]2[C@@H](O)C=C[C@H]3[C@H]1C5",
      "C[C@]12CC[C@H]3[C@@H](CCc4cc(O)ccc34)[C@@H]1CC[C@@H]2O",
      "c1ccc2cc3ccccc3cc2c1",
      "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O",
  };
  const bool shared = state.range(0) != 0;
  uint64_t perceptions = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    const uint64_t before = sssr_perception_count();
    for (const char* smiles : kSmiles) {
      MoleculeGraph g = parse_smiles(smiles);
      std::string svg;
      if (shared) {
        RingCache rings;
        layout_2d(g, 1.0f, rings);
        prepare_for_depiction(g, rings);
        PlanOptions page;
        page.width = 900;
        page.height = 600;
        svg = write_svg(scene_from_plan(build_structure_plan(g, rings, Style{}, {}, {}, page)));
      } else {
        layout_2d(g, 1.0f);
        svg = write_svg(build_vector_scene(g, Style{}, 900, 600));
      }
      bytes += svg.size();
    }
    perceptions += sssr_perception_count() - before;
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["ring_perceptions"] =
      benchmark::Counter(double(perceptions), benchmark::Counter::kAvgIterations);
}

const std::vector<MoleculeGraph>& nci_laid_out() {
  static const std::vector<MoleculeGraph> graphs = [] {
    std::vector<MoleculeGraph> out;
    std::ifstream in("/usr/share/RDKit/Data/NCI/first_5K.smi");
    if (!in) throw std::runtime_error("no NCI sample (install rdkit-data)");
    for (std::string line; std::getline(in, line) && out.size() < 2000;) {
      try {
        MoleculeGraph g = parse_smiles(line.substr(0, line.find_first_of(" \t")));
        layout_2d(g, 1.0f);
        out.push_back(std::move(g));
      } catch (const std::exception&) {
      }
    }
    return out;
  }();
  return graphs;
}

// Each structure drawn from a fresh copy: preparation (aromaticity, rings,
// Kekulé orders), scene and SVG text.
void BM_NciSvg(benchmark::State& state) {
  const std::vector<MoleculeGraph>& graphs = nci_laid_out();
  size_t bytes = 0;
  for (auto _ : state)
    for (const MoleculeGraph& base : graphs) {
      MoleculeGraph g = base;
      bytes += write_svg(build_vector_scene(g, Style{}, 300, 300)).size();
    }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(graphs.size()));
}

}  // namespace

BENCHMARK(BM_NciSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFromRecord)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmilesLayoutSvg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildVectorScene)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildVectorSceneChain)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildVectorSceneLaidOutRingChain)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSvg)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
