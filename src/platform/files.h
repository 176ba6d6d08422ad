// Paths, folders and the command line: the small file-system layer the shell uses,
// and the durable writes, replacing renames and advisory locks of saving and
// recovery. All paths are UTF-8; nothing here throws except allocation failures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The running program's folder without a trailing separator ("" when unknown).
std::string exe_folder();
// For tests, which run the shell against a scratch folder: makes exe_folder()
// answer `folder`; an empty text restores the real answer.
void set_exe_folder_override(const std::string& folder);

// True when the path names an existing file or folder.
bool file_exists(const std::string& path);
// Creates every missing level of an absolute folder path; true when it exists.
bool ensure_folder_path(const std::string& path);
// Creates one folder level; true when it was created or already existed.
bool ensure_folder(const std::string& path);
// The regular files of a folder whose names end in `suffix` (compared without
// regard to ASCII case), as folder + "/" + name, in the order the folder lists them.
std::vector<std::string> list_files_with_suffix(const std::string& folder,
                                                const std::string& suffix);

// What a path names, found before a reader reads it: a regular file with its
// size, or why it is no file to read.
struct InputFile {
  enum Kind { regular, missing, folder, special, unreadable, too_large };
  Kind kind = missing;
  unsigned long long size = 0;  // of a regular file
  int error = 0;                // errno where the system gave one
};
// Looks at the path without opening it (a named pipe is never waited on).
InputFile inspect_input_file(const std::string& path);
// Reads a regular file of at most `max_bytes` whole. It is opened without waiting
// (a pipe or device put at the name is not waited on) and checked on the open file
// before a byte is read: anything but a regular file, or a larger one (too_large,
// with its size), reads nothing and leaves `out` empty.
InputFile read_input_file(const std::string& path, unsigned long long max_bytes, std::string& out);
InputFile read_input_file(const std::string& path, unsigned long long max_bytes,
                          std::vector<unsigned char>& out);
// One version of a file, as far as the system tells versions apart: which file
// it is (device and inode), when it was last modified (nanoseconds) and its size;
// `exists` false when nothing is at the path. Links are followed.
struct FileStamp {
  bool exists = false;
  unsigned long long device = 0, inode = 0, size = 0;
  long long modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
  bool same_file(const FileStamp& o) const { return exists && o.exists && device == o.device && inode == o.inode; }
};
FileStamp file_stamp(const std::string& path);

// The whole file (read_input_file of at most 2 GiB); false when it is no regular
// file or cannot be read.
bool read_file_bytes(const std::string& path, std::vector<unsigned char>& out);

// The program's own configuration folder: $XDG_CONFIG_HOME/quorvane, else
// ~/.config/quorvane ("" when neither can be formed). Not created here.
std::string user_config_folder();
// The user's home folder: HOME, else the account's; "" when neither is known.
std::string home_folder();
// Where the program keeps what the user's work writes outside documents (the
// settings file, the style presets, the window layout): user_config_folder(), so
// that an installed program serves every user; the program's folder when that
// was set with set_exe_folder_override (tests and scripted runs keep it all in a
// scratch folder) or no configuration folder can be formed. Not created here.
std::string user_data_folder();

// The process arguments without the program path, as main() received them.
void set_command_line(std::vector<std::string> args);
std::vector<std::string> command_line_utf8();

}  // namespace quorvane

namespace quorvane::platform {

int process_id();

// The running program file's full path ("" when it cannot be read).
std::string program_file_path();

// True when the path names an existing folder (links followed).
bool is_folder(const std::string& path);
// True when the path names an existing regular file (links followed).
bool is_regular_file(const std::string& path);

// The per-user folder for program state, in place of LOCALAPPDATA: $LOCALAPPDATA,
// else $XDG_STATE_HOME, else $HOME/.local/state; each only when set and not empty.
// "" when none of them is. Not created here.
std::string user_state_folder();

// The system folders that Debian's font packages install the faces of the font
// alias table into, each ending in '/', searched after the program's own.
const std::vector<std::string>& system_font_folders();

// Why the last write_file_atomic of the calling thread failed, as errno said it
// (0 after a success), so that a message composed above it can name the cause.
int last_write_error();
// Forgets it, so that a failure that wrote nothing is not given an older cause.
void clear_last_write_error();
// The cause in a few words for a status line: "read-only file system", "no space
// left on the device", "no such folder", "name too long", "permission denied", ...
// ("" for 0).
std::string write_error_text(int error);
// ": " + write_error_text(last_write_error()), or "" when there is no cause.
std::string last_write_error_suffix();
// Removes a file; true when it is gone (also when it never existed).
bool remove_file(const std::string& path);

// The system calls of the durable write below, replaceable so that a test can see
// the order they run in (write, sync, close, rename, sync the folder), make one of
// them fail, or look at the temporary while it is written (only tests replace
// them). Each returns what its POSIX namesake returns.
struct DurableWriteCalls {
  // Creates a new file exclusively (an existing name fails with EEXIST) and never
  // through a symbolic link, with `mode` less the umask.
  int (*open_for_write)(const char* path, unsigned mode);
  long (*write)(int fd, const char* data, size_t n);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*open_folder)(const char* path);  // read-only, for its fsync
};
// For tests: the system's calls, and installing others (kept by pointer; null
// restores the system's).
const DurableWriteCalls& system_durable_write_calls();
void set_durable_write_calls(const DurableWriteCalls* calls);

// Writes the whole file so that `path` holds either its old bytes or all the new
// ones: the bytes go to a new temporary "PATH.saving-PID-RANDOM" in the same folder
// (the name shortened where that suffix would make it too long; RANDOM keeps others
// from guessing it), are synced and renamed over `path`. The temporary is created
// exclusively and never through a link, so nothing planted at its name is written
// to, and it is never readable by more users than the file it replaces: it is
// made 0600 when it replaces a file, whose mode and (where permitted) owner it takes
// just before the rename, and with the new file's own mode (0666 less the umask)
// otherwise. A symbolic link at `path` is written through to its target; a loop of
// links is refused (ELOOP). The temporary files that dead processes left in that
// folder are removed first. False on any failure (last_write_error says why), with
// `path` untouched and no temporary file of ours left behind. Two writes of one
// file in one process run one after the other.
//
// A name the program chose itself (a printed PDF beside the document, a recovery
// copy) passes LinkAtPath::replace: a link found there is replaced by the new file
// and never written through, since whoever may write in that folder could have
// planted it.
enum class LinkAtPath { follow, replace };
bool write_file_atomic(const std::string& path, std::string_view bytes,
                       LinkAtPath links = LinkAtPath::follow);
// Removes the "NAME.saving-PID" and "NAME.saving-PID-RANDOM" files of the folder
// (any NAME) whose process no longer runs: what a save killed between writing and
// renaming leaves behind. Only regular files of this user are removed.
void remove_stale_saving_files(const std::string& folder);

// An exclusive advisory lock held through an open lock file. The file is created
// when missing and removed when the lock is released; a process that dies loses
// its lock (the file may stay behind, unlocked). A link, a folder, a pipe or a
// device at the path is never opened through: the lock is then not held.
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
// Whether another open lock holds the lock file at path (a link there is not
// followed: Absent).
LockState probe_lock_file(const std::string& path);

}  // namespace quorvane::platform
