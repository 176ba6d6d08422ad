// Local stream sockets for the assistant connection: a Unix-domain socket in a
// folder only this user can enter, mode 0600, one listener per user (the first
// process to take the lock file), and every accepted peer checked to run under
// our own user id. The listener and the clients it accepts never block: the
// server waits for them all at once with local_poll.
#pragma once

#include <cstddef>
#include <string>

namespace quorvane {

// The folder for per-user sockets: $XDG_RUNTIME_DIR when it is an absolute path of
// a folder we own that nobody else can write; otherwise "<tmp>/quorvane-<uid>"
// (tmp = $TMPDIR or /tmp), created with mode 0700 and refused unless it is a real
// folder (not a link) owned by us. "" when no such folder can be had.
std::string local_socket_folder();

struct LocalListener {
  int fd = -1;       // the listening socket; -1 when it has to be made again
  int lock_fd = -1;  // held for the life of the process once taken
  std::string path;
};

// Takes the lock beside `path` (path + ".lock") without waiting, removes a stale
// socket file left by a process that ended, binds and listens with the system's
// largest queue of waiting connections. False when another process holds the lock
// or any step fails; a failed attempt keeps nothing open.
bool local_listen_first(const std::string& path, LocalListener& out);
// Binds and listens again under the lock already held (after the socket broke).
bool local_listen_again(LocalListener& listener);
void local_close_listener_socket(LocalListener& listener);

enum class AcceptResult { client, none, foreign_peer, failed };
// Takes the next waiting client without waiting (`none` when there is none); the
// client's socket does not block. A peer of another user id is disconnected at
// once (foreign_peer); `failed` means the listening socket is unusable.
AcceptResult local_accept(LocalListener& listener, int& client_fd);

// What local_read and local_write return on a socket that does not block when
// nothing can be moved yet.
inline constexpr std::ptrdiff_t kLocalWouldBlock = -2;
// Reads up to n bytes (0 at end of stream, -1 on error); EINTR is retried.
std::ptrdiff_t local_read(int fd, char* buffer, size_t n);
// Writes up to n bytes once; returns the bytes written, -1 on error. Never raises SIGPIPE.
std::ptrdiff_t local_write(int fd, const char* buffer, size_t n);
void local_close(int fd);

struct LocalPollItem {
  int fd = -1;
  bool want_write = false;  // wait to write instead of to read
  bool ready = false;       // set: the wanted direction can move, or the peer is gone
};
// Waits up to timeout_ms (negative: no limit) until one of the items is ready and
// marks the ready ones; the count of ready items, 0 at the time limit, -1 on error.
int local_poll(LocalPollItem* items, size_t count, int timeout_ms);

// A descriptor that another thread makes readable to end a local_poll early (an
// eventfd); -1 when none can be had. Signalling never blocks; draining takes
// every signal given so far. Closed with local_close.
int local_waker_open();
void local_waker_signal(int fd);
void local_waker_drain(int fd);

// For tests: connects to a listening socket as a client would (the program only
// listens); -1 on failure.
int local_connect(const std::string& path);

}  // namespace quorvane
