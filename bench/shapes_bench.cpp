// How each stage grows with the size of one structure, over five shapes of
// 16,000, 40,000 and 100,000 atoms: a strip of fused benzene rings (ladder),
// benzene rings joined by single bonds (ringchain), a full binary tree of
// carbons (tree: 16,383, 32,767 and 131,071 atoms), a peptide of random
// residues (peptide) and a carbon chain (chain). The stages: SMILES read,
// canonical SMILES write, 2D layout, V3000 write and read, and the scene. The
// layouts of the chain and the tree are those of molecules cut into pieces of
// at most 1,000 atoms, each drawn without the coordinate library's clash
// search, which would take several times as long and memory that grows with
// the square of a piece.
// Each case reports its atoms and peak_mb, the peak of resident memory above
// where the case started (the kernel's high-water mark, reset per case). The
// exponent between two sizes is log(t2 / t1) / log(n2 / n1), 1 for a linear
// cost. Filter by stage or shape: --benchmark_filter=Layout/ladder.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "depict/structure_scene.h"
#include "formats/molfile/molfile_v3000_writer.h"
#include "formats/molfile/sd_reader.h"
#include "layout2d/coordgen_layout.h"
#include "resident_memory.h"
#include "structure_shapes.h"

using namespace quorvane;
using namespace qvbench;

namespace {

// The shape read and laid out, and its V3000 text, made once for the cases of
// one shape and size in a row.
struct Made {
  int shape = -1, n = 0;
  std::string smiles;
  MoleculeGraph read, laid_out, drawn;
  std::string v3000;
};
const Made& made(int shape, int n, bool layout) {
  static Made m;
  if (m.shape != shape || m.n != n) m = Made{shape, n, shape_smiles(shape, n), {}, {}, {}, {}};
  if (layout && m.v3000.empty()) {
    m.read = parse_smiles(m.smiles);
    m.laid_out = m.read;
    layout_2d(m.laid_out, 1.0f);
    std::ostringstream out;
    write_molfile_v3000(m.laid_out, out, "", true, nullptr, nullptr);
    m.v3000 = out.str() + "$$$$\n";
    m.drawn = m.laid_out;
    build_vector_scene(m.drawn, Style{}, 0, 0);
  }
  return m;
}

// Runs one stage over the case's input, with the peak of resident memory above
// what the input holds.
template <class Stage>
void run(benchmark::State& state, int shape, int n, bool layout, Stage stage) {
  const Made& m = made(shape, n, layout);
  int64_t atoms = 0;
  const int64_t base = reset_resident_peak();
  for (auto _ : state) atoms = stage(m);
  state.counters["atoms"] = double(atoms);
  state.counters["peak_mb"] = resident_peak_mb(base);
}

MoleculeGraph read(const Made& m) { return parse_smiles(m.smiles); }

// Each stage takes what the one before it made (the SMILES, the graph read, the
// graph laid out, its V3000 text) and gives the atoms it handled.
struct Stage {
  const char* name;
  bool layout;
  int64_t (*run)(const Made&);
};
const Stage kStages[] = {
    {"SmilesRead", false, [](const Made& m) { return int64_t(read(m).live_atom_count); }},
    {"SmilesWrite", true,
     [](const Made& m) {
       benchmark::DoNotOptimize(write_smiles(m.read));
       return int64_t(m.read.live_atom_count);
     }},
    {"Layout", true,
     [](const Made& m) {
       MoleculeGraph g = m.read;
       layout_2d(g, 1.0f);
       return int64_t(g.live_atom_count);
     }},
    {"V3000Write", true,
     [](const Made& m) {
       std::ostringstream out;
       write_molfile_v3000(m.laid_out, out, "", true, nullptr, nullptr);
       benchmark::DoNotOptimize(out.str());
       return int64_t(m.laid_out.live_atom_count);
     }},
    {"V3000Read", true,
     [](const Made& m) {
       const std::vector<MolfileRecord> r = read_sdf(m.v3000, nullptr);
       return r.empty() ? int64_t(0) : int64_t(r.front().graph.live_atom_count);
     }},
    // The drawn structure as the editor paints it (aromaticity already perceived).
    {"Scene", true,
     [](const Made& m) {
       MoleculeGraph g = m.drawn;
       VectorScene s = build_vector_scene(g, Style{}, 0, 0);
       benchmark::DoNotOptimize(s.items.data());
       return int64_t(g.live_atom_count);
     }},
};

// Shape by shape and size by size, so that each input is made once.
const bool registered = [] {
  const char* const names[] = {"ladder", "ringchain", "tree", "peptide", "chain"};
  for (int shape : {kLadder, kRingChain, kTree, kPeptide, kChain})
    for (int n : {16000, 40000, 100000})
      for (const Stage& stage : kStages)
        benchmark::RegisterBenchmark(
            (std::string("BM_") + stage.name + "/" + names[shape] + "/" + std::to_string(n)).c_str(),
            [shape, n, &stage](benchmark::State& state) { run(state, shape, n, stage.layout, stage.run); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
