#include "bridge/live_bridge.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "app/dialogs.h"
#include "app/pipe_server.h"
#include "bridge/live_dispatch.h"
#include "platform/ui/event_wake.h"
#include "workspace/state/app_records.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/state/status_line.h"

namespace {

// A request from the time its client sends it to its one reply. The queue's
// mutex guards every field but `request`.
struct Job {
  std::string request;
  quorvane::PipeReply reply;  // to the client: called once, when `answered` is set
  LiveClock::time_point deadline;
  std::chrono::milliseconds wait{0};
  bool answered = false;  // the client has its reply (the real one, or the take-out)
  bool changing = false;  // a frame is carrying it out now
};

struct LiveJobQueue {
  std::mutex mutex;
  std::condition_variable watch;  // the take-out watch waits on it for the next deadline
  std::deque<std::shared_ptr<Job>> jobs;
  // The request a frame has begun and not answered yet (carried out now, or its
  // structure being laid out), and whether its layout is under way.
  std::shared_ptr<Job> current;
  bool current_lays_out = false;
  std::shared_ptr<Job> questioned;  // the one being answered while a dialog waits for the user
  bool serving = false;  // a frame or a dialog is in the dispatcher: no request is served inside another
  std::function<LiveClock::time_point()> clock;
};

LiveJobQueue& live_job_queue() {
  static LiveJobQueue* q = new LiveJobQueue;  // lives until the process ends
  return *q;
}

LiveClock::time_point clock_now(const LiveJobQueue& q) { return q.clock ? q.clock() : LiveClock::now(); }

const char* const kBusyError =
    "{\"ok\":false,\"error\":\"the editor is busy (a drag, a text being typed, or a modal dialog) "
    "\xE2\x80\x94 try again in a moment\"";

std::string busy_reply() { return std::string(kBusyError) + ",\"dropped\":true}"; }

std::string taken_out_reply(std::chrono::milliseconds wait) {
  return "{\"ok\":false,\"error\":\"the editor did not finish this request within " +
         std::to_string((wait.count() + 999) / 1000) +
         " s: it was taken out and will not be carried out (nothing changed)\",\"dropped\":true}";
}

// Under the queue's mutex.
void answer(Job& job, std::string text) {
  job.answered = true;
  job.reply(std::move(text));
}

// Serves `job` (taken from the queue, now the current one) through the
// dispatcher. The reply is stored unless the request was taken out meanwhile or
// has overrun its deadline, in which case the dispatcher takes its change back.
quorvane::live::LiveServed serve(AppState& app, const std::shared_ptr<Job>& job, quorvane::live::LiveServe mode) {
  AppState* editor = &app;
  auto begin = [job] {
    LiveJobQueue& queue = live_job_queue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    if (job->answered) return false;
    job->changing = true;
    return true;
  };
  // Called on the frame that finishes it; or, for a request whose layout was let
  // go, from the thread that lets it go, with no status.
  auto reply = [job, editor](const std::string& text, const std::string& status) {
    LiveJobQueue& queue = live_job_queue();
    {
      std::lock_guard<std::mutex> lock(queue.mutex);
      if (queue.current == job) queue.current.reset();
      if (queue.questioned == job) queue.questioned.reset();
      job->changing = false;
      if (job->answered) return false;
      if (clock_now(queue) >= job->deadline) {
        answer(*job, taken_out_reply(job->wait));
        return false;
      }
      answer(*job, text);
    }
    if (!status.empty()) set_status(*editor, status, 2.0);
    return true;
  };
  return quorvane::live::serve_live_request(app, job->request, reply, begin, mode);
}

struct Serving {
  LiveJobQueue& q;
  explicit Serving(LiveJobQueue& queue) : q(queue) {}
  ~Serving() {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.serving = false;
  }
};

}  // namespace

void submit_live_request(std::string request, quorvane::PipeReply reply, LiveClock::time_point deadline,
                         std::chrono::milliseconds wait) {
  LiveJobQueue& q = live_job_queue();
  auto job = std::make_shared<Job>();
  job->request = std::move(request);
  job->reply = std::move(reply);
  job->deadline = deadline;
  job->wait = wait;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.jobs.push_back(job);
  }
  q.watch.notify_all();
  quorvane::wake_window_event_loop();  // an idle frame loop sleeps until an event comes
}

namespace {

// take_out_overdue_live_requests under the queue's mutex.
LiveClock::time_point take_out_overdue(LiveJobQueue& q, LiveClock::time_point now) {
  LiveClock::time_point next = LiveClock::time_point::max();
  // Still waiting: taken out of the queue, so that the edit its client was told
  // did not happen never happens later.
  for (auto it = q.jobs.begin(); it != q.jobs.end();) {
    Job& job = **it;
    if (job.deadline > now) {
      next = std::min(next, job.deadline);
      ++it;
      continue;
    }
    answer(job, busy_reply());
    it = q.jobs.erase(it);
  }
  // Begun: answered now; the frame lets its layout go, or takes the change back
  // when the dispatcher returns.
  bool woke = false;
  for (Job* job : {q.current.get(), q.questioned.get()}) {
    if (!job || job->answered) continue;
    if (job->deadline <= now) {
      answer(*job, taken_out_reply(job->wait));
      woke = true;
    } else {
      next = std::min(next, job->deadline);
    }
  }
  if (woke) quorvane::wake_window_event_loop();
  return next;
}

}  // namespace

LiveClock::time_point take_out_overdue_live_requests(LiveClock::time_point now) {
  LiveJobQueue& q = live_job_queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  return take_out_overdue(q, now);
}

void set_live_clock(std::function<LiveClock::time_point()> clock) {
  LiveJobQueue& q = live_job_queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.clock = std::move(clock);
}

void pump_live_requests(AppState& app) {
  LiveJobQueue& q = live_job_queue();
  std::shared_ptr<Job> job;
  bool let_go = false, its_layout = false;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.serving) return;
    if (q.current && q.current->answered && !q.current->changing) {
      let_go = true;
      its_layout = q.current_lays_out;
      q.current.reset();
    }
  }
  if (let_go) {
    // Its client was answered: the layout it waits for goes (outside the lock:
    // letting it go may call the request's reply function), and the next
    // request is served.
    if (its_layout) cancel_background_layout(app);
    set_status(app, quorvane::live::kTakenOutStatus, 4.0);
  }
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.jobs.empty() || q.current || editor_busy(app) || background_layout_running(app)) return;
    job = q.jobs.front();
    q.jobs.pop_front();
    q.current = job;
    q.current_lays_out = false;
    q.serving = true;
  }
  bool answered = false;
  {
    Serving serving(q);
    answered = serve(app, job, quorvane::live::LiveServe::normal) != quorvane::live::LiveServed::later;
  }
  if (!answered) {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.current_lays_out = q.current == job && background_layout_running(app);
  }
}

void answer_live_requests_during_question(AppState& app) {
  LiveJobQueue& q = live_job_queue();
  // Refusals cost nothing: all of them go at once, but only one request is
  // carried out a call, so that the dialog stays responsive.
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      if (q.serving || q.jobs.empty()) return;
      job = q.jobs.front();
      q.jobs.pop_front();
      q.questioned = job;
      q.serving = true;
    }
    quorvane::live::LiveServed served = quorvane::live::LiveServed::later;
    {
      Serving serving(q);
      served = serve(app, job, quorvane::live::LiveServe::question_open);
    }
    {
      // What is served here is answered before the dispatcher returns. The reply
      // function lets it go, but one taken out before it began never gets there.
      std::lock_guard<std::mutex> lock(q.mutex);
      if (q.questioned == job) q.questioned.reset();
    }
    if (served != quorvane::live::LiveServed::refused_for_question) return;
  }
}

quorvane::PipeHandler live_pipe_handler() {
  return [](std::string request, quorvane::PipeReply reply) {
    submit_live_request(std::move(request), std::move(reply), LiveClock::now() + kLiveRequestWait);
  };
}

void live_bridge_start(AppState& app) {
  if (!quorvane::start_pipe_server(live_pipe_handler())) return;
  // The take-out watch: answers each request when its time is up, whatever the
  // frames are doing. It looks and waits under the queue's mutex, so that a
  // request queued meanwhile is not missed.
  std::thread([] {
    LiveJobQueue& queue = live_job_queue();
    std::unique_lock<std::mutex> lock(queue.mutex);
    for (;;) {
      const LiveClock::time_point next = take_out_overdue(queue, LiveClock::now());
      if (next == LiveClock::time_point::max())
        queue.watch.wait(lock);
      else
        queue.watch.wait_until(lock, next);
    }
  }).detach();
  AppState* editor = &app;
  set_dialog_frame_hook([editor] { answer_live_requests_during_question(*editor); });
}
