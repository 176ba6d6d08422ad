#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>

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

bool replace_file(const std::string& existing_path, const std::string& new_path) {
  return platform::replace_file(existing_path, new_path);
}

bool read_file_bytes(const std::string& path, std::vector<unsigned char>& out) {
  out.clear();
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  std::streamoff size = f.tellg();
  if (size < 0) return false;
  f.seekg(0, std::ios::beg);
  out.resize(size_t(size));
  if (size > 0 && !f.read(reinterpret_cast<char*>(out.data()), size)) {
    out.clear();
    return false;
  }
  return true;
}

std::string user_config_folder() {
  if (const char* x = platform::environment_value("XDG_CONFIG_HOME"); x && *x == '/')
    return std::string(x) + "/quorvane";
  const char* home = platform::environment_value("HOME");
  std::string h = (home && *home) ? home : "";
  if (h.empty()) {
    if (passwd* pw = getpwuid(geteuid()); pw && pw->pw_dir) h = pw->pw_dir;
  }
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

void set_command_line(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  set_command_line(std::move(args));
}

void set_command_line(std::vector<std::string> args) { stored_args() = std::move(args); }

std::vector<std::string> command_line_utf8() { return stored_args(); }

}  // namespace quorvane

namespace quorvane::platform {

namespace {

const DurableWriteCalls kSystemCalls = {
    [](const char* path) { return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); },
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

bool write_file_synced(const std::string& path, std::string_view bytes) {
  const DurableWriteCalls& sys = calls();
  const int fd = sys.open_for_write(path.c_str());
  if (fd < 0) return false;
  const char* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    const long n = sys.write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    p += n;
    left -= size_t(n);
  }
  // The bytes must be on the disk before a rename can make them the file.
  if (ok && sys.fsync(fd) != 0) ok = false;
  if (sys.close(fd) != 0) ok = false;
  return ok;
}

bool replace_file(const std::string& from, const std::string& to) {
  if (calls().rename(from.c_str(), to.c_str()) != 0) return false;
  sync_folder(folder_of(to));  // the rename itself has happened; durability is best effort
  return true;
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

namespace {

// Removes "NAME.saving-PID" siblings of path whose process no longer runs.
void remove_stale_saving_files(const std::string& path) {
  const std::string folder = folder_of(path);
  const size_t slash = path.find_last_of('/');
  const std::string prefix =
      (slash == std::string::npos ? path : path.substr(slash + 1)) + ".saving-";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    long pid = 0;
    bool digits = true;
    for (size_t i = prefix.size(); i < name.size() && digits; ++i) {
      digits = name[i] >= '0' && name[i] <= '9' && pid < 100000000;
      pid = pid * 10 + (name[i] - '0');
    }
    if (!digits || pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) stale.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  for (const std::string& f : stale) ::unlink(f.c_str());
}

// The file a save replaces: a symbolic link is followed to its end (a link
// replaced by a regular file would leave its target stale), relative targets
// against the link's folder. A loop of links ends at the 40th.
std::string save_target(const std::string& path) {
  std::string p = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string link(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n <= 0 || size_t(n) >= link.size()) return p;
    link.resize(size_t(n));
    p = link[0] == '/' ? link : folder_of(p) + "/" + link;
  }
  return p;
}

}  // namespace

bool write_file_atomic(const std::string& path, std::string_view bytes) {
  const std::string target = save_target(path);
  remove_stale_saving_files(target);
  const std::string temp = target + ".saving-" + std::to_string(process_id());
  if (!write_file_synced(temp, bytes)) {
    remove_file(temp);
    return false;
  }
  // The new file takes the mode and owner of the one it replaces (the owner only
  // where this process may give it).
  struct stat old;
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::chmod(temp.c_str(), old.st_mode & 07777);
    if (::chown(temp.c_str(), old.st_uid, old.st_gid) != 0) {
      // Not permitted: the file stays this user's, with the mode kept.
    }
  }
  if (!replace_file(temp, target)) {
    remove_file(temp);
    return false;
  }
  return true;
}

LockFile::LockFile(const std::string& path) : path_(path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return (errno == EACCES || errno == EPERM) ? LockState::Held : LockState::Absent;
  LockState state = LockState::Free;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    state = (errno == EWOULDBLOCK) ? LockState::Held : LockState::Free;
  else
    ::flock(fd, LOCK_UN);
  ::close(fd);
  return state;
}

}  // namespace quorvane::platform
