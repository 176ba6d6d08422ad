// Saves written off the frame. What a save writes is made on the frame (the
// document is a value: the bytes are its content at the command), and a worker
// thread writes and syncs them, so a large document or a slow disk never holds the
// window. The frame that finds a write done runs its report: the status line, and
// for the native document the clean state of the content that was written.
//
// Writes run one at a time, in the order they were asked for. A write asked for a
// target that another one still waits for replaces that one, which never touches
// the disk: the newest content wins and nothing asked for later is lost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct AppState;

struct BackgroundSave {
  std::string target;  // what the write replaces (the key of replacing a waiting write)
  // Runs on the worker: true when written (platform::last_write_error says why not).
  std::function<bool()> write;
  // Runs on the frame once the write is done, with its outcome and errno.
  std::function<void(AppState& app, bool ok, int error)> done;
};

// Queues the write and starts the worker when none runs.
void queue_background_save(AppState& app, BackgroundSave save);

// Writes `bytes` over `path` (platform::write_file_atomic) off the frame and then
// reports "saved " + label + ": " + path (4 s, followed by "  (" + note + ")" when
// there is one, 6 s), or "ERROR: could not write " + path + ": " + the cause (5 s).
// `document`: the bytes are the document at edit_count; once written, that content
// is the saved one (saved_count takes the edit_count of the bytes, so edits made
// while it was written keep the document dirty), and the path becomes the
// document's path when `takes_path` is set.
struct FileSaveReport {
  std::string label;
  std::string note{};
  bool document = false;
  bool takes_path = false;
};
void save_file_in_background(AppState& app, const std::string& path, std::string bytes,
                             FileSaveReport report);

// Called every frame: runs the reports of the writes that are done. True while a
// write waits or runs.
bool pump_background_saves(AppState& app);
bool background_saves_pending(const AppState& app);
// Waits until every queued write is done and runs their reports: before the
// program ends, before a save that must know its outcome at once, and before the
// document is replaced by another.
void finish_background_saves(AppState& app);
