#include "workspace/sheets/background_layout.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "layout2d/coordgen_layout.h"
#include "workspace/state/app_records.h"
#include "workspace/state/status_line.h"

// One layout on its worker. The worker owns a reference too, so a job whose
// program state is gone (or that a newer job replaced) finishes harmlessly.
struct BackgroundLayout {
  quorvane::MoleculeGraph graph;
  quorvane::RingCache rings;
  int atoms = 0;  // the graph's, read by the frame while the worker has the graph
  std::string what;
  LaidOutWithRings then;
  std::chrono::steady_clock::time_point started;
  std::atomic<bool> done{false};
};

static void show_layout_progress(AppState& app, const BackgroundLayout& job) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - job.started).count();
  set_status(app,
             "laying out " + job.what + " (" + std::to_string(job.atoms) + " atoms) ... " +
                 std::to_string(int(std::floor(seconds))) + " s",
             1);
}

bool layout_goes_off_frame(const quorvane::MoleculeGraph& graph) {
  return graph.live_atom_count > quorvane::kLongLayoutAtoms;
}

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
  auto job = std::make_shared<BackgroundLayout>();
  job->graph = std::move(graph);
  job->rings = std::move(rings);
  job->atoms = job->graph.live_atom_count;
  job->what = what;
  job->then = std::move(then);
  job->started = std::chrono::steady_clock::now();
  background_layout_of(app) = job;
  std::thread([job] {
    try {
      quorvane::layout_2d(job->graph, 1.0f, job->rings);
    } catch (...) {
      // The graph goes on as the layout left it: what is not placed is placed on
      // the frame (the continuation's own checks).
    }
    job->done.store(true, std::memory_order_release);
  }).detach();
  // The progress line shows at once; the result joins on a later frame even when
  // the worker is already done, so the caller sees one behaviour whatever the speed.
  show_layout_progress(app, *job);
  return false;
}

bool pump_background_layout(AppState& app) {
  const std::shared_ptr<BackgroundLayout> job = background_layout_of(app);
  if (!job) return false;
  if (!job->done.load(std::memory_order_acquire)) {
    show_layout_progress(app, *job);
    return true;
  }
  background_layout_of(app).reset();
  job->then(app, std::move(job->graph), std::move(job->rings));
  return false;
}

bool background_layout_running(const AppState& app) { return background_layout_of(app) != nullptr; }

void cancel_background_layout(AppState& app) { background_layout_of(app).reset(); }
