// File-system calls the document code needs beyond the standard library:
// durable writes, replacing renames and advisory locks.
#pragma once

#include <string>
#include <string_view>

namespace quorvane::platform {

int process_id();

// Creates or truncates the file, writes the bytes and flushes them to the disk.
// False on any failure; a partly written file may remain for the caller to remove.
bool write_file_synced(const std::string& path, std::string_view bytes);
// Renames from onto to, replacing it, then flushes the folder entry. A rename
// across file systems fails (the callers keep both names in one folder).
bool replace_file(const std::string& from, const std::string& to);
// Removes a file; true when it is gone (also when it never existed).
bool remove_file(const std::string& path);

// An exclusive advisory lock held through an open lock file. The file is created
// when missing and removed when the lock is released; a process that dies loses
// its lock (the file may stay behind, unlocked).
class LockFile {
 public:
  LockFile() = default;
  explicit LockFile(const std::string& path);  // check held() afterwards
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  bool held() const { return fd_ >= 0; }
  void release();

 private:
  int fd_ = -1;
  std::string path_;
};

enum class LockState { Absent, Free, Held };
// Whether another open lock holds the lock file at path.
LockState probe_lock_file(const std::string& path);

}  // namespace quorvane::platform
