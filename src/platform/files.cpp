#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>

#include "platform/environment.h"

namespace quorvane {

namespace {

std::mutex& override_mutex() {
  static std::mutex m;
  return m;
}
std::string& exe_override() {
  static std::string s;
  return s;
}
std::vector<std::string>& stored_args() {
  static std::vector<std::string> args;
  return args;
}

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

std::string exe_folder() {
  {
    std::lock_guard<std::mutex> lock(override_mutex());
    if (!exe_override().empty()) return exe_override();
  }
  const std::string path = platform::program_file_path();
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void set_exe_folder_override(const std::string& folder) {
  std::lock_guard<std::mutex> lock(override_mutex());
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  exe_override() = f;
}

bool file_exists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool ensure_folder_path(const std::string& path) {
  if (path.empty()) return false;
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    ensure_folder(path.substr(0, slash));
  return ensure_folder(path);
}

bool ensure_folder(const std::string& path) {
  if (path.empty()) return false;
  if (mkdir(path.c_str(), 0777) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> list_files_with_suffix(const std::string& folder,
                                                const std::string& suffix) {
  std::vector<std::string> out;
  std::string d = folder;
  if (!d.empty() && d.back() != '/' && d.back() != '\\') d += '/';
  DIR* dir = opendir(d.empty() ? "." : d.c_str());
  if (!dir) return out;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name.size() < suffix.size()) continue;
    bool match = true;
    for (size_t i = 0; i < suffix.size() && match; ++i)
      match = lower_ascii(name[name.size() - suffix.size() + i]) == lower_ascii(suffix[i]);
    if (!match) continue;
    struct stat st;
    std::string full = d + name;
    if (stat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    out.push_back(full);
  }
  closedir(dir);
  return out;
}

namespace {

InputFile kind_of(const struct stat& st) {
  InputFile f;
  if (S_ISDIR(st.st_mode)) f.kind = InputFile::folder;
  else if (!S_ISREG(st.st_mode)) f.kind = InputFile::special;
  else f.kind = InputFile::regular, f.size = (unsigned long long)st.st_size;
  return f;
}

InputFile failure(InputFile::Kind kind, int error) {
  InputFile f;
  f.kind = error == ENOENT || error == ENOTDIR ? InputFile::missing : kind;
  f.error = error;
  return f;
}

// Opens, checks and reads into the buffer that `grow` makes of the file's size.
template <class Buffer>
InputFile read_regular(const std::string& path, unsigned long long max_bytes, Buffer& out) {
  out.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return failure(InputFile::unreadable, errno);
  struct stat st;
  InputFile f = ::fstat(fd, &st) == 0 ? kind_of(st) : failure(InputFile::unreadable, errno);
  if (f.kind == InputFile::regular && f.size > max_bytes) f.kind = InputFile::too_large;
  if (f.kind != InputFile::regular) {
    ::close(fd);
    return f;
  }
  out.resize(size_t(f.size));
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) f = failure(InputFile::unreadable, errno);
      break;  // shorter than it was: what is there
    }
    done += size_t(n);
  }
  ::close(fd);
  if (f.kind != InputFile::regular) out.clear();
  else out.resize(done);
  return f;
}

}  // namespace

InputFile inspect_input_file(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return failure(InputFile::unreadable, errno);
  return kind_of(st);
}

InputFile read_input_file(const std::string& path, unsigned long long max_bytes, std::string& out) {
  return read_regular(path, max_bytes, out);
}

InputFile read_input_file(const std::string& path, unsigned long long max_bytes,
                          std::vector<unsigned char>& out) {
  return read_regular(path, max_bytes, out);
}

FileStamp file_stamp(const std::string& path) {
  struct stat st;
  FileStamp f;
  if (::stat(path.c_str(), &st) != 0) return f;
  f.exists = true;
  f.device = (unsigned long long)st.st_dev;
  f.inode = (unsigned long long)st.st_ino;
  f.size = (unsigned long long)st.st_size;
  f.modified_ns = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  return f;
}

bool read_file_bytes(const std::string& path, std::vector<unsigned char>& out) {
  return read_input_file(path, 2ull << 30, out).kind == InputFile::regular;
}

std::string home_folder() {
  if (const char* home = platform::environment_value("HOME"); home && *home) return home;
  if (passwd* pw = getpwuid(geteuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

std::string user_config_folder() {
  if (const char* x = platform::environment_value("XDG_CONFIG_HOME"); x && *x == '/')
    return std::string(x) + "/quorvane";
  const std::string h = home_folder();
  if (h.empty()) return {};
  return h + "/.config/quorvane";
}

std::string user_data_folder() {
  {
    std::lock_guard<std::mutex> lock(override_mutex());
    if (!exe_override().empty()) return exe_override();
  }
  const std::string config = user_config_folder();
  return config.empty() ? exe_folder() : config;
}

void set_command_line(std::vector<std::string> args) { stored_args() = std::move(args); }

std::vector<std::string> command_line_utf8() { return stored_args(); }

}  // namespace quorvane

namespace quorvane::platform {

namespace {

const DurableWriteCalls kSystemCalls = {
    [](const char* path, unsigned mode) {
      return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
    },
    [](int fd, const char* data, size_t n) { return long(::write(fd, data, n)); },
    [](int fd) { return ::fsync(fd); },
    [](int fd) { return ::close(fd); },
    [](const char* from, const char* to) { return ::rename(from, to); },
    [](const char* path) { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); },
};

std::atomic<const DurableWriteCalls*> installed_calls{&kSystemCalls};

const DurableWriteCalls& calls() { return *installed_calls.load(); }

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool sync_folder(const std::string& folder) {
  const DurableWriteCalls& sys = calls();
  const int fd = sys.open_folder(folder.c_str());
  if (fd < 0) return false;
  const bool ok = sys.fsync(fd) == 0;
  sys.close(fd);
  return ok;
}

}  // namespace

const DurableWriteCalls& system_durable_write_calls() { return kSystemCalls; }

void set_durable_write_calls(const DurableWriteCalls* c) {
  installed_calls.store(c ? c : &kSystemCalls);
}

int process_id() { return int(::getpid()); }

std::string program_file_path() {
  // readlink does not say when it truncated: grow the buffer until the link fits.
  for (size_t size = 1024; size <= (size_t(1) << 20); size *= 4) {
    std::string buf(size, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0) return {};
    if (size_t(n) < buf.size()) {
      buf.resize(size_t(n));
      return buf;
    }
  }
  return {};
}

bool is_folder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string user_state_folder() {
  auto set = [](const char* name) {
    const char* v = environment_value(name);
    return (v && *v) ? v : nullptr;
  };
  if (const char* v = set("LOCALAPPDATA")) return v;
  if (const char* v = set("XDG_STATE_HOME")) return v;
  if (const char* v = set("HOME")) return std::string(v) + "/.local/state";
  return {};
}

const std::vector<std::string>& system_font_folders() {
  static const std::vector<std::string> folders = {
      "/usr/share/fonts/truetype/crosextra/",
      "/usr/share/fonts/truetype/liberation2/",
      "/usr/share/fonts/truetype/liberation/",
      "/usr/share/fonts/truetype/dejavu/",
  };
  return folders;
}

namespace {

thread_local int write_error = 0;

// Keeps the cause of a failed step (errno, or EIO when a call failed without one).
bool failed(int error) {
  write_error = error != 0 ? error : EIO;
  return false;
}

// Writes all the bytes to a file just created, syncs and closes it. A file that
// replaces another takes that one's owner (where this process may give it) and
// mode before the sync, so the new file is whole, on the disk and as private as
// the old one when a rename makes it the file.
bool write_synced(int fd, std::string_view bytes, const struct stat* replaced) {
  const DurableWriteCalls& sys = calls();
  const char* p = bytes.data();
  size_t left = bytes.size();
  int error = 0;
  while (left > 0) {
    const long n = sys.write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;  // no progress: the device took nothing more
      break;
    }
    p += n;
    left -= size_t(n);
  }
  if (error == 0 && replaced) {
    // The owner first: giving a file away clears its set-id bits.
    if (::fchown(fd, replaced->st_uid, replaced->st_gid) != 0) {
      // Not permitted: the file stays this user's, with the mode kept.
    }
    ::fchmod(fd, replaced->st_mode & 07777);
  }
  // The bytes must be on the disk before a rename can make them the file.
  if (error == 0 && sys.fsync(fd) != 0) error = errno ? errno : EIO;
  if (sys.close(fd) != 0 && error == 0) error = errno ? errno : EIO;
  return error == 0 || failed(error);
}

bool rename_synced(const std::string& from, const std::string& to) {
  if (calls().rename(from.c_str(), to.c_str()) != 0) return failed(errno);
  sync_folder(folder_of(to));  // the rename itself has happened; durability is best effort
  return true;
}

}  // namespace

int last_write_error() { return write_error; }

void clear_last_write_error() { write_error = 0; }

std::string write_error_text(int error) {
  switch (error) {
    case 0: return {};
    case EROFS: return "read-only file system";
    case ENOSPC: return "no space left on the device";
    case EDQUOT: return "disk quota exceeded";
    case EFBIG: return "file too large";
    case ENOENT:
    case ENOTDIR: return "no such folder";
    case ENAMETOOLONG: return "name too long";
    case EACCES:
    case EPERM: return "permission denied";
    case ELOOP: return "a loop of symbolic links";
    case EISDIR: return "a folder has that name";
    case EIO: return "input/output error";
    default: {
      std::string text = std::strerror(error);
      if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = char(text[0] - 'A' + 'a');
      return text;
    }
  }
}

std::string last_write_error_suffix() {
  const std::string text = write_error_text(write_error);
  return text.empty() ? text : ": " + text;
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

void remove_stale_saving_files(const std::string& folder) {
  static constexpr std::string_view kMark = ".saving-";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    const size_t mark = name.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0) continue;
    std::string_view digits = name.substr(mark + kMark.size());
    // "PID" (older saves) or "PID-RANDOM".
    if (const size_t dash = digits.find('-'); dash != std::string_view::npos) {
      const std::string_view random = digits.substr(dash + 1);
      if (random.empty() || random.size() > 32 ||
          random.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        continue;
      digits = digits.substr(0, dash);
    }
    if (digits.empty() || digits.size() > 9) continue;
    long pid = 0;
    for (char c : digits) pid = (pid < 0 || c < '0' || c > '9') ? -1 : pid * 10 + (c - '0');
    if (pid <= 0 || pid == ::getpid()) continue;
    // Only a regular file of this user: what a save of ours (or of another
    // session of this user) can have left.
    const std::string full = folder + "/" + std::string(name);
    struct stat st;
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) stale.push_back(full);
  }
  ::closedir(dir);
  for (const std::string& f : stale) ::unlink(f.c_str());
}

namespace {

// The file a save replaces: a symbolic link is followed to its end (a link
// replaced by a regular file would leave its target stale), relative targets
// against the link's folder. A link that cannot be read, or a chain longer than
// the system follows (a loop), is refused: false with the cause kept.
bool save_target(const std::string& path, std::string& target) {
  std::string p = path;
  for (int hop = 0; hop <= 40; ++hop) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) return failed(errno);
      target = p;  // a new file, or the missing end of a link
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (S_ISDIR(st.st_mode)) return failed(EISDIR);
      target = p;
      return true;
    }
    std::string link(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n <= 0) return failed(n < 0 ? errno : ENOENT);
    if (size_t(n) >= link.size()) return failed(ENAMETOOLONG);  // the link grew while read
    link.resize(size_t(n));
    p = link[0] == '/' ? link : folder_of(p) + "/" + link;
  }
  return failed(ELOOP);
}

// Twelve hex digits no other user can foresee.
std::string random_tag() {
  unsigned char bytes[6] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
    // No random source: the clock and a count still differ from call to call.
    static std::atomic<unsigned> count{0};
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    const unsigned long long mix = (unsigned long long)t.tv_nsec * 0x9E3779B97F4A7C15ull ^
                                   (unsigned long long)t.tv_sec << 20 ^ count.fetch_add(1);
    std::memcpy(bytes, &mix, sizeof bytes);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string tag;
  for (unsigned char b : bytes) {
    tag += kHex[b >> 4];
    tag += kHex[b & 15];
  }
  return tag;
}

// "NAME.saving-PID-RANDOM" beside the target, NAME cut (at a UTF-8 character
// boundary) where the whole would pass the folder's longest name.
std::string temporary_name(const std::string& target) {
  const std::string suffix = ".saving-" + std::to_string(process_id()) + "-" + random_tag();
  const size_t slash = target.find_last_of('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  const long limit = ::pathconf(folder_of(target).c_str(), _PC_NAME_MAX);
  const size_t most = limit > 0 ? size_t(limit) : 255;
  std::string name = target.substr(base);
  if (name.size() <= most && name.size() + suffix.size() > most) {
    size_t keep = most - suffix.size();
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name.resize(keep);
  }
  return target.substr(0, base) + name + suffix;
}

// Names tried for a temporary before a save gives up: a name taken (by chance, or
// by something planted) is passed over for a fresh one.
constexpr int kTemporaryAttempts = 16;

// The files this process is writing: two writes of one file (a background save
// and a save on the frame) run one after the other, so the later one wins;
// writes of other files go on at once.
class TargetClaim {
 public:
  explicit TargetClaim(std::string target) : target_(std::move(target)) {
    std::unique_lock<std::mutex> lock(mutex());
    released().wait(lock, [&] { return !claimed().contains(target_); });
    claimed().insert(target_);
  }
  ~TargetClaim() {
    std::lock_guard<std::mutex> lock(mutex());
    claimed().erase(target_);
    released().notify_all();
  }
  TargetClaim(const TargetClaim&) = delete;
  TargetClaim& operator=(const TargetClaim&) = delete;

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::condition_variable& released() {
    static std::condition_variable c;
    return c;
  }
  static std::set<std::string>& claimed() {
    static std::set<std::string> s;
    return s;
  }
  std::string target_;
};

}  // namespace

bool write_file_atomic(const std::string& path, std::string_view bytes, LinkAtPath links) {
  write_error = 0;
  std::string target = path;
  if (links == LinkAtPath::follow && !save_target(path, target)) return false;
  const TargetClaim claim(target);
  remove_stale_saving_files(folder_of(target));
  // The file replaced: a link kept in place (LinkAtPath::replace) lends it neither
  // its target's mode nor its owner.
  struct stat old;
  const bool replaces = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kTemporaryAttempts; ++attempt) {
    temp = temporary_name(target);
    fd = calls().open_for_write(temp.c_str(), replaces ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return failed(errno);
  if (!write_synced(fd, bytes, replaces ? &old : nullptr) || !rename_synced(temp, target)) {
    remove_file(temp);
    return false;
  }
  return true;
}

namespace {

// A lock file is opened never through a link (a dangling one would create its
// target) and never waiting on a pipe planted at the name. -1 (errno set) when it
// cannot be opened, -2 when what is there is no regular file.
int open_lock_file(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
  ::close(fd);
  return -2;
}

}  // namespace

LockFile::LockFile(const std::string& path) : path_(path) {
  const int fd = open_lock_file(path, O_RDWR | O_CREAT);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

LockFile::~LockFile() { release(); }

void LockFile::release() {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

LockState probe_lock_file(const std::string& path) {
  const int fd = open_lock_file(path, O_RDONLY);
  if (fd == -1) return (errno == EACCES || errno == EPERM) ? LockState::Held : LockState::Absent;
  if (fd < 0) return LockState::Absent;
  LockState state = LockState::Free;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    state = (errno == EWOULDBLOCK) ? LockState::Held : LockState::Free;
  else
    ::flock(fd, LOCK_UN);
  ::close(fd);
  return state;
}

}  // namespace quorvane::platform
