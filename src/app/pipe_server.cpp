#include "app/pipe_server.h"

#include <algorithm>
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

namespace {

using Clock = std::chrono::steady_clock;

// Reads per client and turn, so that one client streaming a huge request does
// not keep the others waiting.
constexpr int kReadsPerTurn = 16;
constexpr size_t kChunk = 65536;

}  // namespace

Clock::time_point PipeServer::now() const { return limits.clock ? limits.clock() : Clock::now(); }

bool PipeServer::answer(PipeClient& c) {
  std::string reply;
  if (c.too_large) {
    reply = kPipeTooLargeReply;
  } else {
    while (!c.request.empty() && (c.request.back() == '\n' || c.request.back() == '\r'))
      c.request.pop_back();
    if (c.request.empty()) return false;  // only line breaks: no reply
    const Clock::time_point start = now();
    reply = handler ? handler(c.request) : std::string();
    // The time the handler took is the server's, not the waiting clients'.
    const Clock::duration spent = now() - start;
    for (PipeClient& other : clients)
      if (&other != &c) other.deadline += spent;
  }
  std::string().swap(c.request);
  c.reply = std::move(reply);
  c.reply += '\n';
  c.sent = 0;
  c.writing = true;
  c.deadline = now() + limits.client_time;
  return write_reply(c);
}

bool PipeServer::read_request(PipeClient& c) {
  char buf[kChunk];
  for (int turn = 0; turn < kReadsPerTurn; ++turn) {
    const std::ptrdiff_t n = local_read(c.fd, buf, sizeof buf);
    if (n == kLocalWouldBlock) return true;
    if (n < 0) return false;         // a broken connection gets no reply
    if (n == 0) return answer(c);    // the client finished sending
    const bool line_end = buf[n - 1] == '\n';
    if (!c.too_large) {
      c.request.append(buf, size_t(n));
      if (c.request.size() > limits.max_request_bytes) {
        c.too_large = true;
        c.discarded = c.request.size();
        std::string().swap(c.request);
      }
    } else {
      c.discarded += size_t(n);
    }
    if (line_end) return answer(c);
    if (c.too_large && c.discarded - limits.max_request_bytes > limits.max_discard_bytes)
      return answer(c);
  }
  return true;
}

bool PipeServer::write_reply(PipeClient& c) {
  while (c.sent < c.reply.size()) {
    const size_t piece = std::min(kChunk, c.reply.size() - c.sent);
    const std::ptrdiff_t w = local_write(c.fd, c.reply.data() + c.sent, piece);
    if (w == kLocalWouldBlock) return true;
    if (w <= 0) return false;
    c.sent += size_t(w);
  }
  return false;  // all sent: disconnect
}

bool PipeServer::idle(const PipeClient& c) const {
  return !c.writing && !c.too_large && c.request.empty() && c.accepted_turn < turn;
}

void PipeServer::accept_clients() {
  for (;;) {
    // All places taken: the longest idle client makes room for a waiting one.
    const bool full = clients.size() >= limits.max_clients;
    auto make_room = clients.end();
    if (full) {
      make_room = std::find_if(clients.begin(), clients.end(), [this](const PipeClient& c) { return idle(c); });
      if (make_room == clients.end()) return;
    }
    int fd = -1;
    switch (local_accept(pipe, fd)) {
      case AcceptResult::client: {
        if (full) {
          local_close(make_room->fd);
          clients.erase(make_room);
        }
        PipeClient c;
        c.fd = fd;
        c.deadline = now() + limits.client_time;
        c.accepted_turn = turn;
        clients.push_back(std::move(c));
        break;
      }
      case AcceptResult::foreign_peer:
        break;
      case AcceptResult::none:
        return;
      case AcceptResult::failed:
        local_close_listener_socket(pipe);
        return;
    }
  }
}

void PipeServer::serve_once(int timeout_ms) {
  ++turn;
  const bool listening =
      pipe.fd >= 0 && (clients.size() < limits.max_clients ||
                       std::any_of(clients.begin(), clients.end(), [this](const PipeClient& c) { return idle(c); }));
  std::vector<LocalPollItem> items;
  items.reserve(clients.size() + 1);
  for (const PipeClient& c : clients) items.push_back({c.fd, c.writing, false});
  if (listening) items.push_back({pipe.fd, false, false});
  // Wake up for the nearest deadline.
  const Clock::time_point turn_start = now();
  int wait = timeout_ms;
  for (const PipeClient& c : clients) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(c.deadline - turn_start).count();
    const int ms = left <= 0 ? 0 : int(std::min<long long>(left, 1 << 30));
    if (wait < 0 || ms < wait) wait = ms;
  }
  if (local_poll(items.data(), items.size(), wait) < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return;
  }
  // A client is out of time when its deadline had passed by the time it was seen
  // not ready: what arrives while the handler runs is still read.
  const Clock::time_point polled_at = now();
  const size_t polled = clients.size();
  for (size_t i = 0; i < polled; ++i) {
    PipeClient& c = clients[i];
    bool keep = true;
    if (items[i].ready) keep = c.writing ? write_reply(c) : read_request(c);
    if (keep && polled_at >= c.deadline) keep = false;
    if (!keep) {
      local_close(c.fd);
      c.fd = -1;
    }
  }
  std::erase_if(clients, [](const PipeClient& c) { return c.fd < 0; });
  if (listening && items.back().ready) accept_clients();
}

void PipeServer::run() {
  for (;;) {
    if (pipe.fd < 0) {
      if (clients.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      local_listen_again(pipe);
    }
    serve_once(pipe.fd < 0 ? 200 : -1);
  }
}

bool start_pipe_server_at(const std::string& path, PipeHandler handler, PipeLimits limits) {
  LocalListener listener;
  if (path.empty() || !local_listen_first(path, listener)) return false;
  // Owned by the server thread for the rest of the process.
  auto* server = new PipeServer{path, listener, std::move(handler), limits, {}};
  std::thread([server] { server->run(); }).detach();
  return true;
}

bool start_pipe_server(PipeHandler handler) {
  return start_pipe_server_at(live_pipe_name(), std::move(handler));
}

}  // namespace quorvane
