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
  bool serving = false;  // a request taken is not answered yet (its structure is being laid out)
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
    if (q.jobs.empty() || q.serving || app.editor_busy()) return;
    job = q.jobs.front();
    q.jobs.pop_front();
    q.serving = true;
  }
  // Answered now, or on the frame that places a structure laid out off the frame.
  // A request whose layout was dropped is answered from the worker that lets it
  // go, with no command word, and then touches nothing but the job.
  AppState* editor = &app;
  quorvane::live::serve_live_request(app, job->request, [job, editor](const std::string& reply, const std::string& cmd) {
    if (!cmd.empty() && !sets_no_status(cmd)) set_status(*editor, "assistant: " + cmd + " (Ctrl+Z undoes it)", 2.0);
    LiveJobQueue& queue = live_job_queue();
    {
      std::lock_guard<std::mutex> lock(queue.mutex);
      job->reply = reply;
      job->done = true;
      queue.serving = false;
    }
    queue.cv.notify_all();
  });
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
