// Per-frame work of the arrangement commands and the cycle layout: a catalytic
// cycle of 12 steps with side arrows is laid out again every frame; aligning or
// distributing 1,000 selected objects is one command. Both must stay well inside
// one 16 ms frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "document/cycle_layout.h"
#include "workspace/arrange_commands.h"
#include "workspace/editor_document.h"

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
void fill_texts(AppState& app) {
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
  AppState app;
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
  AppState app;
  for (auto _ : state) {
    state.PauseTiming();
    fill_texts(app);
    ++app.frame_count;
    state.ResumeTiming();
    cmd_distribute(app, 0);
  }
}
BENCHMARK(BM_DistributeThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace
