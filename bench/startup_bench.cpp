// Start-up of the editor to its first presented frame: window and graphics
// context, user interface and font atlas, AppState and app_start, one frame.
// Needs a display (scripts run it under Xvfb).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "program/program_session.h"

static void BM_StartupToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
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
