/*
 * Moves file writes off the frame: a save is queued as a job, a detached worker writes it, and the
 * frame later collects the outcome. A job goes from `waiting` through the worker to `finished`;
 * those moves are made under the queue's mutex, while the write itself runs unlocked. The worker
 * ends when nothing waits, and the next save starts a new one. Reports touch AppState, so they run
 * on the thread that calls pump_background_saves or finish_background_saves, not on the worker.
 */
#include "workspace/sheets/background_save.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/status_line.h"

namespace {

struct Job {
  BackgroundSave save;
  bool ok = false;
  int error = 0;
};

}  // namespace

// The writes of one program state. The worker owns a reference too, so a queue
// whose program state is gone finishes its writes harmlessly.
struct SaveQueue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::shared_ptr<Job>> waiting;
  std::vector<std::shared_ptr<Job>> finished;  // in the order they were written
  bool writing = false;                         // the worker holds a job
  bool worker = false;                          // a worker thread runs
};

namespace {

void run_worker(const std::shared_ptr<SaveQueue>& queue) {
  std::unique_lock<std::mutex> lock(queue->mutex);
  while (!queue->waiting.empty()) {
    std::shared_ptr<Job> job = std::move(queue->waiting.front());
    queue->waiting.pop_front();
    queue->writing = true;
    lock.unlock();
    // An exception leaving a thread's function would end the program, so a write that throws
    // becomes a failed job with an errno value.
    try {
      job->ok = job->save.write && job->save.write();
      job->error = job->ok ? 0 : quorvane::platform::last_write_error();
    } catch (const std::bad_alloc&) {
      job->ok = false;
      job->error = ENOMEM;
    } catch (...) {
      job->ok = false;
      job->error = EIO;
    }
    lock.lock();
    // Cleared in the same locked stretch that fills `finished`, so nobody finds the job in neither
    // place and takes the saves for done.
    queue->writing = false;
    queue->finished.push_back(std::move(job));
    queue->changed.notify_all();
  }
  // The lock has been held since `waiting` was found empty, so no save can slip in unseen: the
  // next one finds no worker and starts one.
  queue->worker = false;
  queue->changed.notify_all();
}

SaveQueue& queue_of(AppState& app) {
  if (!save_queue_of(app)) save_queue_of(app) = std::make_shared<SaveQueue>();
  return *save_queue_of(app);
}

void run_reports(AppState& app, std::vector<std::shared_ptr<Job>>& done) {
  for (const std::shared_ptr<Job>& job : done)
    if (job->save.done) job->save.done(app, job->ok, job->error);
}

}  // namespace

void queue_background_save(AppState& app, BackgroundSave save) {
  SaveQueue& queue = queue_of(app);
  std::lock_guard<std::mutex> lock(queue.mutex);
  // A dropped job's report never runs. With A being written and B waiting for the same target,
  // queuing C removes B; A still completes and C is written after it.
  std::erase_if(queue.waiting, [&](const std::shared_ptr<Job>& j) { return j->save.target == save.target; });
  auto job = std::make_shared<Job>();
  job->save = std::move(save);
  queue.waiting.push_back(std::move(job));
  if (!queue.worker) {
    queue.worker = true;
    std::thread([q = save_queue_of(app)] { run_worker(q); }).detach();
  }
}

void save_file_in_background(AppState& app, const std::string& path, std::string bytes,
                             FileSaveReport report) {
  const int32_t edits = document_state_of(app).edit_count;
  BackgroundSave save;
  save.target = path;
  // The version written, as the worker finds it right after the write: what a
  // later save of the document compares the file on disk against.
  auto written = std::make_shared<quorvane::FileStamp>();
  // `written` is filled before the job enters `finished` and read after the frame takes it from
  // there, so the queue's mutex orders the two threads.
  save.write = [path, bytes = std::move(bytes), written] {
    if (!quorvane::platform::write_file_atomic(path, bytes)) return false;
    *written = quorvane::file_stamp(path);
    return true;
  };
  save.done = [path, report, edits, written](AppState& a, bool ok, int error) {
    if (!ok) {
      std::string text = "ERROR: could not write " + path;
      if (const std::string cause = quorvane::platform::write_error_text(error); !cause.empty())
        text += ": " + cause;
      set_status(a, text, 5);
      return;
    }
    // With bytes made at edit 7 and the user now at edit 9, saved_count becomes 7 and the document
    // stays dirty. The comparison keeps a report from lowering the count.
    if (report.document) {
      // The content written is the one of `edits`: later edits keep it dirty.
      if (document_state_of(a).saved_count < edits) document_state_of(a).saved_count = edits;
      if (report.takes_path) {
        document_state_of(a).document_path = path;
        document_state_of(a).document_file = *written;
      }
    }
    std::string text = "saved " + report.label + ": " + path;
    if (!report.note.empty()) text += "  (" + report.note + ")";
    set_status(a, text, report.note.empty() ? 4 : 6);
  };
  set_status(app, "saving " + report.label + ": " + path + " ...", 30);
  queue_background_save(app, std::move(save));
}

bool pump_background_saves(AppState& app) {
  SaveQueue* queue = save_queue_of(app).get();
  if (!queue) return false;
  std::vector<std::shared_ptr<Job>> done;
  bool pending;
  {
    // Finished jobs are taken out under the lock and reported after its release, so a report may
    // queue another save without locking the mutex twice.
    std::lock_guard<std::mutex> lock(queue->mutex);
    done.swap(queue->finished);
    pending = queue->writing || !queue->waiting.empty();
  }
  run_reports(app, done);
  return pending;
}

bool background_saves_pending(const AppState& app) {
  SaveQueue* queue = save_queue_of(app).get();
  if (!queue) return false;
  std::lock_guard<std::mutex> lock(queue->mutex);
  // Unlike the result of pump_background_saves, this also counts writes whose reports have not run
  // yet.
  return queue->writing || !queue->waiting.empty() || !queue->finished.empty();
}

void finish_background_saves(AppState& app) {
  if (!save_queue_of(app)) return;
  {
    // An idle queue passes the predicate without sleeping. The block ends before the reports
    // because pump_background_saves locks the same mutex.
    std::unique_lock<std::mutex> lock(save_queue_of(app)->mutex);
    save_queue_of(app)->changed.wait(
        lock, [&] { return !save_queue_of(app)->writing && save_queue_of(app)->waiting.empty(); });
  }
  pump_background_saves(app);
}
