#include "workspace/sheets/background_layout.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "layout2d/coordgen_layout.h"
#include "platform/process_state.h"
#include "workspace/state/app_records.h"
#include "workspace/state/status_line.h"

namespace {

// What the worker hands back: the graphs and, beside each, its ring record.
using LaidOutJob = std::function<void(AppState& app, std::vector<quorvane::MoleculeGraph>&& graphs,
                                      std::vector<quorvane::RingCache>&& rings)>;

}  // namespace

// One layout job on its worker: its graphs, laid out one after the other, each
// with its ring record (empty when the caller perceived none), or other work in
// their place. The worker owns a reference too, so a job whose program state is
// gone (or that a newer job replaced) finishes harmlessly.
struct BackgroundLayout {
  std::function<void()> work;  // empty for a layout of the graphs
  std::vector<quorvane::MoleculeGraph> graphs;
  std::vector<quorvane::RingCache> rings;
  int atoms = 0;  // the graphs', read by the frame while the worker has them
  std::string what;
  std::string doing = "laying out";
  LaidOutJob then;
  std::chrono::steady_clock::time_point started;
  std::atomic<bool> done{false};
};

static void show_layout_progress(AppState& app, const BackgroundLayout& job) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - job.started).count();
  const std::string size = job.atoms > 0 ? " (" + std::to_string(job.atoms) + " atoms)" : "";
  set_status(app, job.doing + " " + job.what + size + " ... " + std::to_string(int(std::floor(seconds))) + " s", 1);
}

namespace {

std::atomic<void (*)()> done_notice{nullptr};

// The result is ready: the frame may take it.
void mark_done(BackgroundLayout& job) {
  job.done.store(true, std::memory_order_release);
  if (void (*notice)() = done_notice.load()) notice();
}

}  // namespace

void set_background_done_notice(void (*notice)()) { done_notice.store(notice); }

namespace {

// The workers still running, whose job may have been dropped: the process waits
// for them before it ends, since a layout uses the layout library's tables, which
// go away with the process. Never destroyed, as a worker may end at exit.
struct Workers {
  std::mutex mutex;
  std::condition_variable idle;
  int running = 0;
};
Workers& workers() {
  static Workers* w = new Workers;
  return *w;
}

// Each test starts with no worker left over from the one before it.
const quorvane::ProcessStateReset kNoWorkerLeft(wait_for_background_work);

}  // namespace

void wait_for_background_work() {
  Workers& w = workers();
  std::unique_lock<std::mutex> lock(w.mutex);
  w.idle.wait(lock, [&] { return w.running == 0; });
}

bool layout_goes_off_frame(const quorvane::MoleculeGraph& graph) {
  return graph.live_atom_count > quorvane::kLongLayoutAtoms;
}

namespace {

void start_job(AppState& app, const std::shared_ptr<BackgroundLayout>& job) {
  job->started = std::chrono::steady_clock::now();
  background_layout_of(app) = job;
  {
    std::lock_guard<std::mutex> lock(workers().mutex);
    ++workers().running;
  }
  std::thread([job] {
    if (job->work) {
      try {
        job->work();
      } catch (...) {
        // The work reports its own failures to its continuation.
      }
    } else {
      for (size_t i = 0; i < job->graphs.size(); ++i) {
        try {
          quorvane::layout_2d(job->graphs[i], 1.0f, job->rings[i]);
        } catch (...) {
          // The graph goes on as the layout left it: what is not placed is placed on
          // the frame (the continuation's own checks).
        }
      }
    }
    mark_done(*job);
    Workers& w = workers();
    std::lock_guard<std::mutex> lock(w.mutex);
    if (--w.running == 0) w.idle.notify_all();
  }).detach();
  // The progress line shows at once; the result joins on a later frame even when
  // the worker is already done, so the caller sees one behaviour whatever the speed.
  show_layout_progress(app, *job);
}

void start_layout(AppState& app, std::vector<quorvane::MoleculeGraph> graphs, std::vector<quorvane::RingCache> rings,
                  const std::string& what, LaidOutJob then) {
  auto job = std::make_shared<BackgroundLayout>();
  job->graphs = std::move(graphs);
  job->rings = std::move(rings);
  job->rings.resize(job->graphs.size());
  for (const quorvane::MoleculeGraph& g : job->graphs) job->atoms += g.live_atom_count;
  job->what = what;
  job->then = std::move(then);
  start_job(app, job);
}

}  // namespace

bool lay_out_then(AppState& app, quorvane::MoleculeGraph graph, const std::string& what, LaidOut then) {
  return lay_out_then(app, std::move(graph), quorvane::RingCache{}, what,
                      [then = std::move(then)](AppState& a, quorvane::MoleculeGraph&& laid, quorvane::RingCache&&) {
                        then(a, std::move(laid));
                      });
}

bool lay_out_then(AppState& app, quorvane::MoleculeGraph graph, quorvane::RingCache rings, const std::string& what,
                  LaidOutWithRings then) {
  if (!layout_goes_off_frame(graph)) {
    quorvane::layout_2d(graph, 1.0f, rings);
    then(app, std::move(graph), std::move(rings));
    return true;
  }
  std::vector<quorvane::MoleculeGraph> one_graph;
  one_graph.push_back(std::move(graph));
  std::vector<quorvane::RingCache> one_record;
  one_record.push_back(std::move(rings));
  start_layout(app, std::move(one_graph), std::move(one_record), what,
               [then = std::move(then)](AppState& a, std::vector<quorvane::MoleculeGraph>&& laid,
                                        std::vector<quorvane::RingCache>&& records) {
                 then(a, std::move(laid.front()), std::move(records.front()));
               });
  return false;
}

bool lay_out_all_then(AppState& app, std::vector<quorvane::MoleculeGraph> graphs, const std::string& what,
                      AllLaidOut then, SmallLayouts small) {
  int atoms = 0;
  for (const quorvane::MoleculeGraph& g : graphs) atoms += g.live_atom_count;
  if (small == SmallLayouts::at_once && atoms <= quorvane::kLongLayoutAtoms) {
    for (quorvane::MoleculeGraph& g : graphs) quorvane::layout_2d(g, 1.0f);
    then(app, std::move(graphs));
    return true;
  }
  start_layout(app, std::move(graphs), {}, what,
               [then = std::move(then)](AppState& a, std::vector<quorvane::MoleculeGraph>&& laid,
                                        std::vector<quorvane::RingCache>&&) { then(a, std::move(laid)); });
  return false;
}

void run_off_frame_then(AppState& app, const std::string& what, int atoms, std::function<void()> work,
                        std::function<void(AppState& app)> then, const std::string& doing) {
  auto job = std::make_shared<BackgroundLayout>();
  job->work = std::move(work);
  job->atoms = atoms;
  job->what = what;
  job->doing = doing;
  job->then = [then = std::move(then)](AppState& a, std::vector<quorvane::MoleculeGraph>&&,
                                       std::vector<quorvane::RingCache>&&) { then(a); };
  start_job(app, job);
}

bool pump_background_layout(AppState& app) {
  const std::shared_ptr<BackgroundLayout> job = background_layout_of(app);
  if (!job) return false;
  if (!job->done.load(std::memory_order_acquire)) {
    show_layout_progress(app, *job);
    return true;
  }
  background_layout_of(app).reset();
  job->then(app, std::move(job->graphs), std::move(job->rings));
  return false;
}

bool background_layout_running(const AppState& app) { return background_layout_of(app) != nullptr; }

void cancel_background_layout(AppState& app) { background_layout_of(app).reset(); }
