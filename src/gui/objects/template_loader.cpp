/*
 * Lists the template files on the polling thread, loads them on a worker into a heap-allocated
 * job, and moves the finished sets into AppState once a poll finds the done flag set. One static
 * pointer holds the current job: a poll creates it when needed and frees it after installing the
 * result. The worker writes to its job and not to AppState. A failed load ends as an empty result
 * that is installed by the same path.
 */
#include "gui/objects/template_loader.h"

#include <algorithm>
#include <system_error>

#include "gui/objects/template_browser.h"
#include "platform/files.h"
#include "workspace/state/app_records.h"
#include "workspace/state/editor_states.h"
#include "workspace/state/status_line.h"
#include "workspace/state/template_palette.h"

using quorvane::TemplateSet;

namespace {

// Touched only by the user-interface thread.
TemplateLoadJob*& current_job() {
  static TemplateLoadJob* job = nullptr;
  return job;
}

TemplateThreadStarter& thread_starter() {
  static TemplateThreadStarter starter;
  return starter;
}

// Joins and frees a job; a join that fails leaves the thread detached, so that
// destroying it does not end the program.
void retire_job(TemplateLoadJob* job) {
  if (!job) return;
  if (job->thread.joinable()) {
    try {
      job->thread.join();
    } catch (const std::system_error&) {
      if (job->thread.joinable()) job->thread.detach();
    }
  }
  delete job;
}

// Paths listed for a category that produced no set with entries.
void note_unread(const std::vector<std::string>& paths, const std::vector<TemplateSet>& sets,
                 std::vector<std::string>& unread) {
  for (const std::string& p : paths) {
    const bool read = std::any_of(sets.begin(), sets.end(), [&](const TemplateSet& s) {
      return s.path == p && !s.entries.empty();
    });
    if (!read) unread.push_back(p);
  }
}

}  // namespace

std::string find_template_folder(const std::string& name) {
  const std::string rel = "data/" + name;
  const std::string candidates[] = {quorvane::exe_folder() + "/" + rel, rel, "../" + rel,
                                    "../../" + rel, "../../../" + rel};
  // A folder that exists but lists no .qvd file is passed over, so an empty data folder beside the
  // program does not hide a filled one further up.
  for (const std::string& c : candidates)
    if (!quorvane::list_files_with_suffix(c, ".qvd").empty()) return c;
  return {};
}

std::string user_template_folder(bool create) {
  const std::string folder = quorvane::exe_folder() + "/templates";
  if (create) quorvane::ensure_folder(folder);
  return folder;
}

TemplateFileLists list_template_files() {
  TemplateFileLists lists;
  if (const std::string f = find_template_folder("templates"); !f.empty())
    lists.builtin = quorvane::list_files_with_suffix(f, ".qvd");
  lists.user = quorvane::list_files_with_suffix(user_template_folder(false), ".qvd");
  if (const std::string f = find_template_folder("template-drafts"); !f.empty())
    lists.drafts = quorvane::list_files_with_suffix(f, ".qvd");
  return lists;
}

void TemplateLoadJob::run(const TemplateFileLists& lists) {
  try {
    std::vector<TemplateSet> local;
    quorvane::load_template_documents(local, lists.builtin, 0);
    quorvane::load_template_documents(local, lists.user, 1);
    quorvane::build_skeleton_template_sets(local);
    quorvane::load_template_documents(local, lists.drafts, 3);
    for (const auto* paths : {&lists.builtin, &lists.user, &lists.drafts})
      note_unread(*paths, local, unread);
    result = std::move(local);
    loaded = 1;
  } catch (...) {
    // loaded is 1 here as well: it records that the attempt is over, which keeps
    // poll_template_loader from starting another one.
    result.clear();
    loaded = 1;
  }
  // This atomic write comes last because it publishes the plain fields: a poll that reads 1 also
  // sees result, unread and loaded complete.
  done.exchange(1);
}

void set_template_thread_starter(TemplateThreadStarter starter) {
  thread_starter() = std::move(starter);
}

void reset_template_loader() {
  retire_job(current_job());
  current_job() = nullptr;
}

void start_template_loader() {
  TemplateLoadJob* old = current_job();
  current_job() = new TemplateLoadJob;
  retire_job(old);
  TemplateLoadJob* job = current_job();
  // The worker owns its copy of the lists and the pointer to its job.
  auto body = [job, lists = list_template_files()] { job->run(lists); };
  try {
    // body reaches the job by pointer, so the job must outlive the thread. A starter may also run
    // body at once and return an empty std::thread, which the joinable checks accept.
    job->thread = thread_starter() ? thread_starter()(body) : std::thread(body);
  } catch (const std::system_error&) {
    job->result.clear();
    job->loaded = 1;
    job->start_error = "the loader thread did not start";
    // With done set here, the next poll reports start_error by the normal route instead of waiting
    // for a worker that does not exist.
    job->done.store(1);
  }
}

void install_template_sets(AppState& app, std::vector<TemplateSet>&& sets, uint8_t loaded) {
  template_sets_of(app) = std::move(sets);
  forget_template_thumbs(app);
  templates_loaded_of(app) = loaded != 0;
  // An index past the end of the new list goes back to 0, also when that list is empty: with 3
  // sets, index 3 becomes 0 and index 2 stays.
  if (template_set_index_of(app) >= int32_t(template_sets_of(app).size())) template_set_index_of(app) = 0;
  template_entry_index_of(app) = -1;
  if (current_tool_of(app) == TOOL_TEMPLATE) current_tool_of(app) = TOOL_SELECT;
}

void poll_template_loader(AppState& app) {
  if (templates_loaded_of(app)) return;
  if (!current_job()) start_template_loader();
  TemplateLoadJob* job = current_job();
  if (!job->done.load()) return;
  if (job->thread.joinable()) {
    try {
      job->thread.join();
    } catch (const std::system_error&) {
      if (job->thread.joinable()) job->thread.detach();
      job->result.clear();
      job->start_error = "the loader thread could not be joined";
    }
  }
  install_template_sets(app, std::move(job->result), job->loaded);
  // A start or join error takes precedence over unread files. With three unread files the text
  // names the first and adds "and 2 more file(s)".
  if (!job->start_error.empty())
    set_status(app, "templates could not be loaded: " + job->start_error, 4.0);
  else if (!job->unread.empty())
    set_status(app,
               "no templates read from " + job->unread.front() +
                   (job->unread.size() > 1
                        ? " and " + std::to_string(job->unread.size() - 1) + " more file(s)"
                        : std::string()),
               4.0);
  current_job() = nullptr;
  delete job;
}
