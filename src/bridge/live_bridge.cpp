#include "bridge/live_bridge.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/dialogs.h"
#include "app/pipe_server.h"
#include "bridge/live_dispatch.h"
#include "bridge/live_structures.h"
#include "core/oc_json.h"
#include "core/steady_clock.h"
#include "platform/process_state.h"
#include "platform/ui/event_wake.h"
#include "workspace/state/app_records.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_settings.h"
#include "workspace/state/selection.h"
#include "workspace/state/status_line.h"

namespace {

// What a request only reads: a "status" or a "list" of the active sheet is served
// out of turn while the editor is busy; the plain ones (a list without "ids" or
// "atoms") are also answered from the read record when no frame comes to them.
enum class Reads { no, filtered_list, status, list };

// A request from the time its client sends it to its one reply. The queue's
// mutex guards every field but `request` and `reads`.
struct Job {
  std::string request;
  Reads reads = Reads::no;
  quorvane::PipeReply reply;  // to the client: called once, when `answered` is set
  LiveClock::time_point came;
  LiveClock::time_point deadline;
  std::chrono::milliseconds wait{0};
  uint64_t frames_before = 0;  // the frames that had looked at the queue when it came
  bool answered = false;  // the client has its reply (the real one, the record's, or the take-out)
  bool changing = false;  // a frame is carrying it out now
};

// The replies a plain status and list would get, as a frame made them, while no
// request has changed anything since: what answers them when no frame comes to
// them (a long request is carried out, or the window is held otherwise).
struct ReadRecord {
  bool valid = false;
  std::string status, list;  // list "" when a name it needs was never made, or not made yet
  std::vector<int64_t> stamp;  // what the frame compares to see whether the editor changed
  bool list_behind = false;    // the list is not made for this stamp yet
  double list_seconds = 0;     // what making the list took last
  double list_made_at = 0;     // the steady clock's seconds then
};

struct LiveJobQueue {
  std::mutex mutex;
  std::condition_variable watch;  // the take-out watch waits on it for the next deadline
  std::deque<std::shared_ptr<Job>> jobs;
  // The request a frame has begun and not answered yet (carried out now, or its
  // structure being laid out), and whether its layout is under way.
  std::shared_ptr<Job> current;
  bool current_lays_out = false;
  // One answered out of turn: any while a dialog waits for the user, a reading
  // one while the editor is busy.
  std::shared_ptr<Job> aside;
  bool serving = false;  // a frame or a dialog is in the dispatcher: no request is served inside another
  uint64_t frames = 0;   // frames that have looked at the queue
  const char* holding = nullptr;  // why the last frame that looked served nothing in turn
  uint64_t requests = 0;          // requests that have come
  ReadRecord record;
  std::function<LiveClock::time_point()> clock;
  // The take-out watch of the running bridge: a watch whose number is no longer
  // this one ends (a bridge started again, or a fresh process state).
  uint64_t watch_number = 0;
};

LiveJobQueue& live_job_queue() {
  static LiveJobQueue* q = new LiveJobQueue;  // lives until the process ends
  return *q;
}

// A fresh process has no request, no record and its own clock. Queued requests
// are let go unanswered: their clients belong to the run that is over.
const quorvane::ProcessStateReset kFreshQueue([] {
  LiveJobQueue& q = live_job_queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.jobs.clear();
  q.current.reset();
  q.current_lays_out = false;
  q.aside.reset();
  q.serving = false;
  q.frames = 0;
  q.holding = nullptr;
  q.requests = 0;
  q.record = ReadRecord{};
  q.clock = nullptr;
  ++q.watch_number;
  q.watch.notify_all();
});

LiveClock::time_point clock_now(const LiveJobQueue& q) { return q.clock ? q.clock() : LiveClock::now(); }

// A waiting status or list is answered from the record this long after it came.
constexpr std::chrono::milliseconds kRecordAnswersAfter{500};

Reads reads_of(const std::string& request) {
  if (request.size() > 4096) return Reads::no;
  try {
    const quorvane::oc_json::Value v = quorvane::oc_json::parse(request, 256);
    const quorvane::oc_json::Value* cmd = v.kind == quorvane::oc_json::kObject ? v.find("cmd") : nullptr;
    // Another sheet is a switch, which changes the editor.
    if (!cmd || cmd->kind != quorvane::oc_json::kString || v.find("sheet")) return Reads::no;
    if (cmd->text == "status") return Reads::status;
    if (cmd->text != "list") return Reads::no;
    const quorvane::oc_json::Value* atoms = v.find("atoms");
    const bool plain = !v.find("ids") && (!atoms || atoms->kind != quorvane::oc_json::kBool || !atoms->flag);
    return plain ? Reads::list : Reads::filtered_list;
  } catch (...) {
    return Reads::no;  // the dispatcher says what is wrong with it
  }
}

std::string busy_reply(const std::string& why) {
  return "{\"ok\":false,\"error\":\"the editor is busy (" + why +
         ") \xE2\x80\x94 try again in a moment\",\"dropped\":true}";
}

std::string taken_out_reply(std::chrono::milliseconds wait) {
  return "{\"ok\":false,\"error\":\"the editor did not finish this request within " +
         std::to_string((wait.count() + 999) / 1000) +
         " s: it was taken out and will not be carried out (nothing changed)\",\"dropped\":true}";
}

// Why a request still queued at its deadline was not served. Under the queue's mutex.
std::string held_by(const LiveJobQueue& q, const Job& job) {
  if (q.serving || (q.current && !q.current_lays_out)) return "carrying out an earlier request";
  if (q.current) return "laying out the structure of an earlier request";
  if (q.frames == job.frames_before) return "a long task, which drew no frame while the request waited";
  if (q.holding) return q.holding;
  return "carrying out the requests that came before it";
}

// Under the queue's mutex.
void answer(Job& job, std::string text) {
  job.answered = true;
  job.reply(std::move(text));
}

// Under the queue's mutex: what the record answers the job with, or null.
const std::string* record_reply(const LiveJobQueue& q, const Job& job) {
  if (!q.record.valid) return nullptr;
  const std::string* r = job.reads == Reads::status ? &q.record.status
                         : job.reads == Reads::list ? &q.record.list
                                                    : nullptr;
  return r && !r->empty() ? r : nullptr;
}

// Serves `job` (taken from the queue, now the current or the aside one) through
// the dispatcher. The reply is stored unless the request was taken out meanwhile
// or has overrun its deadline, in which case the dispatcher takes its change back.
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
      if (queue.aside == job) queue.aside.reset();
      job->changing = false;
      // What it may have changed is not in the record: a status after its reply
      // must see it.
      if (job->reads == Reads::no) queue.record.valid = false;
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

// The reply the dispatcher gives `request` at once (a status or a list).
std::string reply_now(AppState& app, const char* request) {
  std::string out;
  quorvane::live::serve_live_request(app, request, [&out](const std::string& text, const std::string&) {
    out = text;
    return true;
  });
  return out;
}

// What a status or list says changes only with these: the counters of edits,
// saves and sheet changes, the sheets, the document's file, the access switch,
// the working structure's size and the selection. Cheap enough for every frame.
std::vector<int64_t> editor_stamp(AppState& app) {
  const DocumentState& d = document_state_of(app);
  std::vector<int64_t> stamp = {d.edit_count,
                                d.saved_count,
                                int64_t(d.sheet_change_counter),
                                int64_t(sheet_object_generation_of(app)),
                                d.document.active_sheet,
                                int64_t(d.document.sheets.size()),
                                settings_of(app).allow_assistants,
                                d.editor.graph.live_atom_count,
                                int64_t(std::hash<std::string>{}(d.document_path))};
  const Selection& s = selection_of(app);
  for (const IdSet* set : {&s.atoms, &s.bonds, &s.arrows, &s.objects}) {
    stamp.push_back(-1);
    stamp.insert(stamp.end(), set->order.begin(), set->order.end());
  }
  stamp.insert(stamp.end(), {s.current_atom, s.current_bond, s.current_arrow, s.current_object});
  return stamp;
}

// The list describes every structure and object of the sheet: one that took
// long to make is made again no sooner than this many times that after it was
// made, so that a run of edits on a large sheet does not spend its frames on it.
constexpr double kListCostShare = 20;
constexpr double kCheapList = 0.005;  // seconds: made again at every change

// Makes the record again when a request has changed the editor since it was
// made, or the editor's stamp has changed otherwise. Called only once assistants
// use the socket; never inside the dispatcher.
void refresh_read_record(AppState& app, LiveJobQueue& q) {
  std::vector<int64_t> stamp = editor_stamp(app);
  bool same = false, list_due = false;
  const double now = quorvane::steady_seconds();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.serving) return;
    const ReadRecord& r = q.record;
    same = r.valid && r.stamp == stamp;
    if (same && !r.list_behind) return;
    list_due = r.list_seconds < kCheapList || now >= r.list_made_at + kListCostShare * r.list_seconds;
    if (same && !list_due) return;
  }
  std::string status = same ? std::string() : reply_now(app, "{\"cmd\":\"status\"}");
  std::string list;
  const double list_start = quorvane::steady_seconds();
  if (list_due) {
    // A name never made is not made here, on the frame, for a record that may
    // never be read: such a list is not answered from the record.
    quorvane::live::KeptNamesOnly kept;
    list = reply_now(app, "{\"cmd\":\"list\"}");
    if (kept.missed()) list.clear();
  }
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    ReadRecord& r = q.record;
    r.valid = true;
    if (!same) r.status = std::move(status);
    r.list = std::move(list);
    r.list_behind = !list_due;
    if (list_due) {
      r.list_made_at = quorvane::steady_seconds();
      r.list_seconds = r.list_made_at - list_start;
    }
    r.stamp = std::move(stamp);
  }
  q.watch.notify_all();  // a status waiting for it is answered now
}

}  // namespace

void submit_live_request(std::string request, quorvane::PipeReply reply, LiveClock::time_point deadline,
                         std::chrono::milliseconds wait) {
  LiveJobQueue& q = live_job_queue();
  auto job = std::make_shared<Job>();
  job->reads = reads_of(request);
  job->request = std::move(request);
  job->reply = std::move(reply);
  job->deadline = deadline;
  job->wait = wait;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    job->came = clock_now(q);
    job->frames_before = q.frames;
    ++q.requests;
    q.jobs.push_back(job);
  }
  q.watch.notify_all();
  quorvane::wake_window_event_loop();  // an idle frame loop sleeps until an event comes
}

namespace {

// take_out_overdue_live_requests under the queue's mutex.
LiveClock::time_point take_out_overdue(LiveJobQueue& q, LiveClock::time_point now) {
  LiveClock::time_point next = LiveClock::time_point::max();
  // Still waiting: answered from the record when it can, else taken out of the
  // queue at the deadline, so that the edit its client was told did not happen
  // never happens later.
  for (auto it = q.jobs.begin(); it != q.jobs.end();) {
    Job& job = **it;
    if (job.deadline <= now) {
      answer(job, busy_reply(held_by(q, job)));
      it = q.jobs.erase(it);
      continue;
    }
    next = std::min(next, job.deadline);
    if (job.reads == Reads::status || job.reads == Reads::list) {
      const LiveClock::time_point from_record = job.came + kRecordAnswersAfter;
      if (from_record > now) {
        next = std::min(next, from_record);
      } else if (const std::string* r = record_reply(q, job)) {
        answer(job, *r);
        it = q.jobs.erase(it);
        continue;
      }
    }
    ++it;
  }
  // Begun: answered now; the frame lets its layout go, or takes the change back
  // when the dispatcher returns.
  bool woke = false;
  for (Job* job : {q.current.get(), q.aside.get()}) {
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
  // What holds the requests in turn, if anything.
  const char* holding = nullptr;
  if (editor_busy(app)) holding = gesture_in_progress(app) ? "a drag" : "a text being typed";
  else if (background_layout_running(app)) holding = "laying out a structure";
  bool asked = false;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    ++q.frames;
    if (q.current) holding = q.current_lays_out ? "laying out the structure of an earlier request"
                                                : "carrying out an earlier request";
    q.holding = holding;
    asked = q.requests > 0;
  }
  // Made before a request that may hold the frame for long, so that a status
  // meanwhile is answered from it; a frame of a program no assistant has asked
  // anything stamps nothing.
  if (asked) refresh_read_record(app, q);
  bool aside = false;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.jobs.empty()) return;
    auto it = q.jobs.begin();
    if (holding) {
      // A status or list touches nothing under the user's hands: it does not wait.
      it = std::find_if(q.jobs.begin(), q.jobs.end(), [](const auto& j) { return j->reads != Reads::no; });
      if (it == q.jobs.end()) return;
      aside = true;
    }
    job = *it;
    q.jobs.erase(it);
    if (aside) {
      q.aside = job;
    } else {
      q.current = job;
      q.current_lays_out = false;
    }
    q.serving = true;
  }
  bool answered = false;
  {
    Serving serving(q);
    answered = serve(app, job, quorvane::live::LiveServe::normal) != quorvane::live::LiveServed::later;
  }
  std::lock_guard<std::mutex> lock(q.mutex);
  if (aside) {
    if (q.aside == job) q.aside.reset();
  } else if (!answered) {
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
      q.holding = "a modal dialog";
      if (q.serving || q.jobs.empty()) return;
      job = q.jobs.front();
      q.jobs.pop_front();
      q.aside = job;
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
      if (q.aside == job) q.aside.reset();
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
  // frames are doing, and a status or list from the record when no frame comes to
  // it. It looks and waits under the queue's mutex, so that a request queued
  // meanwhile is not missed.
  LiveJobQueue& q = live_job_queue();
  uint64_t number;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    number = ++q.watch_number;
    q.watch.notify_all();
  }
  std::thread([number] {
    LiveJobQueue& queue = live_job_queue();
    std::unique_lock<std::mutex> lock(queue.mutex);
    while (queue.watch_number == number) {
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
