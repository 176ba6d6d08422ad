// A sheet of many separate drug-sized structures (about 20 atoms each), as a
// saved sheet opens or the assistant builds it, through the window's frames
// on a headless user interface:
//   BM_SheetIdleFrame/N: one idle frame of the window (the whole frame loop's
//     step with the canvas) once the N structures are folded into the sheet's
//     one placed structure, each with its own look; N = 0 is the empty sheet.
//   BM_SheetPlacement/N: one add_structure through the assistant's entry, and
//     the two frames that follow it, on a sheet that already holds N.
// Both should not grow faster than the atoms drawn: a fitted exponent over N
// (Complexity) near 1 for the idle frame, near 0 for a placement.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "layout2d/coordgen_layout.h"
#include "support/live_reply.h"
#include "window_frames.h"
#include "workspace/state/app_state.h"

namespace {

using namespace quorvane;

const std::vector<std::string>& drugs() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> out;
    std::ifstream in(QV_TEST_DATA_DIR "/smiles_structures.smi");
    for (std::string line; out.size() < 24 && std::getline(in, line);)
      if (!line.empty() && line[0] != '#') out.push_back(line.substr(0, line.find('\t')));
    return out;
  }();
  return list;
}

// Sheet point of the i-th structure: rows of twelve, 22 mm apart.
void spot(int i, float& x, float& y) {
  x = 18 + 22 * float(i % 12);
  y = 18 + 22 * float(i / 12);
}

// N structures laid out once and placed as separate structures of the first
// sheet (as a saved sheet holds them); the first frame folds them.
void place_separate(qvtest::TestApp& app, int n) {
  static std::vector<MoleculeGraph> laid = [] {
    std::vector<MoleculeGraph> out;
    for (const std::string& s : drugs()) {
      MoleculeGraph g = parse_smiles(s);
      layout_2d(g, 1.0f);
      out.push_back(std::move(g));
    }
    return out;
  }();
  Sheet& sheet = app.document.sheets[0];
  sheet.page_height = std::max(sheet.page_height, 40 + 22 * float(n / 12 + 1));
  for (int i = 0; i < n; ++i) {
    PlacedFragment f;
    f.id = app.document.next_object_id++;
    spot(i, f.x, f.y);
    f.scale = 1.2f;
    f.graph = laid[size_t(i) % laid.size()];
    if (i == 0) app.edited_fragment_id = f.id;
    sheet.objects.emplace_back(std::move(f));
  }
  if (n > 0) app.editor.graph = sheet.objects[0].as_fragment()->graph;
}

void BM_SheetIdleFrame(benchmark::State& state) {
  qvbench::WindowFrames w("qv-sheet-bench");
  w.begin_run();
  place_separate(w.app(), int(state.range(0)));
  w.frames(4);  // folding, renumbering, the first plans
  for (auto _ : state) w.frame();
  state.counters["atoms"] = w.app().editor.graph.live_atom_count;
  state.SetComplexityN(state.range(0));
  w.end_run();
}
BENCHMARK(BM_SheetIdleFrame)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetIdleFrame)->Arg(64)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SheetPlacement(benchmark::State& state) {
  qvbench::WindowFrames w("qv-sheet-bench");
  w.begin_run();
  const int n = int(state.range(0));
  place_separate(w.app(), n);
  w.frames(4);
  int i = n;
  double reply_ms = 0;
  for (auto _ : state) {
    float x, y;
    spot(i, x, y);
    const std::string& smiles = drugs()[size_t(i) % drugs().size()];
    const auto t0 = std::chrono::steady_clock::now();
    const std::string reply = qvtest::live_reply(w.app(), "{\"cmd\":\"add_structure\",\"smiles\":\"" + smiles +
                                                              "\",\"at\":[" + std::to_string(x) + "," +
                                                              std::to_string(y) + "]}");
    reply_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (reply.rfind("{\"ok\":true", 0) != 0) state.SkipWithError(reply.c_str());
    w.frames(2);
    ++i;
  }
  // The request alone (the reply, its layout off the frame included), without the frames after it.
  state.counters["reply_ms"] = reply_ms / double(state.iterations());
  state.counters["atoms"] = w.app().editor.graph.live_atom_count;
  state.SetComplexityN(n);
  w.end_run();
}
BENCHMARK(BM_SheetPlacement)
    ->Arg(64)
    ->Arg(128)
    ->Arg(512)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
