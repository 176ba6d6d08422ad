// The assistant connection's transport: a local stream socket served by a
// detached thread, one request line in and one reply line out per connection.
// Requests are answered one at a time, but every connected client is read at
// once without blocking, so a client that connects and says nothing holds up
// nobody: it is dropped when its time is up, or sooner when all the places are
// taken and another client waits. What a request means is the handler's business.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/local_socket.h"

namespace quorvane {

using PipeHandler = std::function<std::string(const std::string& request)>;

// Requests longer than this are refused with kPipeTooLargeReply instead of being
// read on without bound.
inline constexpr size_t kPipeMaxRequestBytes = size_t(32) << 20;
inline constexpr const char* kPipeTooLargeReply = "{\"ok\":false,\"error\":\"request too large\"}";

struct PipeLimits {
  size_t max_request_bytes = kPipeMaxRequestBytes;
  // Of an oversized request this much more is read and thrown away, so that the
  // client can finish sending and read the refusal; beyond it the refusal is sent
  // and the connection closed at once.
  size_t max_discard_bytes = size_t(256) << 20;
  // A client has this long after connecting to send its whole request, and again
  // this long to take its reply.
  std::chrono::milliseconds client_time{10000};
  // Connections held at once. When all are taken, a client waiting in the
  // listener's queue takes the place of the one that has been connected longest
  // without sending a byte (one that was seen idle for a whole turn); while none
  // is idle, further clients wait in the queue.
  size_t max_clients = 64;
  // The clock the client times run on: steady_clock when empty. Tests pass one that
  // moves only when they move it, so that a time-out comes when they say, not by load.
  std::function<std::chrono::steady_clock::time_point()> clock;
};

// The socket's full path: the per-user socket folder + "/quorvane-live-" + the
// user name, each byte other than an ASCII letter, digit, '-' or '_' replaced by
// '_' ("user" when the name cannot be read); "" when no private folder exists.
std::string live_pipe_name();
// The name part alone, for a given user name.
std::string live_pipe_leaf(const std::string& user_name);

struct PipeClient {
  int fd = -1;
  std::string request;
  size_t discarded = 0;  // bytes of an oversized request thrown away
  bool too_large = false;
  bool writing = false;  // the request is complete; `reply` is being sent
  std::string reply;
  size_t sent = 0;
  std::chrono::steady_clock::time_point deadline;
  uint64_t accepted_turn = 0;  // the server's turn that took it
};

struct PipeServer {
  std::string name;
  LocalListener pipe;
  PipeHandler handler;
  PipeLimits limits;
  std::vector<PipeClient> clients;  // in the order they were taken
  uint64_t turn = 0;                // serve_once calls so far

  // The thread body: never returns.
  [[noreturn]] void run();
  // One turn: waits up to timeout_ms for the listener and the clients, then
  // accepts, reads, answers and writes what is ready and drops clients whose
  // time is up.
  void serve_once(int timeout_ms);

 private:
  void accept_clients();
  // Has sent nothing though a whole turn has looked at it: it may give its place up.
  bool idle(const PipeClient& c) const;
  // False when the client is done with (answered, gone or out of time).
  bool read_request(PipeClient& c);
  bool write_reply(PipeClient& c);
  // The request is complete: the handler's reply, or none for an empty request.
  bool answer(PipeClient& c);
  std::chrono::steady_clock::time_point now() const;
};

// Creates the socket as the first instance for this user and starts the detached
// server thread; false (nothing started) when another process already serves it
// or the socket cannot be made. Throws std::system_error when the thread cannot start.
bool start_pipe_server(PipeHandler handler);
// The same at an explicit path (tests use their own folder and limits).
bool start_pipe_server_at(const std::string& path, PipeHandler handler, PipeLimits limits = {});

}  // namespace quorvane
