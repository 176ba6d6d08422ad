// The assistant connection's transport: a local stream socket served by a
// detached thread, one client at a time, one request line in and one reply line
// out per connection. What a request means is the handler's business.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/local_socket.h"

namespace quorvane {

using PipeHandler = std::function<std::string(const std::string& request)>;

// Requests longer than this are refused with kPipeTooLargeReply instead of being
// read on without bound.
inline constexpr size_t kPipeMaxRequestBytes = size_t(32) << 20;
inline constexpr const char* kPipeTooLargeReply = "{\"ok\":false,\"error\":\"request too large\"}";

// The socket's full path: the per-user socket folder + "/quorvane-live-" + the
// user name, each byte other than an ASCII letter, digit, '-' or '_' replaced by
// '_' ("user" when the name cannot be read); "" when no private folder exists.
std::string live_pipe_name();
// The name part alone, for a given user name.
std::string live_pipe_leaf(const std::string& user_name);

struct PipeServer {
  std::string name;
  LocalListener pipe;
  PipeHandler handler;

  // The thread body: never returns.
  [[noreturn]] void run();
  // One connection: read the request, answer it, disconnect.
  void serve_client(int client_fd);
};

// Creates the socket as the first instance for this user and starts the detached
// server thread; false (nothing started) when another process already serves it
// or the socket cannot be made. Throws std::system_error when the thread cannot start.
bool start_pipe_server(PipeHandler handler);
// The same at an explicit path (tests use their own folder).
bool start_pipe_server_at(const std::string& path, PipeHandler handler);

}  // namespace quorvane
