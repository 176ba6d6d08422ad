// Texts of many short lines through each stage they go through, and undo steps of
// a document holding large texts. The text benchmarks run at 10,000 to 160,000
// lines (or groups, or words): a cost linear in the text grows fourfold from one
// size to the one after the next, a quadratic one sixteenfold (Complexity reports
// the fit). The undo benchmark takes one step and a small edit per iteration on a
// sheet of nine texts of 30 MB; its counter is the bytes the history holds beyond
// the document after 64 such steps (each step was a whole copy of 270 MB before the
// steps shared what an edit left unchanged).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "depict/chem_label.h"
#include "depict/label_tokens.h"
#include "depict/rich_markup.h"
#include "depict/svg_writer.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"
#include "export/sheet_scene.h"
#include "support/test_app.h"
#include "workspace/state/app_state.h"
#include "workspace/state/undo_history.h"

namespace {

using namespace quorvane;

std::string repeated(const std::string& piece, int64_t n) {
  std::string s;
  s.reserve(piece.size() * size_t(n));
  for (int64_t i = 0; i < n; ++i) s += piece;
  return s;
}

void BM_TextLines(benchmark::State& state) {
  const std::string text = repeated(state.range(1) ? "CH3\n" : "W\n", state.range(0));
  for (auto _ : state) {
    const std::vector<std::vector<ChemRun>> lines = split_runs_into_lines(styled_text_runs(text, state.range(1)));
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetComplexityN(state.range(0));
}

void BM_MarkupOpenGroups(benchmark::State& state) {
  const std::string text = repeated("\\b{W\n", state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(strip_rich_markup(text).size());
  state.SetComplexityN(state.range(0));
}

void BM_WrapWideParagraph(benchmark::State& state) {
  const std::string text = repeated("ab ", state.range(0));
  const TextWidthMeasurer width = [](const std::string& s, float size) { return 0.55f * size * float(s.size()); };
  for (auto _ : state) benchmark::DoNotOptimize(format_text_object_markup(text, true, 1e6f, 3.5f, width).size());
  state.SetComplexityN(state.range(0));
}

// A document of one text of n lines.
Document long_text_document(int64_t n) {
  Document doc;
  PlacedText t;
  t.id = 1;
  t.text = repeated("W\n", n);
  doc.sheets[0].objects.emplace_back(std::move(t));
  return doc;
}

void BM_SheetSvgOfALongText(benchmark::State& state) {
  const Sheet sheet = long_text_document(state.range(0)).sheets[0];
  for (auto _ : state) {
    const VectorScene scene = build_sheet_scene(sheet, SheetSceneOptions{}, {}, nullptr);
    benchmark::DoNotOptimize(write_svg(scene).size());
  }
  state.SetComplexityN(state.range(0));
}

void BM_QvdRoundTripOfALongText(benchmark::State& state) {
  const Document doc = long_text_document(state.range(0));
  for (auto _ : state) {
    std::ostringstream out;
    write_document(out, doc);
    Document back;
    read_document_text(out.str(), back);
    benchmark::DoNotOptimize(back.sheets.size());
  }
  state.SetComplexityN(state.range(0));
}

void BM_UndoStepsOfALargeDocument(benchmark::State& state) {
  qvtest::TestApp test;
  AppState& app = test;
  for (int32_t i = 1; i <= 9; ++i) {
    PlacedText t;
    t.id = i;
    t.y = float(20 + 8 * i);
    t.text.assign(30'000'000, 'W');
    app.document.sheets[0].objects.emplace_back(std::move(t));
  }
  app.document.next_object_id = 10;
  for (auto _ : state) {
    ++app.frame_count;
    push_undo(app);
    PlacedText x;
    x.id = app.document.take_next_object_id();
    x.text = "x";
    app.document.sheets[0].objects.emplace_back(std::move(x));
  }
  for (int i = 0; i < 64; ++i) {
    ++app.frame_count;
    push_undo(app);
    app.document.sheets[0].objects.back().get<PlacedText>().x += 1;
  }
  state.counters["history_MB"] = double(undo_history_bytes(app)) / double(1 << 20);
}

}  // namespace

BENCHMARK(BM_TextLines)->ArgsProduct({{10000, 40000, 160000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkupOpenGroups)->Arg(10000)->Arg(40000)->Arg(160000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapWideParagraph)->Arg(10000)->Arg(40000)->Arg(160000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetSvgOfALongText)->Arg(10000)->Arg(40000)->Arg(160000)->Arg(640000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QvdRoundTripOfALongText)->Arg(10000)->Arg(40000)->Arg(160000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoStepsOfALargeDocument)->Iterations(20)->Unit(benchmark::kMillisecond);
