// Start-up of the editor to its first presented frame (window and graphics
// context, user interface and font atlas, AppState and app_start, one frame),
// repeated in one process; and the menu's sheet export as a 300 dpi PNG of an
// A4 sheet of 50 structures (the export frame drawn offscreen, read back,
// encoded and written). Both run with a scratch HOME and need a display (run
// under xvfb-run). A fresh process, exec and linking included, is timed by
// bench/startup_process_bench.py.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/menus/sheet_export.h"
#include "program/program_session.h"
#include "support/structure_fixtures.h"
#include "support/test_app.h"

namespace {

using namespace quorvane;

// A scratch HOME for the whole run, so that no user's settings are read or written.
const std::string& scratch_home() {
  static const std::string home = [] {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("qv-bench-home-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / ".local/share").c_str(), 1);
    return dir.string();
  }();
  return home;
}

bool have_display(benchmark::State& state) {
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no display (run under xvfb-run)");
  return false;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  if (!have_display(state)) return;
  scratch_home();
  for (auto _ : state) {
    ProgramSession session;
    if (!session.start({})) {
      state.SkipWithError("the window or its graphics context could not be made");
      return;
    }
    session.run_frame();
    state.PauseTiming();
    session.finish();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// File > Export Sheet as PNG at 300 dpi: from the request to the file written.
void BM_ExportSheetPng300dpi(benchmark::State& state) {
  if (!have_display(state)) return;
  const std::string path = scratch_home() + "/sheet.png";
  ProgramSession session;
  if (!session.start({})) {
    state.SkipWithError("the window or its graphics context could not be made");
    return;
  }
  qvtest::TestApp app(*session.app());
  Sheet& sheet = *app.document.current_sheet();
  MoleculeGraph (*makers[])() = {testing::caffeine_fixture, testing::steroid_fixture, testing::salt_fixture,
                                 testing::radical_fixture, testing::polymer_fixture};
  for (int i = 0; i < 50; ++i) {
    PlacedFragment f;
    f.graph = makers[i % 5]();
    f.x = 20 + 27.0f * float(i % 10);
    f.y = 25 + 38.0f * float(i / 10);
    f.scale = 4;
    f.z = i;
    sheet.objects.push_back(std::move(f));
  }
  for (int i = 0; i < 3; ++i) session.run_frame();  // the sheet drawn once, its caches filled
  app.settings.sheet_export_fmt = 0;
  app.settings.sheet_export_dpi = 300;
  for (auto _ : state) {
    std::filesystem::remove(path);
    begin_sheet_image_export(app, path);
    for (int frames = 0; frames < 20 && (app.export_frame.sheet_export_state != 0 || !std::filesystem::exists(path)); ++frames)
      session.run_frame();
    if (!std::filesystem::exists(path)) {
      state.SkipWithError("the export wrote no file");
      break;
    }
  }
  state.counters["bytes"] = std::filesystem::exists(path) ? double(std::filesystem::file_size(path)) : 0;
  session.finish();
}
BENCHMARK(BM_ExportSheetPng300dpi)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
