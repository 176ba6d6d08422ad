// CPU time of one canvas frame (draw_canvas plus the user interface's frame around
// it) on a headless user interface: a sheet of about 500 atoms in ten structures
// (the working one and nine placed ones painted read-only), and single working
// structures of 500 to 2,000 atoms. The first frame fills the caches (perception,
// labels, the object index), as the editor's first frame does; the timed frames
// hit them. BM_CanvasFrameAfterEdit times the frame that follows an edit of one
// atom of the working structure (the canvas window with its stereo upkeep and
// tool dispatch, as in the editor), the edit itself left out; budget 4 ms.
// BM_CanvasFrameAfterEditRenumbered adds the renumbering the frame loop does
// after an edit.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cmath>
#include <string>

#include "canvas_sheets.h"
#include "edit/atom_edits.h"
#include "gui/canvas/canvas_painting.h"
#include "gui/canvas_window.h"
#include "workspace/sheets/number_fields.h"
#include "workspace/sheets/structure_upkeep.h"

namespace {

using namespace quorvane;

using qvbench::place;

void run_frames(benchmark::State& state, qvtest::TestApp& app, qvtest::ImGuiHarness& ui) {
  qvbench::label_with_harness_font(ui);
  auto frame = [&] {
    ui.frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1600, 1000));
      ImGui::Begin("canvas", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
      draw_canvas(app, ImVec2(0, 0), ImVec2(1600, 1000));
      ImGui::End();
    });
  };
  frame();
  for (auto _ : state) frame();
  state.counters["atoms"] = 0;
  for (const SheetObject& o : app.document.sheets[0].objects)
    if (const PlacedFragment* f = o.as_fragment())
      state.counters["atoms"] += double(f->id == app.edited_fragment_id ? app.editor.graph.live_atom_count
                                                                          : f->graph.live_atom_count);
  ui_label_ladder = FaceLadder{};
}

void BM_CanvasFrameSheet(benchmark::State& state) {
  qvtest::ImGuiHarness ui(ImVec2(1600, 1000));
  qvtest::TestApp app;
  qvbench::place_busy_sheet(app);
  run_frames(state, app, ui);
}
BENCHMARK(BM_CanvasFrameSheet)->Unit(benchmark::kMillisecond);

// The same sheet as one catalytic cycle of ten intermediates with four side arrows,
// laid out again every frame, and 60 captions with number fields renumbered every
// frame as the frame loop does.
void BM_CanvasFrameCycleSheet(benchmark::State& state) {
  qvtest::ImGuiHarness ui(ImVec2(1600, 1000));
  qvtest::TestApp app;
  app.document = Document{};
  CatalyticCycle cycle;
  cycle.id = 1;
  for (int i = 0; i < 10; ++i) {
    MoleculeGraph g = testing::ring_chain_fixture(50);
    for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].cycle_tag = uint16_t((1 << 8) | (i + 1));
    const float t = 6.2831853f * float(i) / 10;
    place(app, std::move(g), i + 1, 140 + 90 * std::cos(t), 100 + 70 * std::sin(t));
    cycle.nodes.push_back(uint8_t(i + 1));
  }
  cycle.steps.resize(10);
  for (int k = 0; k < 4; ++k) {
    CycleBranch b;
    b.key = uint8_t(k);
    b.step = 2 * k;
    b.reagent = b.product = true;
    cycle.branches.push_back(b);
  }
  app.document.sheets[0].cycles.push_back(cycle);
  for (int i = 0; i < 60; ++i) {
    PlacedText caption;
    caption.id = 100 + i;
    caption.x = float(i % 10) * 25;
    caption.y = 190 + float(i / 10) * 4;
    caption.text = "[[cpd" + std::to_string(i % 20) + "]] and [[A:x" + std::to_string(i % 7) + "]]";
    app.document.sheets[0].objects.emplace_back(caption);
  }
  app.edited_fragment_id = 1;
  app.editor.graph = app.document.sheets[0].objects[0].as_fragment()->graph;
  app.view.view_zoom = 1.5f;
  qvbench::label_with_harness_font(ui);
  auto frame = [&] {
    ui.frame([&] {
      refresh_number_fields(app);
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1600, 1000));
      ImGui::Begin("canvas", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
      draw_canvas(app, ImVec2(0, 0), ImVec2(1600, 1000));
      ImGui::End();
    });
  };
  frame();
  for (auto _ : state) frame();
  ui_label_ladder = FaceLadder{};
}
BENCHMARK(BM_CanvasFrameCycleSheet)->Unit(benchmark::kMillisecond);

// One text of 31 MiB (what an assistant may send under the request cap), centred
// on its anchor as add_text places it: its runs and sizes are kept between frames
// and only the glyphs that reach the screen are drawn.
void BM_CanvasFrameLongText(benchmark::State& state) {
  qvtest::ImGuiHarness ui(ImVec2(1600, 1000));
  qvtest::TestApp app;
  PlacedText t;
  t.id = 1;
  t.x = 100;
  t.y = 100;
  t.talign = 1;
  t.text.assign(size_t(31) << 20, 'W');
  app.document.sheets[0].objects.emplace_back(std::move(t));
  app.document.next_object_id = 2;
  run_frames(state, app, ui);
}
BENCHMARK(BM_CanvasFrameLongText)->Unit(benchmark::kMillisecond);

// A sheet of many short texts filling the page (a document of 200,000 texts was
// not drawn after 200 s while each drawn object was looked up by a pass over the
// list).
void BM_CanvasFrameManyTexts(benchmark::State& state) {
  qvtest::ImGuiHarness ui(ImVec2(1600, 1000));
  ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // as the window's renderer
  qvtest::TestApp app;
  const int n = int(state.range(0));
  app.document.sheets[0].objects.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    PlacedText t;
    t.id = i + 1;
    t.x = 10 + float(i % 270);
    t.y = 10 + float((i / 270) % 190);
    t.text = "t" + std::to_string(i);
    app.document.sheets[0].objects.emplace_back(std::move(t));
  }
  app.document.next_object_id = n + 1;
  app.view.view_zoom = 1;
  if (state.range(1))  // after Select All: every text selected, its handles drawn
    for (int i = 0; i < n; ++i) app.selection.objects.insert(i + 1);
  run_frames(state, app, ui);
}
BENCHMARK(BM_CanvasFrameManyTexts)
    ->ArgsProduct({{20000, 200000}, {0, 1}})
    ->ArgNames({"texts", "selected"})
    ->Unit(benchmark::kMillisecond);

void BM_CanvasFrameOneStructure(benchmark::State& state) {
  qvtest::ImGuiHarness ui(ImVec2(1600, 1000));
  qvtest::TestApp app;
  app.document = Document{};
  place(app, testing::ring_chain_fixture(int(state.range(0))), 1, 5, 5);
  app.edited_fragment_id = 1;
  app.editor.graph = app.document.sheets[0].objects[0].as_fragment()->graph;
  app.view.view_zoom = 0.5f;
  run_frames(state, app, ui);
}
BENCHMARK(BM_CanvasFrameOneStructure)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// One atom changes element (carbon, nitrogen, carbon, ...) before every frame:
// the frame after it redraws what changed. With `renumber`, the frame first does
// what the frame loop does after an edit, the renumbering of the working
// structure into canonical order (timed with the canvas frame): the frame after
// an edit as the editor has it.
void run_after_edit(benchmark::State& state, bool renumber) {
  qvtest::ImGuiHarness ui(ImVec2(1600, 1000));
  qvtest::TestApp app;
  app.document = Document{};
  place(app, testing::ring_chain_fixture(int(state.range(0))), 1, 5, 5);
  app.edited_fragment_id = 1;
  app.editor.graph = app.document.sheets[0].objects[0].as_fragment()->graph;
  app.view.view_zoom = 0.5f;
  qvbench::label_with_harness_font(ui);
  auto frame = [&] {
    ++app.frame_count;
    if (renumber) canonicalize_editor_graph(app);
    ui.frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(1600, 1000));
      draw_canvas_window(app);
    });
  };
  frame();
  frame();
  // The atom to edit is found again after every renumbering by where it lies.
  int32_t atom = -1;
  for (int32_t a : app.editor.graph.atom_slots())
    if (app.editor.graph.atoms[size_t(a)].elem == 6) atom = a;
  const float x = app.editor.graph.atoms[size_t(atom)].x, y = app.editor.graph.atoms[size_t(atom)].y;
  int element = 7;
  for (auto _ : state) {
    state.PauseTiming();
    if (renumber)
      for (int32_t a : app.editor.graph.atom_slots())
        if (app.editor.graph.atoms[size_t(a)].x == x && app.editor.graph.atoms[size_t(a)].y == y) atom = a;
    set_atom_element(app.editor, atom, element);
    element = element == 7 ? 6 : 7;
    state.ResumeTiming();
    frame();
  }
  state.counters["atoms"] = app.editor.graph.live_atom_count;
  ui_label_ladder = FaceLadder{};
}

void BM_CanvasFrameAfterEdit(benchmark::State& state) { run_after_edit(state, false); }
BENCHMARK(BM_CanvasFrameAfterEdit)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CanvasFrameAfterEditRenumbered(benchmark::State& state) { run_after_edit(state, true); }
BENCHMARK(BM_CanvasFrameAfterEditRenumbered)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
