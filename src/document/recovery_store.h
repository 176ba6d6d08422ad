// The recovery store: a folder shared by every running instance, where each keeps
// a copy of its unsaved document under its own entry id while a lock file shows
// that it is still running.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "platform/files.h"

namespace quorvane {

struct RecoveryEntry {
  std::string id;
  std::string name = "Untitled";
  int64_t time = 0;  // seconds since 1970
};

// LOCALAPPDATA, else XDG_STATE_HOME, else ~/.local/state, followed by
// "/Quorvane/recovery"; the program's folder + "/recovery" when none is known.
std::string recovery_folder();
// 1 to 40 hexadecimal digits.
bool is_recovery_entry_id(const std::string& id);

// A copy of a document as an entry holds it: made where the document lives (the
// user-interface thread) and written by write_recovery_copy on any thread.
struct RecoveryCopy {
  std::string qvd_path, qvd_text;
  std::string meta_path, meta_text;
};
// The document file atomically, then the ".meta" beside it; true when both are written.
bool write_recovery_copy(const RecoveryCopy& copy);

class RecoveryStore {
 public:
  // Creates the folder (errors ignored), makes the entry id from the start time and
  // the process id, takes the entry's lock and removes the empty lock files of
  // sessions that were killed (nobody holds them and they are a minute old).
  explicit RecoveryStore(const std::string& folder);
  ~RecoveryStore() = default;
  RecoveryStore(const RecoveryStore&) = delete;
  RecoveryStore& operator=(const RecoveryStore&) = delete;

  const std::string& folder() const { return folder_; }
  const std::string& id() const { return id_; }
  bool holds_lock() const { return lock_.held(); }

  std::string entry_path(const std::string& id, const std::string& extension) const;
  // Writes the document and its ".meta" (display name and time) under the own id.
  bool save_entry(const Document& doc, const std::string& name);
  // What save_entry writes, for a write off the user-interface thread.
  RecoveryCopy copy_of(const Document& doc, const std::string& name) const;
  bool load_entry(const std::string& id, Document& out) const;
  bool remove_entry(const std::string& id);
  bool remove_own_entry();
  // The own entry, or one whose lock another running instance holds.
  bool entry_is_locked(const std::string& id) const;
  // Entries of ended instances, newest first.
  std::vector<RecoveryEntry> list_entries() const;

 private:
  void sweep_ended_locks() const;

  std::string folder_;
  std::string id_;
  platform::LockFile lock_;
};

}  // namespace quorvane
