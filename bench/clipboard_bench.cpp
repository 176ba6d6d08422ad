// The keys that once held the window on a large sheet: 430 aspirins (5,590
// atoms) opened as one line of SMILES, everything selected, then the frame of
// the key: Ctrl+C (arg 0), Ctrl+X (1), Ctrl+Z after Delete took everything (2),
// and Clean Up, Ctrl+Shift+K (3). "key_frame_ms" is that frame, "next_frame_ms"
// the one after it, "settled_frame_ms" a frame before the key; "forms_ms" (Ctrl+C
// and Ctrl+X) is how long after the key a reader asking at once has every form
// of the copy (the bitmap, made for the first reader, off the frame). The aim is
// a key frame under 0.3 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/key_bindings.h"
#include "gui/objects/template_loader.h"
#include "platform/clipboard_store.h"
#include "platform/files.h"
#include "program/frame_loop.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"
#include "workspace/headless_commands.h"
#include "workspace/sheets/smiles_to_sheet.h"

using namespace quorvane;

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The sheet a line of 430 aspirins opens as.
void open_aspirins(qvtest::TestApp& app) {
  std::string line;
  for (int i = 0; i < 430; ++i) line += std::string(i ? "." : "") + "CC(=O)Oc1ccccc1C(=O)O";
  SmilesPlacing how;
  how.at_once = true;
  place_smiles_on_sheet(app, line, how);
}

enum KeyCase { kCopy, kCut, kUndoAfterDelete, kCleanUp };

void BM_FrameOfTheKey(benchmark::State& state) {
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() /
      ("qv-clipboard-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(scratch);
  set_exe_folder_override(scratch.string());
  const KeyCase key = KeyCase(state.range(0));
  double settled_frame = 0, key_frame = 0, next_frame = 0, forms = 0;
  int atoms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto ui = std::make_unique<qvtest::ImGuiHarness>(ImVec2(1600, 1000));
    // As the window's renderer: draw lists past 65,536 vertices are drawn in pieces.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    auto app = std::make_unique<qvtest::TestApp>();
    reset_key_bindings(*app);  // as start-up sets them
    const auto draw = [&] { draw_frame_ui(*app); };
    ui->mouse_move(ImVec2(2, 2));  // off the canvas: the keys act on the selection
    ui->frames(3, draw);
    open_aspirins(*app);
    ui->frames(3, draw);
    select_all(*app);
    ui->frames(1, draw);
    if (key == kUndoAfterDelete) {
      ui->tap(imgui_compat::Key::Delete);
      ui->frames(3, draw);
    }
    const Clock::time_point s0 = Clock::now();
    ui->frame(draw);
    settled_frame = ms_between(s0, Clock::now());
    const uint32_t sequence = clipboard_store_sequence();
    switch (key) {
      case kCopy: ui->tap(imgui_compat::Key::C, qvtest::Mods{.ctrl = true}); break;
      case kCut: ui->tap(imgui_compat::Key::X, qvtest::Mods{.ctrl = true}); break;
      case kUndoAfterDelete: ui->tap(imgui_compat::Key::Z, qvtest::Mods{.ctrl = true}); break;
      case kCleanUp: ui->tap(imgui_compat::Key::K, qvtest::Mods{.ctrl = true, .shift = true}); break;
    }
    state.ResumeTiming();
    const Clock::time_point t0 = Clock::now();
    ui->frame(draw);
    const Clock::time_point t1 = Clock::now();
    ui->frame(draw);
    const Clock::time_point t2 = Clock::now();
    state.PauseTiming();
    key_frame = ms_between(t0, t1);
    next_frame = ms_between(t1, t2);
    if (key == kCopy || key == kCut) {
      // Every form: asking for one waits for the copy's forms to be made.
      if (clipboard_store_sequence() != sequence) clipboard_store_get("PNG");
      forms = ms_between(t0, Clock::now());
    }
    atoms = app->editor.graph.live_atom_count;
    reset_template_loader();  // the frames started it: it must not outlive the editor
    app.reset();
    ui.reset();
    state.ResumeTiming();
  }
  set_exe_folder_override("");
  std::filesystem::remove_all(scratch);
  state.counters["settled_frame_ms"] = settled_frame;
  state.counters["key_frame_ms"] = key_frame;
  state.counters["next_frame_ms"] = next_frame;
  if (key == kCopy || key == kCut) state.counters["forms_ms"] = forms;
  state.counters["atoms_after"] = atoms;
}
BENCHMARK(BM_FrameOfTheKey)
    ->ArgName("key")
    ->Arg(kCopy)
    ->Arg(kCut)
    ->Arg(kUndoAfterDelete)
    ->Arg(kCleanUp)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
