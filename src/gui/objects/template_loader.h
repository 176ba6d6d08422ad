// Loading the template sets once per run on a worker thread: the template files
// of the data folder, of the user's folder beside the program and of the drafts
// folder, and the built-in skeleton sets. The frame polls the worker and takes the
// finished sets over; it never waits for it.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "workspace/state/template_palette.h"

struct AppState;

// Full paths of the ".qvd" files of the three template folders.
struct TemplateFileLists {
  std::vector<std::string> builtin;
  std::vector<std::string> user;
  std::vector<std::string> drafts;
};

// The one loader of the process. Only the user-interface thread reaches it; the
// worker writes the result and then, last of all, the done flag.
struct TemplateLoadJob {
  std::thread thread;
  std::atomic<int> done{0};
  std::vector<quorvane::TemplateSet> result;
  uint8_t loaded = 0;
  // Files listed that gave no template (unreadable, damaged or empty).
  std::vector<std::string> unread;
  std::string start_error;  // not empty: the thread could not be started

  void run(const TemplateFileLists& lists);
};

// "data/" + name under the program's folder, then against the working folder and
// one, two and three folders up: the first that lists a ".qvd" file; "" otherwise.
std::string find_template_folder(const std::string& name);
// The program's folder + "/templates", created when asked.
std::string user_template_folder(bool create);
TemplateFileLists list_template_files();

// Starts the loader the first time, and installs its result once it is done.
void poll_template_loader(AppState& app);
// Makes a new current job (an older one is joined and freed first), lists the
// files and starts the worker. A thread that cannot start leaves the job done with
// an empty, loaded result and start_error set.
void start_template_loader();
// Replaces the template sets of AppState by the result; the Template tool gives
// way to Select.
void install_template_sets(AppState& app, std::vector<quorvane::TemplateSet>&& sets, uint8_t loaded);

// Test seams: how the worker thread is started (the default runs a std::thread),
// and dropping the current job after joining it.
using TemplateThreadStarter = std::function<std::thread(std::function<void()>)>;
void set_template_thread_starter(TemplateThreadStarter starter);
void reset_template_loader();
