// Per-frame work of the arrangement commands and the cycle layout: a catalytic
// cycle of 12 steps with side arrows is laid out again every frame; aligning or
// distributing 1,000 selected objects is one command. Both must stay well inside
// one 16 ms frame. And the time a save of a 2.7 MB document holds the frame, written
// on it or handed to the background save.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "document/cycle_layout.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"
#include "platform/files.h"
#include "support/test_app.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/sheets/active_sheet_merge.h"
#include "workspace/sheets/background_save.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/sheets/structure_upkeep.h"
#include "workspace/files/file_types.h"
#include "workspace/files/save_types.h"

using namespace quorvane;

namespace {

// Twelve intermediates (small rings of six atoms) on a circle, each step with a
// reagent and a product text.
Sheet twelve_step_cycle() {
  Sheet s;
  PlacedFragment f;
  f.id = 1;
  CatalyticCycle c;
  c.id = 1;
  for (int i = 0; i < 12; ++i) {
    const float a = float(i) * 6.2831853f / 12, cx = 150 + 80 * std::cos(a), cy = 105 + 80 * std::sin(a);
    int first = -1, prev = -1;
    for (int k = 0; k < 6; ++k) {
      const float b = float(k) * 1.0471976f;
      const int32_t atom = f.graph.add_atom(6, 0, 0, 0, -1, 0, false, cx + 5 * std::cos(b), cy + 5 * std::sin(b));
      f.graph.atoms[size_t(atom)].cycle_tag = cycle_tag(1, i + 1);
      if (prev >= 0) f.graph.add_bond(prev, atom);
      if (first < 0) first = atom;
      prev = atom;
    }
    f.graph.add_bond(prev, first);
    c.nodes.push_back(uint8_t(i + 1));
    c.branches.push_back({uint8_t(i), i, -1, true, true, false});
  }
  c.steps.resize(12);
  c.steps[3].reversible = true;
  c.steps[5].bow = 1.5f;
  s.objects.emplace_back(std::move(f));
  s.cycles.push_back(c);
  return s;
}

void BM_CycleLayoutTwelveSteps(benchmark::State& state) {
  const Sheet s = twelve_step_cycle();
  std::vector<CycleArrowRole> roles;
  std::vector<CycleArcGeometry> arcs;
  for (auto _ : state) {
    std::vector<PlacedArrow> arrows = layout_sheet_cycles(s, nullptr, -1, &roles, &arcs);
    benchmark::DoNotOptimize(arrows.data());
  }
}
BENCHMARK(BM_CycleLayoutTwelveSteps)->Unit(benchmark::kMicrosecond);

// A sheet of 1,000 selected texts scattered over the page.
void fill_texts(qvtest::TestApp& app) {
  app.document = Document{};
  Sheet& s = *app.document.current_sheet();
  for (int i = 0; i < 1000; ++i) {
    PlacedText t;
    t.id = app.document.next_object_id++;
    t.x = float((i * 37) % 280), t.y = float((i * 53) % 200);
    t.text = "label";
    s.objects.emplace_back(t);
    app.selection.objects.insert(t.id);
  }
}

void BM_AlignThousandObjects(benchmark::State& state) {
  qvtest::TestApp app;
  for (auto _ : state) {
    state.PauseTiming();
    fill_texts(app);
    ++app.frame_count;
    state.ResumeTiming();
    cmd_align(app, int(state.range(0)));
  }
}
BENCHMARK(BM_AlignThousandObjects)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_DistributeThousandObjects(benchmark::State& state) {
  qvtest::TestApp app;
  for (auto _ : state) {
    state.PauseTiming();
    fill_texts(app);
    ++app.frame_count;
    state.ResumeTiming();
    cmd_distribute(app, 0);
  }
}
BENCHMARK(BM_DistributeThousandObjects)->Unit(benchmark::kMillisecond);

// 1,500 structures of 18 atoms on 15 sheets (2.7 MB of document text), read back
// as a user's document is: opened from a file, in canonical order.
Document saved_size_document() {
  Document doc;
  doc.sheets.resize(15);
  for (size_t n = 0; n < 1500; ++n) {
    PlacedFragment f;
    int prev = -1;
    for (int i = 0; i < 18; ++i) {
      const int a = f.graph.add_atom(i % 5 == 4 ? 8 : 6, 0, 0, 0, -1, 0, false, 0.87f * float(i),
                                     float((n + size_t(i)) % 7) * 0.1f - 0.5f * float(i % 2), 0);
      if (prev >= 0) f.graph.add_bond(prev, a, i % 4 == 0 ? 2 : 1);
      prev = a;
    }
    f.x = float(10 + (n % 10) * 28);
    f.y = float(10 + (n / 10 % 10) * 20);
    f.identifiers.edit().name = "compound " + std::to_string(n);
    doc.sheets[n / 100].objects.emplace_back(std::move(f));
  }
  std::ostringstream text;
  write_document(text, doc);
  Document back;
  read_document_text(text.str(), back);
  return back;
}

// Save / Export As of the native document, as the command runs it: arg 0 writes
// on the frame (what the command did before), 1 hands the bytes to the worker.
// Only the frame's share is timed; the worker's write is waited for outside it.
void BM_SaveDocumentOnTheFrame(benchmark::State& state) {
  qvtest::TestApp app;
  load_document(app, saved_size_document());
  const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string path = folder + "/qv_bench_save_" + std::to_string(platform::process_id()) + ".qvd";
  SaveContext context;
  context.off_frame = state.range(0) == 1;
  size_t bytes = 0;
  for (auto _ : state) {
    const SaveOutcome out = save_native_type(app, path, save_types()[0], context);
    benchmark::DoNotOptimize(out.ok);
    state.PauseTiming();
    finish_background_saves(app);
    if (bytes == 0) {
      std::vector<unsigned char> written;
      read_file_bytes(path, written);
      bytes = written.size();
    }
    state.ResumeTiming();
  }
  std::remove(path.c_str());
  state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_SaveDocumentOnTheFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Aspirin typed into the quick entry, with the upkeep the next idle frame does
// (the fold of the sheet's free structures, the canonical renumbering): on an
// empty sheet (arg 0) and beside n structures of 60 atoms each.
void BM_PlaceSmilesOnSheet(benchmark::State& state) {
  const int structures = int(state.range(0));
  SmilesPlacing how;
  how.done = "placed";
  for (auto _ : state) {
    state.PauseTiming();
    qvtest::TestApp app;
    for (int i = 0; i < structures; ++i) {
      ++app.frame_count;
      place_smiles_on_sheet(app, "c1ccc2c(c1)ccc1ccc3ccccc3c12" + std::string(42, 'C'), how);
      merge_active_sheet_fragments(app);
      canonicalize_editor_graph(app);
    }
    ++app.frame_count;
    state.ResumeTiming();
    place_smiles_on_sheet(app, "CC(=O)Oc1ccccc1C(=O)O", how);
    merge_active_sheet_fragments(app);
    canonicalize_editor_graph(app);
    benchmark::DoNotOptimize(app.editor.graph.live_atom_count);
  }
}
BENCHMARK(BM_PlaceSmilesOnSheet)->Arg(0)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
