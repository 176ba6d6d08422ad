// Frames of the tool strip and of the Templates window drawn headless: the strip
// costs the same every frame, and the template grid draws only its visible rows,
// so a frame does not grow with the number of templates.
#include <benchmark/benchmark.h>

#include <cmath>

#include "gui/objects/template_browser.h"
#include "gui/tools/tool_strip.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"

namespace {

quorvane::TemplateEntry ring_entry(int size) {
  quorvane::TemplateEntry e;
  e.name = "ring";
  for (int i = 0; i < size; ++i) {
    const float t = 6.2831853f * float(i) / float(size);
    e.graph.add_atom(6, 0, 0, 0, -1, 0, false, std::cos(t), std::sin(t), 0);
  }
  for (int i = 0; i < size; ++i) e.graph.add_bond(i, (i + 1) % size);
  quorvane::prepare_template_entry(e);
  return e;
}

void BM_TemplateBrowserFrame(benchmark::State& state) {
  qvtest::ImGuiHarness h(ImVec2(1280, 800));
  qvtest::TestApp app;
  app.templates_loaded = true;
  app.templates_open = true;
  app.template_sets.resize(1);
  app.template_sets[0].name = "rings";
  for (int64_t i = 0; i < state.range(0); ++i) app.template_sets[0].entries.push_back(ring_entry(5 + int(i % 4)));
  for (auto _ : state) h.frame([&] { draw_templates_window(app); });
  state.SetLabel(std::to_string(state.range(0)) + " templates");
}
BENCHMARK(BM_TemplateBrowserFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ToolStripFrame(benchmark::State& state) {
  qvtest::ImGuiHarness h(ImVec2(1280, 800));
  qvtest::TestApp app;
  for (auto _ : state)
    h.frame([&] {
      ImGui::SetNextWindowPos(ImVec2(0, 20));
      ImGui::SetNextWindowSize(ImVec2(64, 780));
      draw_tool_strip(app);
    });
}
BENCHMARK(BM_ToolStripFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

