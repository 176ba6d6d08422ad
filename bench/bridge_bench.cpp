// The assistant bridge end to end: a "list" request over the socket, through the
// queue, served by a frame loop on another thread, and its reply read back, on a
// sheet of 50 structures (the first 50 of the SMILES test list). The aim is a
// round trip under 20 ms.
#include <benchmark/benchmark.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "app/pipe_server.h"
#include "bridge/live_bridge.h"
#include "platform/local_socket.h"
#include "support/live_reply.h"
#include "support/test_app.h"

namespace {

std::string round_trip(const std::string& path, const std::string& line) {
  const int fd = quorvane::local_connect(path);
  if (fd < 0) return {};
  for (size_t sent = 0; sent < line.size();) {
    const std::ptrdiff_t w = quorvane::local_write(fd, line.data() + sent, line.size() - sent);
    if (w <= 0) break;
    sent += size_t(w);
  }
  std::string reply;
  char buf[65536];
  for (std::ptrdiff_t n; (n = quorvane::local_read(fd, buf, sizeof buf)) > 0;) {
    reply.append(buf, size_t(n));
    if (reply.back() == '\n') break;
  }
  quorvane::local_close(fd);
  return reply;
}

// A sheet of 50 structures served by a frame loop of its own (a frame every 0.2 ms).
struct Served {
  qvtest::TestApp app;
  std::string path;
  std::atomic<bool> stop{false};
  std::thread frames;

  Served() {
    std::ifstream list(QV_TEST_DATA_DIR "/smiles_structures.smi");
    int placed = 0;
    for (std::string line; placed < 50 && std::getline(list, line);) {
      if (line.empty() || line[0] == '#') continue;
      const std::string smiles = line.substr(0, line.find('\t'));
      const float x = 20 + float(placed % 10) * 27, y = 20 + float(placed / 10) * 38;
      ++app.frame_count;
      const std::string reply = qvtest::live_reply(
          app, "{\"cmd\":\"add_structure\",\"smiles\":\"" + smiles + "\",\"at\":[" + std::to_string(x) + "," +
                   std::to_string(y) + "]}");
      if (reply.rfind("{\"ok\":true", 0) == 0) ++placed;
    }
    path = "/tmp/qv_bridge_bench_" + std::to_string(getpid()) + ".sock";
    quorvane::start_pipe_server_at(path, live_pipe_handler());
    frames = std::thread([this] {
      while (!stop) {
        ++app.frame_count;
        pump_live_requests(app);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  ~Served() {
    stop = true;
    frames.join();
  }
};

void BM_ListRoundTrip50Structures(benchmark::State& state) {
  static Served* served = new Served;  // the server thread outlives the benchmark
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string reply = round_trip(served->path, "{\"cmd\":\"list\"}\n");
    if (reply.rfind("{\"ok\":true", 0) != 0) state.SkipWithError("no reply");
    bytes = reply.size();
  }
  state.counters["reply_bytes"] = double(bytes);
}
BENCHMARK(BM_ListRoundTrip50Structures)->Unit(benchmark::kMillisecond)->UseRealTime();

// "view" of the whole page of 50 structures, annotated, at the resolution asked
// (the reply's px_per_mm is what the bound left): one view is served on the frame,
// so it must stay within a frame or two.
void BM_ViewWholePage(benchmark::State& state) {
  static Served* served = new Served;
  const std::string request =
      "{\"cmd\":\"view\",\"region\":\"page\",\"px_per_mm\":" + std::to_string(state.range(0)) + "}";
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string reply = qvtest::live_reply(served->app, request);
    if (reply.rfind("{\"ok\":true", 0) != 0) state.SkipWithError("refused");
    bytes = reply.size();
  }
  state.counters["reply_bytes"] = double(bytes);
}
BENCHMARK(BM_ViewWholePage)->Arg(2)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
