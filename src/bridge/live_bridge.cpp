#include "bridge/live_bridge.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "app/pipe_server.h"
#include "bridge/live_dispatch.h"
#include "platform/ui/event_wake.h"
#include "workspace/app_state.h"
#include "workspace/status_line.h"

namespace {

struct Job {
  std::string request;
  std::string reply;
  bool done = false;
};

struct LiveJobQueue {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::shared_ptr<Job>> jobs;
  bool running = false;
};

LiveJobQueue& live_job_queue() {
  static LiveJobQueue* q = new LiveJobQueue;  // lives until the process ends
  return *q;
}

const char* const kBusyError =
    "{\"ok\":false,\"error\":\"the editor is busy (a drag, a text being typed, or a modal dialog) "
    "\xE2\x80\x94 try again in a moment\"";

bool sets_no_status(const std::string& cmd) { return cmd == "status" || cmd == "list" || cmd == "view"; }

}  // namespace

std::string queue_live_request(const std::string& request, std::chrono::milliseconds wait) {
  LiveJobQueue& q = live_job_queue();
  auto job = std::make_shared<Job>();
  job->request = request;
  std::unique_lock<std::mutex> lock(q.mutex);
  q.jobs.push_back(job);
  quorvane::wake_window_event_loop();  // an idle frame loop sleeps until an event comes
  const auto now = std::chrono::steady_clock::now();
  const auto deadline = now + std::min<std::chrono::steady_clock::duration>(
                                  wait, std::chrono::steady_clock::time_point::max() - now);
  q.cv.wait_until(lock, deadline, [&] { return job->done; });
  if (job->done) return job->reply;
  // Out of time: a job still waiting is withdrawn, so that the edit the client
  // was told did not happen never happens later.
  const auto it = std::find(q.jobs.begin(), q.jobs.end(), job);
  const bool dropped = it != q.jobs.end();
  if (dropped) q.jobs.erase(it);
  return std::string(kBusyError) + (dropped ? ",\"dropped\":true}" : ",\"dropped\":false}");
}

void pump_live_requests(AppState& app) {
  LiveJobQueue& q = live_job_queue();
  std::shared_ptr<Job> job;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.jobs.empty() || app.editor_busy()) return;
    job = q.jobs.front();
    q.jobs.pop_front();
  }
  std::string cmd;
  std::string reply = quorvane::live::dispatch_live_request(app, job->request, cmd);
  if (!cmd.empty() && !sets_no_status(cmd)) set_status(app, "assistant: " + cmd + " (Ctrl+Z undoes it)", 2.0);
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    job->reply = std::move(reply);
    job->done = true;
  }
  q.cv.notify_all();
}

void live_bridge_start(AppState&) {
  LiveJobQueue& q = live_job_queue();
  const bool started =
      quorvane::start_pipe_server([](const std::string& r) { return queue_live_request(r); });
  std::lock_guard<std::mutex> lock(q.mutex);
  q.running = started;
}

bool live_bridge_running() {
  LiveJobQueue& q = live_job_queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  return q.running;
}
