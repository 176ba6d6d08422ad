/*
 * Carries a per-user byte stream between processes over a Unix domain socket. A listener first
 * takes a file lock beside the socket path, then binds; the lock outlives the socket, so the
 * socket can be closed and opened again without another process taking the path. Accepted clients
 * are checked for the same user and are non-blocking, so their reads and writes are paced by the
 * poll, which an eventfd waker can interrupt when its descriptor is among the polled items.
 */
#include "platform/local_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/environment.h"

namespace quorvane {

namespace {

// lstat does not follow a link, so a symbolic link to a folder is refused too. Mode 0755 has group
// and other bits set and passes only if fix_mode allows narrowing it to 0700.
bool private_folder(const std::string& path, bool fix_mode) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  if ((st.st_mode & 077) == 0) return true;
  return fix_mode && chmod(path.c_str(), 0700) == 0;
}

bool fill_address(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // The comparison is >= so that the last byte stays zero from the memset: with Linux's 108-byte
  // sun_path, 107 characters fit.
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.data(), path.size());
  return true;
}

int bind_and_listen(const std::string& path) {
  sockaddr_un addr;
  if (!fill_address(path, addr)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  // bind fails on a name that exists, so callers must hold the lock before coming here. The mode
  // is narrowed before listen, while connections are still refused.
  unlink(path.c_str());  // a stale file; the lock says no live process owns it
  // A burst of clients waits in the queue while one request is being served.
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(fd, SOMAXCONN) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string local_socket_folder() {
  if (const char* run = platform::environment_value("XDG_RUNTIME_DIR"); run && run[0] == '/') {
    std::string folder = run;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (private_folder(folder, false)) return folder;
  }
  const char* tmp = platform::environment_value("TMPDIR");
  std::string base = (tmp && tmp[0] == '/') ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string folder = base + "/quorvane-" + std::to_string(geteuid());
  // An existing folder is accepted here because private_folder then checks its owner and mode.
  // TMPDIR "/var/tmp/" and user 1000 give "/var/tmp/quorvane-1000".
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return private_folder(folder, true) ? folder : std::string();
}

bool local_listen_first(const std::string& path, LocalListener& out) {
  out = LocalListener{};
  sockaddr_un probe;
  // Tried before the lock file is created, so that a path too long for a socket leaves nothing on
  // disk.
  if (!fill_address(path, probe)) return false;
  std::string lock_path = path + ".lock";
  int lock_fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd < 0) return false;
  if (flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    close(lock_fd);
    return false;
  }
  int fd = bind_and_listen(path);
  if (fd < 0) {
    close(lock_fd);
    return false;
  }
  out.fd = fd;
  // The lock lasts as long as this descriptor stays open.
  out.lock_fd = lock_fd;
  out.path = path;
  return true;
}

bool local_listen_again(LocalListener& listener) {
  // Closes only the socket; lock_fd and path stay, and without the lock the path is not touched.
  local_close_listener_socket(listener);
  if (listener.lock_fd < 0) return false;
  listener.fd = bind_and_listen(listener.path);
  return listener.fd >= 0;
}

void local_close_listener_socket(LocalListener& listener) {
  if (listener.fd >= 0) close(listener.fd);
  listener.fd = -1;
}

AcceptResult local_accept(LocalListener& listener, int& client_fd) {
  client_fd = -1;
  if (listener.fd < 0) return AcceptResult::failed;
  int fd;
  do {
    fd = accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  } while (fd < 0 && (errno == EINTR || errno == ECONNABORTED));
  if (fd < 0) {
    // Out of descriptors or memory for now: the listener itself is sound.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EMFILE || errno == ENFILE ||
        errno == ENOBUFS || errno == ENOMEM)
      return AcceptResult::none;
    return AcceptResult::failed;
  }
  ucred cred{};
  socklen_t len = sizeof cred;
  // The kernel supplies the peer's user id, so the client cannot choose it. A refused peer leaves
  // client_fd at -1.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred ||
      cred.uid != geteuid()) {
    close(fd);
    return AcceptResult::foreign_peer;
  }
  client_fd = fd;
  return AcceptResult::client;
}

std::ptrdiff_t local_read(int fd, char* buffer, size_t n) {
  ssize_t r;
  do {
    r = read(fd, buffer, n);
  } while (r < 0 && errno == EINTR);
  if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return kLocalWouldBlock;
  // 0 means the peer closed its end; other errors stay negative.
  return r;
}

std::ptrdiff_t local_write(int fd, const char* buffer, size_t n) {
  ssize_t r;
  do {
    // MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a SIGPIPE that would end
    // the process. Fewer than n bytes may be taken, and the caller sends the rest.
    r = send(fd, buffer, n, MSG_NOSIGNAL);
  } while (r < 0 && errno == EINTR);
  if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return kLocalWouldBlock;
  return r;
}

void local_close(int fd) {
  if (fd >= 0) close(fd);
}

int local_poll(LocalPollItem* items, size_t count, int timeout_ms) {
  std::vector<pollfd> fds(count);
  for (size_t i = 0; i < count; ++i) {
    fds[i].fd = items[i].fd;
    fds[i].events = items[i].want_write ? POLLOUT : POLLIN;
    items[i].ready = false;
  }
  int r;
  do {
    r = poll(fds.data(), nfds_t(count), timeout_ms);
  } while (r < 0 && errno == EINTR);
  if (r <= 0) return r;
  // Hang-ups and errors count as ready even though they were not asked for, so the caller's next
  // read or write finds them.
  for (size_t i = 0; i < count; ++i) items[i].ready = fds[i].revents != 0;
  return r;
}

int local_waker_open() { return eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

void local_waker_signal(int fd) {
  const uint64_t one = 1;
  ssize_t r;
  do {
    r = write(fd, &one, sizeof one);
  } while (r < 0 && errno == EINTR);  // EAGAIN: the count is full, so it is signalled anyway
}

void local_waker_drain(int fd) {
  uint64_t count;
  ssize_t r;
  do {
    // One read takes the whole count and resets it: three signals are cleared by one drain. With
    // no signal pending it returns at once.
    r = read(fd, &count, sizeof count);
  } while (r < 0 && errno == EINTR);
}

int local_connect(const std::string& path) {
  sockaddr_un addr;
  if (!fill_address(path, addr)) return -1;
  // Unlike accepted clients, this descriptor blocks, so local_read on it waits for data.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace quorvane
