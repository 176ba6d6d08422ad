#include "bridge/live_bridge.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "app/pipe_server.h"
#include "platform/ui/gl_window.h"
#include "workspace/app_state.h"

namespace {

struct LiveJob {
  std::string request;
  std::string reply;
  bool done = false;
};

struct LiveJobQueue {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::shared_ptr<LiveJob>> jobs;
  bool running = false;
};

LiveJobQueue& live_job_queue() {
  static LiveJobQueue* q = new LiveJobQueue;  // lives until the process ends
  return *q;
}

const char* const kBusyReply =
    "{\"ok\":false,\"error\":\"the editor is busy (a drag, a text being typed, or a modal dialog) "
    "\xE2\x80\x94 try again in a moment\"}";

// The dispatcher answers every request with an error until the command set is
// there; the access switch is honoured already.
std::string dispatch_live_request(AppState& app, const std::string&) {
  if (!app.allow_assistants)
    return "{\"ok\":false,\"error\":\"the user has switched assistant access off (Quorvane "
           "Preferences > "
           "General > Assistants)\"}";
  return "{\"ok\":false,\"error\":\"no assistant commands are available in this build\"}";
}

bool editor_busy(const AppState& a) {
  return a.gesture_in_progress() || a.inline_edit_active || a.label_edit_atom >= 0;
}

}  // namespace

std::string queue_live_request(const std::string& request) {
  LiveJobQueue& q = live_job_queue();
  auto job = std::make_shared<LiveJob>();
  job->request = request;
  std::unique_lock<std::mutex> lock(q.mutex);
  q.jobs.push_back(job);
  quorvane::wake_window_event_loop();  // an idle frame loop sleeps until an event comes
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  q.cv.wait_until(lock, deadline, [&] { return job->done; });
  return job->done ? job->reply : std::string(kBusyReply);
}

void pump_live_requests(AppState& app) {
  LiveJobQueue& q = live_job_queue();
  std::shared_ptr<LiveJob> job;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.jobs.empty() || editor_busy(app)) return;
    job = q.jobs.front();
    q.jobs.pop_front();
  }
  std::string reply = dispatch_live_request(app, job->request);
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
