#include "bridge/live_bridge.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "app/pipe_server.h"
#include "bridge/live_dispatch.h"
#include "platform/ui/event_wake.h"
#include "workspace/state/app_records.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/state/status_line.h"

namespace {

// A request from the time its client sends it to its one reply. The client's
// thread and the frame both hold it; the queue's mutex guards every field but
// `request`.
struct Job {
  std::string request;
  std::string reply;
  bool done = false;       // the reply is stored
  bool changing = false;   // a frame is carrying it out now (it finishes within that frame)
  bool withdrawn = false;  // its client was told it was taken out: it is never carried out
};

struct LiveJobQueue {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::shared_ptr<Job>> jobs;
  bool running = false;
  // The request taken by a frame and not answered yet (its structure is being
  // laid out), and whether its layout is under way.
  std::shared_ptr<Job> current;
  bool current_lays_out = false;
};

LiveJobQueue& live_job_queue() {
  static LiveJobQueue* q = new LiveJobQueue;  // lives until the process ends
  return *q;
}

const char* const kBusyError =
    "{\"ok\":false,\"error\":\"the editor is busy (a drag, a text being typed, or a modal dialog) "
    "\xE2\x80\x94 try again in a moment\"";

std::string taken_out_reply(std::chrono::milliseconds wait) {
  return "{\"ok\":false,\"error\":\"the editor did not finish this request within " +
         std::to_string((wait.count() + 999) / 1000) +
         " s: it was taken out and will not be carried out (nothing changed)\",\"dropped\":true}";
}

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
  // Out of time. A job still waiting is withdrawn, so that the edit the client
  // was told did not happen never happens later; so is one whose structure is
  // still being laid out. One that a frame is carrying out is answered when that
  // frame ends.
  const auto it = std::find(q.jobs.begin(), q.jobs.end(), job);
  if (it != q.jobs.end()) {
    q.jobs.erase(it);
    return std::string(kBusyError) + ",\"dropped\":true}";
  }
  if (!job->changing) {
    job->withdrawn = true;
    quorvane::wake_window_event_loop();  // the frame lets its layout go
    return taken_out_reply(wait);
  }
  q.cv.wait(lock, [&] { return job->done; });
  return job->reply;
}

void pump_live_requests(AppState& app) {
  LiveJobQueue& q = live_job_queue();
  std::shared_ptr<Job> job;
  bool let_go = false, its_layout = false;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.current && q.current->withdrawn) {
      let_go = true;
      its_layout = q.current_lays_out;
      q.current.reset();
    }
  }
  if (let_go) {
    // Its client was answered: the layout it waits for goes (outside the lock:
    // letting it go may answer the request's reply function), and the next
    // request is served.
    if (its_layout) cancel_background_layout(app);
    set_status(app, "assistant: a request was taken out (not finished in time)", 4.0);
  }
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.jobs.empty() || q.current || editor_busy(app) || background_layout_running(app)) return;
    job = q.jobs.front();
    q.jobs.pop_front();
    q.current = job;
    q.current_lays_out = false;
  }
  // Answered now, or on the frame that places a structure laid out off the frame.
  // A request whose layout was let go is answered from the thread that lets it
  // go, with no status, and then touches nothing but the job.
  AppState* editor = &app;
  auto begin = [job] {
    LiveJobQueue& queue = live_job_queue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    if (job->withdrawn) return false;
    job->changing = true;
    return true;
  };
  const bool answered = quorvane::live::serve_live_request(
      app, job->request,
      [job, editor](const std::string& reply, const std::string& status) {
        LiveJobQueue& queue = live_job_queue();
        {
          std::lock_guard<std::mutex> lock(queue.mutex);
          if (queue.current == job) queue.current.reset();
          if (job->withdrawn) return;
          job->reply = reply;
          job->done = true;
        }
        if (!status.empty()) set_status(*editor, status, 2.0);
        queue.cv.notify_all();
      },
      begin);
  if (!answered) {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.current_lays_out = q.current == job && background_layout_running(app);
  }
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
