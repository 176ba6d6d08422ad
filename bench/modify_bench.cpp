// The assistant's "modify" with "move_by" of one short text on a sheet that also
// holds large texts, with the canvas's upkeep of its object grid that the next
// frame does: a move costs what the moved object costs, not what the whole sheet
// holds (nine texts of 30 MB once made each move take 0.9-3.3 s, every text being
// measured again). The arg is the size of each of the nine other texts in MB.
#include <benchmark/benchmark.h>

#include <string>

#include "gui/canvas/sheet_geometry.h"
#include "support/live_reply.h"
#include "support/test_app.h"

namespace {

void BM_MoveOneShortTextBesideLargeOnes(benchmark::State& state) {
  qvtest::TestApp app;
  const size_t bytes = size_t(state.range(0)) << 20;
  if (bytes > 0) {
    // Lines of 60 letters, as a pasted document has.
    std::string text;
    while (text.size() < bytes) text += std::string(59, 'x') + "\\n";
    for (int k = 0; k < 9; ++k) {
      ++app.frame_count;
      qvtest::live_reply(app, "{\"cmd\":\"add_text\",\"at\":[" + std::to_string(20 + 20 * k) + ",250],\"text\":\"" +
                                  text + "\"}");
    }
  }
  ++app.frame_count;
  const std::string added = qvtest::live_reply(app, "{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"Hello\"}");
  const size_t at = added.find("\"id\":\"o");
  if (at == std::string::npos) {
    state.SkipWithError("no text added");
    return;
  }
  const std::string id = added.substr(at + 6, added.find('"', at + 6) - at - 6);
  const std::string request = "{\"cmd\":\"modify\",\"ids\":\"" + id + "\",\"move_by\":[0.5,0]}";
  // The first change stores the (empty) working structure on the sheet, a new
  // object the grid measures once: not what a move costs.
  qvtest::live_reply(app, request);
  refresh_sheet_object_index(app);
  for (auto _ : state) {
    ++app.frame_count;
    const std::string reply = qvtest::live_reply(app, request);
    if (reply.rfind("{\"ok\":true", 0) != 0) state.SkipWithError(reply.c_str());
    refresh_sheet_object_index(app);
  }
}
BENCHMARK(BM_MoveOneShortTextBesideLargeOnes)->Arg(0)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
