// Deleting a large selection: a sheet of imatinib copies (37 atoms each) held in
// the working structure as the editor holds a sheet, everything selected (Select
// All), deleted as one edit. "BM_DeleteSelection" times the command alone, at
// 5,000 and 20,000 atoms, and for every other atom of 10,000 (the perception of
// what is left included); "BM_FrameOfTheDelete" whole frames of the window with the
// Delete key pressed in the first: "delete_frame_ms" is that frame, "next_frame_ms"
// the one after it. The aim is a frame under 0.3 s at 5,000 atoms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "chem/ring_cache.h"
#include "chem/smiles_reader.h"
#include "layout2d/coordgen_layout.h"
#include "platform/files.h"
#include "support/test_app.h"
#include "workspace/commands/delete_commands.h"
#include "workspace/headless_commands.h"
#include "workspace/sheets/structure_upkeep.h"
#include "window_frames.h"

using namespace quorvane;

namespace {

constexpr const char* kImatinib = "Cc1ccc(NC(=O)c2ccc(CN3CCN(C)CC3)cc2)cc1Nc1nccc(-c2cccnc2)n1";

// At least `atoms` atoms of imatinib copies in rows, as one placed structure
// being edited, in canonical order as the frame leaves it.
void fill_sheet(qvtest::TestApp& app, int atoms) {
  static const MoleculeGraph one = [] {
    MoleculeGraph g = parse_smiles(kImatinib);
    RingCache rings;
    layout_2d(g, 1.0f, rings);
    return g;
  }();
  MoleculeGraph sheet;
  for (int i = 0; sheet.live_atom_count < atoms; ++i) {
    MergeOptions at;
    at.dx = float(i % 20) * 16.0f;
    at.dy = float(i / 20) * 12.0f;
    sheet.merge_from(one, at);
  }
  app.document = Document{};
  PlacedFragment f;
  f.id = app.document.take_next_object_id();
  f.x = f.y = 10;
  f.scale = 0.5f;
  f.graph = sheet;
  app.document.sheets[0].objects.emplace_back(std::move(f));
  app.edited_fragment_id = app.document.sheets[0].objects[0].as_fragment()->id;
  app.editor.graph = std::move(sheet);
  app.selection.clear();
  ++app.frame_count;
  canonicalize_editor_graph(app);
}

// Every atom, or every other atom (half the sheet, cutting through every copy:
// what is left is perceived again).
void select_part(qvtest::TestApp& app, bool half) {
  select_all(app);
  if (!half) return;
  const MoleculeGraph& g = app.editor.graph;
  Selection keep;
  for (int32_t a : app.selection.atoms)
    if (g.atoms[size_t(a)].serial % 2 == 0) keep.atoms.insert(a);
  app.selection.atoms = keep.atoms;
}

void BM_DeleteSelection(benchmark::State& state) {
  const bool half = state.range(1) != 0;
  int deleted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    qvtest::TestApp app;
    fill_sheet(app, int(state.range(0)));
    select_part(app, half);
    const int before = app.editor.graph.live_atom_count;
    ++app.frame_count;
    state.ResumeTiming();
    cmd_delete_selection(app);
    state.PauseTiming();
    deleted = before - app.editor.graph.live_atom_count;
    state.ResumeTiming();
  }
  state.counters["deleted"] = deleted;
}
BENCHMARK(BM_DeleteSelection)
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// Whole frames on a headless user interface: the sheet drawn and settled,
// everything selected, then the frame in which Delete (arg 0) or Ctrl+X (arg 1) is
// pressed, and the frame after it ("settled_frame_ms" is a frame before the key,
// the sheet selected). The mouse is off the canvas, so the key acts
// on the selection.
void BM_FrameOfTheDelete(benchmark::State& state) {
  qvbench::WindowFrames window("qv-delete-bench");
  double settled_frame = 0, delete_frame = 0, next_frame = 0;
  int deleted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window.begin_run();
    qvtest::TestApp& app = window.app();
    fill_sheet(app, int(state.range(0)));
    window.frames(3);
    select_all(app);
    window.frames(1);
    settled_frame = window.frame();
    const int before = app.editor.graph.live_atom_count;
    if (state.range(1) == 1)
      window.ui().tap(imgui_compat::Key::X, qvtest::Mods{.ctrl = true});
    else
      window.ui().tap(imgui_compat::Key::Delete);
    state.ResumeTiming();
    delete_frame = window.frame();
    next_frame = window.frame();
    state.PauseTiming();
    deleted = before - app.editor.graph.live_atom_count;
    window.end_run();
    state.ResumeTiming();
  }
  state.counters["settled_frame_ms"] = settled_frame;
  state.counters["delete_frame_ms"] = delete_frame;
  state.counters["next_frame_ms"] = next_frame;
  state.counters["deleted"] = deleted;
}
BENCHMARK(BM_FrameOfTheDelete)->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
