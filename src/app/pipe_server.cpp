#include "app/pipe_server.h"

#include <chrono>
#include <thread>

#include "platform/system.h"

namespace quorvane {

std::string live_pipe_leaf(const std::string& user_name) {
  std::string name = user_name.empty() ? "user" : user_name;
  for (char& c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) c = '_';
  }
  return "quorvane-live-" + name;
}

std::string live_pipe_name() {
  const std::string folder = local_socket_folder();
  if (folder.empty()) return {};
  return folder + "/" + live_pipe_leaf(current_user_name());
}

void PipeServer::serve_client(int fd) {
  std::string request;
  char buf[4096];
  bool too_large = false;
  for (;;) {
    const std::ptrdiff_t n = local_read(fd, buf, sizeof buf);
    if (n <= 0) break;
    request.append(buf, size_t(n));
    if (request.size() > kPipeMaxRequestBytes) {
      too_large = true;
      break;
    }
    if (request.back() == '\n') break;
  }
  std::string reply;
  if (too_large) {
    reply = kPipeTooLargeReply;
  } else {
    while (!request.empty() && (request.back() == '\n' || request.back() == '\r'))
      request.pop_back();
    if (!request.empty()) reply = handler ? handler(request) : std::string();
  }
  if (too_large || !request.empty()) {
    reply += '\n';
    size_t done = 0;
    while (done < reply.size()) {
      const size_t piece = std::min<size_t>(65536, reply.size() - done);
      const std::ptrdiff_t w = local_write(fd, reply.data() + done, piece);
      if (w <= 0) break;
      done += size_t(w);
    }
  }
  local_close(fd);
}

void PipeServer::run() {
  for (;;) {
    while (pipe.fd < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      local_listen_again(pipe);
    }
    int client = -1;
    switch (local_accept(pipe, client)) {
      case AcceptResult::client:
        serve_client(client);
        break;
      case AcceptResult::foreign_peer:
        break;
      case AcceptResult::failed:
        local_close_listener_socket(pipe);
        break;
    }
  }
}

bool start_pipe_server_at(const std::string& path, PipeHandler handler) {
  LocalListener listener;
  if (path.empty() || !local_listen_first(path, listener)) return false;
  // Owned by the server thread for the rest of the process.
  auto* server = new PipeServer{path, listener, std::move(handler)};
  std::thread([server] { server->run(); }).detach();
  return true;
}

bool start_pipe_server(PipeHandler handler) {
  return start_pipe_server_at(live_pipe_name(), std::move(handler));
}

}  // namespace quorvane
