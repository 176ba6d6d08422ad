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
#include <string>

#include "platform/clipboard_store.h"
#include "workspace/headless_commands.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "window_frames.h"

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
  qvbench::WindowFrames window("qv-clipboard-bench");
  const KeyCase key = KeyCase(state.range(0));
  double settled_frame = 0, key_frame = 0, next_frame = 0, forms = 0;
  int atoms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window.begin_run();
    qvtest::TestApp& app = window.app();
    window.frames(3);
    open_aspirins(app);
    window.frames(3);
    select_all(app);
    window.frames(1);
    if (key == kUndoAfterDelete) {
      window.ui().tap(imgui_compat::Key::Delete);
      window.frames(3);
    }
    settled_frame = window.frame();
    const uint32_t sequence = clipboard_store_sequence();
    switch (key) {
      case kCopy: window.ui().tap(imgui_compat::Key::C, qvtest::Mods{.ctrl = true}); break;
      case kCut: window.ui().tap(imgui_compat::Key::X, qvtest::Mods{.ctrl = true}); break;
      case kUndoAfterDelete: window.ui().tap(imgui_compat::Key::Z, qvtest::Mods{.ctrl = true}); break;
      case kCleanUp: window.ui().tap(imgui_compat::Key::K, qvtest::Mods{.ctrl = true, .shift = true}); break;
    }
    state.ResumeTiming();
    const Clock::time_point t0 = Clock::now();
    key_frame = window.frame();
    next_frame = window.frame();
    state.PauseTiming();
    if (key == kCopy || key == kCut) {
      // Every form: asking for one waits for the copy's forms to be made.
      if (clipboard_store_sequence() != sequence) clipboard_store_get("PNG");
      forms = ms_between(t0, Clock::now());
    }
    atoms = app.editor.graph.live_atom_count;
    window.end_run();
    state.ResumeTiming();
  }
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
