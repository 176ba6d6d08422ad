// A large drawn structure opened in the editor, as a V3000 molfile with its
// coordinates, on a headless user interface: a full binary tree of carbons of
// 16,383, 65,535 and 131,071 atoms (its layout piles atoms on a lattice) and
// benzene rings joined by single bonds of about 16,000 and 100,000 atoms.
// "open_ms" is the opening and the frames until the editor settles (five
// frames), the time the user waits; the timed loop is idle frames, which
// must not draw the structure again; peak_mb is the resident memory's peak
// above where the opening started.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "chem/smiles_reader.h"
#include "formats/molfile/molfile_v3000_writer.h"
#include "layout2d/coordgen_layout.h"
#include "resident_memory.h"
#include "structure_shapes.h"
#include "window_frames.h"
#include "workspace/files/open_by_type.h"

using namespace quorvane;

namespace {

// The structure laid out and written as a V3000 molfile, once per case.
std::string molfile_of(const std::string& smiles) {
  MoleculeGraph g = parse_smiles(smiles);
  layout_2d(g, 1.0f);
  std::ostringstream out;
  write_molfile_v3000(g, out, "", true, nullptr, nullptr);
  return out.str();
}

void run_open(benchmark::State& state, const std::string& smiles) {
  qvbench::WindowFrames window("qv-open-bench");
  const std::string path = (window.scratch() / "large.mol").string();
  std::ofstream(path) << molfile_of(smiles);
  window.begin_run();
  window.frames(2);
  const int64_t base = qvbench::reset_resident_peak();
  const auto t0 = std::chrono::steady_clock::now();
  open_files_by_type(window.app(), {path});
  window.frames(5);
  const double open_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const double peak_mb = qvbench::resident_peak_mb(base);
  for (auto _ : state) window.frame();
  state.counters["atoms"] = window.app().editor.graph.live_atom_count;
  state.counters["open_ms"] = open_ms;
  state.counters["peak_mb"] = peak_mb;
  window.end_run();
}

void BM_OpenTree(benchmark::State& state) { run_open(state, qvbench::tree(int(state.range(0)))); }
BENCHMARK(BM_OpenTree)->Arg(16000)->Arg(64000)->Arg(131000)->ArgName("atoms")->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenRingChain(benchmark::State& state) { run_open(state, qvbench::ring_chain(int(state.range(0)))); }
BENCHMARK(BM_OpenRingChain)->Arg(16000)->Arg(100000)->ArgName("atoms")->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
