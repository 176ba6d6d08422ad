// A large drawn structure opened in the editor, as a V3000 molfile with its
// coordinates, on a headless user interface: a full binary tree of carbons of
// 16,383, 65,535 and 131,071 atoms (its layout piles atoms on a lattice) and
// benzene rings joined by single bonds of about 16,000 and 100,000 atoms.
// "open_ms" is the opening and the frames until the editor settles (five
// frames), the time the user waits; the timed loop is idle frames, which
// must not draw the structure again; peak_mb is the resident memory's peak
// above where the opening started.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "chem/smiles_reader.h"
#include "formats/molfile/molfile_v3000_writer.h"
#include "gui/objects/template_loader.h"
#include "layout2d/coordgen_layout.h"
#include "platform/files.h"
#include "program/frame_loop.h"
#include "resident_memory.h"
#include "structure_shapes.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"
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
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() /
      ("qv-open-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(scratch);
  set_exe_folder_override(scratch.string());
  const std::string path = (scratch / "large.mol").string();
  std::ofstream(path) << molfile_of(smiles);
  auto ui = std::make_unique<qvtest::ImGuiHarness>(ImVec2(1600, 1000));
  ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // as the window's renderer
  auto app = std::make_unique<qvtest::TestApp>();
  const auto draw = [&] { draw_frame_ui(*app); };
  ui->mouse_move(ImVec2(2, 2));
  ui->frames(2, draw);
  const int64_t base = qvbench::reset_resident_peak();
  const auto t0 = std::chrono::steady_clock::now();
  open_files_by_type(*app, {path});
  ui->frames(5, draw);
  const double open_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const double peak_mb = qvbench::resident_peak_mb(base);
  for (auto _ : state) ui->frame(draw);
  state.counters["atoms"] = app->editor.graph.live_atom_count;
  state.counters["open_ms"] = open_ms;
  state.counters["peak_mb"] = peak_mb;
  reset_template_loader();  // the frames started it: it must not outlive the editor
  app.reset();
  ui.reset();
  set_exe_folder_override("");
  std::filesystem::remove_all(scratch);
}

void BM_OpenTree(benchmark::State& state) { run_open(state, qvbench::tree(int(state.range(0)))); }
BENCHMARK(BM_OpenTree)->Arg(16000)->Arg(64000)->Arg(131000)->ArgName("atoms")->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OpenRingChain(benchmark::State& state) { run_open(state, qvbench::ring_chain(int(state.range(0)))); }
BENCHMARK(BM_OpenRingChain)->Arg(16000)->Arg(100000)->ArgName("atoms")->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
