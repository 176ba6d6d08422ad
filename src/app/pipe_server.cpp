#include "app/pipe_server.h"

#include <algorithm>
#include <chrono>
#include <cstring>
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

// Appends to a request. Past its first kChunk a request gets room for the
// longest one at once (mapped apart from the heap, its pages taken only as they
// are written), so that it is not copied each time it outgrows its room and
// leaves no blocks behind in the heap.
void append(std::string& to, const char* bytes, size_t n, size_t longest) {
  if (to.size() + n > to.capacity() && to.size() + n > kChunk) to.reserve(std::max(to.size() + n, longest + kChunk));
  to.append(bytes, n);
}

// The client's unfinished line is thrown away from here on, and then refused
// with `reply`.
void refuse_line(PipeClient& c, const char* reply) {
  c.refusal = reply;
  c.discarded = c.inbox.size();
  std::string().swap(c.inbox);
  c.scanned = 0;
}

// Still sending a request that was refused: it hears nothing before it ends it.
bool refused_while_sending(const PipeClient& c) { return c.refusal && !c.writing; }

// Closes the connection after one line that says why, as far as the socket takes
// it now: a client that is not reading may miss it, but nothing waits for it.
void close_saying(PipeClient& c, const std::string& why) {
  const std::string line = why + "\n";
  local_write(c.fd, line.data(), line.size());
  local_close(c.fd);
  c.fd = -1;
}

}  // namespace

std::string pipe_out_of_time_reply(std::chrono::milliseconds client_time) {
  return "{\"ok\":false,\"error\":\"no whole request came within " +
         std::to_string((client_time.count() + 999) / 1000) +
         " s (a request ends with a line feed): the connection was closed\"}";
}

std::string pipe_too_large_reply(size_t reply_bytes, size_t limit) {
  return "{\"ok\":false,\"error\":\"the reply would be " + std::to_string(reply_bytes) +
         " bytes, more than the " + std::to_string(limit) + " a reply may hold: ask for less at once\"}";
}

PipeMailbox::PipeMailbox() : waker(local_waker_open()) {}
PipeMailbox::~PipeMailbox() { local_close(waker); }

Clock::time_point PipeServer::now() const { return limits.clock ? limits.clock() : Clock::now(); }

size_t PipeServer::held_bytes() const {
  size_t held = 0;
  for (const PipeClient& c : clients) {
    const size_t b = c.inbox.size() + c.asked;
    if (b > kPipeFreeBytesPerClient) held += b - kPipeFreeBytesPerClient;
  }
  return held;
}

// Refuses the longest unfinished lines until what is held fits. A request with
// the handler is not taken back: it is let go when it is answered.
void PipeServer::keep_within_budget() {
  while (held_bytes() > limits.max_held_bytes) {
    PipeClient* longest = nullptr;
    for (PipeClient& c : clients)
      if (!c.asking && !c.writing && !c.refusal && c.inbox.size() > kPipeFreeBytesPerClient &&
          (!longest || c.inbox.size() > longest->inbox.size()))
        longest = &c;
    if (!longest) return;
    refuse_line(*longest, kPipeCrowdedReply);
  }
}

bool PipeServer::start_reply(PipeClient& c, std::string reply) {
  c.asking = false;
  c.asked = 0;
  // A reply the client could not be given whole is not begun.
  c.reply = reply.size() > limits.max_reply_bytes ? pipe_too_large_reply(reply.size(), limits.max_reply_bytes)
                                                  : std::move(reply);
  c.reply += '\n';
  c.sent = 0;
  c.writing = true;
  // A long reply takes longer to read: its time grows with it.
  const size_t rate = std::max<size_t>(limits.reply_bytes_per_second, 1);
  c.deadline = now() + limits.client_time + std::chrono::milliseconds(c.reply.size() * 1000 / rate);
  return write_reply(c);
}

// The next whole line goes to the handler; lines of only line ends get no reply.
// A client that has finished sending has its last, unfinished line served as it is.
bool PipeServer::next_request(PipeClient& c) {
  while (!c.asking && !c.writing) {
    std::string line;
    const size_t lf = c.inbox.find('\n', c.scanned);
    if (lf != std::string::npos) {
      std::string rest(c.inbox, lf + 1);  // sized to what it holds, not to the line before it
      line = std::move(c.inbox);
      line.resize(lf + 1);
      c.inbox = std::move(rest);
      c.scanned = 0;
    } else {
      c.scanned = c.inbox.size();
      if (!c.ended) return true;
      if (c.inbox.empty()) return false;
      line = std::move(c.inbox);
      c.inbox.clear();
      c.scanned = 0;
    }
    if (line.size() - (line.back() == '\n') > limits.max_request_bytes) return start_reply(c, kPipeTooLargeReply);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty()) {
      if (all_dealt_with(c)) return false;
      continue;
    }
    if (!handler) return start_reply(c, {});
    c.asking = true;
    c.asked = line.size();
    std::weak_ptr<PipeMailbox> box = mailbox;
    handler(std::move(line), [box, id = c.id](std::string reply) {
      const std::shared_ptr<PipeMailbox> b = box.lock();
      if (!b) return;
      {
        std::lock_guard<std::mutex> lock(b->mutex);
        b->replies.emplace_back(id, std::move(reply));
      }
      local_waker_signal(b->waker);
    });
  }
  return true;
}

bool PipeServer::more_sent(PipeClient& c) {
  char buf[kChunk];
  const std::ptrdiff_t n = local_read(c.fd, buf, sizeof buf);
  if (n <= 0) return false;
  append(c.inbox, buf, size_t(n), limits.max_request_bytes);
  keep_within_budget();
  return true;
}

bool PipeServer::all_dealt_with(PipeClient& c) { return c.inbox.empty() && !c.ended && !more_sent(c); }

bool PipeServer::after_reply(PipeClient& c) {
  c.writing = false;
  std::string().swap(c.reply);
  if (c.close_after) return false;
  // A line sent after the one answered may be waiting already; otherwise the
  // connection has done its work.
  if (all_dealt_with(c)) return false;
  c.deadline = now() + limits.client_time;
  return next_request(c);
}

bool PipeServer::read_request(PipeClient& c) {
  char buf[kChunk];
  for (int turn = 0; turn < kReadsPerTurn && !c.asking && !c.writing; ++turn) {
    const std::ptrdiff_t n = local_read(c.fd, buf, sizeof buf);
    if (n == kLocalWouldBlock) return true;
    if (n < 0) return false;  // a broken connection gets no reply
    if (n == 0) {
      c.ended = true;
      if (c.refusal) {
        c.close_after = true;
        return start_reply(c, std::exchange(c.refusal, nullptr));
      }
      return next_request(c);
    }
    size_t from = 0;
    if (c.refusal) {
      // Thrown away up to the end of its line; what follows is the next request.
      const char* lf = static_cast<const char*>(std::memchr(buf, '\n', size_t(n)));
      if (!lf) {
        c.discarded += size_t(n);
        if (c.discarded - std::min(c.discarded, limits.max_request_bytes) > limits.max_discard_bytes) {
          c.close_after = true;
          return start_reply(c, std::exchange(c.refusal, nullptr));
        }
        continue;
      }
      from = size_t(lf - buf) + 1;
      c.inbox.assign(buf + from, size_t(n) - from);
      c.scanned = 0;
      keep_within_budget();
      return start_reply(c, std::exchange(c.refusal, nullptr));
    }
    append(c.inbox, buf, size_t(n), limits.max_request_bytes);
    if (c.inbox.find('\n', c.scanned) != std::string::npos) return next_request(c);
    c.scanned = c.inbox.size();
    if (c.inbox.size() > limits.max_request_bytes) {
      refuse_line(c, kPipeTooLargeReply);
    } else {
      keep_within_budget();
    }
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
  return after_reply(c);
}

// Hands each reply the handler gave to its client (one that is gone is let go).
void PipeServer::take_replies() {
  // Drained first: a reply given after the drain wakes the next wait.
  local_waker_drain(mailbox->waker);
  std::vector<std::pair<uint64_t, std::string>> replies;
  {
    std::lock_guard<std::mutex> lock(mailbox->mutex);
    replies.swap(mailbox->replies);
  }
  for (auto& [id, reply] : replies) {
    auto it = std::find_if(clients.begin(), clients.end(), [id = id](const PipeClient& c) { return c.id == id; });
    if (it == clients.end() || !it->asking) continue;
    if (!start_reply(*it, std::move(reply))) {
      local_close(it->fd);
      it->fd = -1;
    }
  }
  std::erase_if(clients, [](const PipeClient& c) { return c.fd < 0; });
}

bool PipeServer::idle(const PipeClient& c) const {
  return !c.writing && !c.asking && !c.refusal && c.inbox.empty() && c.accepted_turn < turn;
}

bool PipeServer::may_give_way(const PipeClient& c) const { return idle(c) || refused_while_sending(c); }

void PipeServer::accept_clients() {
  for (;;) {
    // All places taken: the longest idle client makes room for a waiting one,
    // else one whose request was refused while it was still sending it.
    const bool full = clients.size() >= limits.max_clients;
    auto make_room = clients.end();
    if (full) {
      make_room = std::find_if(clients.begin(), clients.end(), [this](const PipeClient& c) { return idle(c); });
      if (make_room == clients.end())
        make_room = std::find_if(clients.begin(), clients.end(), refused_while_sending);
      if (make_room == clients.end()) return;
    }
    int fd = -1;
    switch (local_accept(pipe, fd)) {
      case AcceptResult::client: {
        if (full) {
          close_saying(*make_room, make_room->refusal ? make_room->refusal : kPipeMadeRoomReply);
          clients.erase(make_room);
        }
        PipeClient c;
        c.id = ++next_id;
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
  take_replies();
  const bool listening =
      pipe.fd >= 0 && (clients.size() < limits.max_clients ||
                       std::any_of(clients.begin(), clients.end(), [this](const PipeClient& c) { return may_give_way(c); }));
  // A client whose request is with the handler is not looked at until its reply
  // comes (poll passes over a negative descriptor); no time runs for it.
  std::vector<LocalPollItem> items;
  items.reserve(clients.size() + 2);
  for (const PipeClient& c : clients) items.push_back({c.asking ? -1 : c.fd, c.writing, false});
  items.push_back({mailbox->waker, false, false});
  if (listening) items.push_back({pipe.fd, false, false});
  // Wake up for the nearest deadline.
  const Clock::time_point turn_start = now();
  int wait = timeout_ms;
  for (const PipeClient& c : clients) {
    if (c.asking) continue;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(c.deadline - turn_start).count();
    const int ms = left <= 0 ? 0 : int(std::min<long long>(left, 1 << 30));
    if (wait < 0 || ms < wait) wait = ms;
  }
  if (local_poll(items.data(), items.size(), wait) < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return;
  }
  // A client is out of time when its deadline had passed by the time it was seen
  // not ready.
  const Clock::time_point polled_at = now();
  const size_t polled = clients.size();
  for (size_t i = 0; i < polled; ++i) {
    PipeClient& c = clients[i];
    if (c.asking) continue;
    bool keep = true;
    if (items[i].ready) keep = c.writing ? write_reply(c) : read_request(c);
    if (keep && !c.asking && polled_at >= c.deadline) {
      // Out of time: one that was sent its reply is not reading; one still
      // sending hears why it goes.
      if (!c.writing)
        close_saying(c, c.refusal ? std::string(c.refusal) : pipe_out_of_time_reply(limits.client_time));
      keep = false;
    }
    if (!keep && c.fd >= 0) {
      local_close(c.fd);
      c.fd = -1;
    }
  }
  std::erase_if(clients, [](const PipeClient& c) { return c.fd < 0; });
  take_replies();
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
  auto* server = new PipeServer{path, listener, std::move(handler), limits};
  if (server->mailbox->waker < 0) {
    local_close_listener_socket(server->pipe);
    local_close(server->pipe.lock_fd);
    delete server;
    return false;
  }
  std::thread([server] { server->run(); }).detach();
  return true;
}

bool start_pipe_server(PipeHandler handler) {
  return start_pipe_server_at(live_pipe_name(), std::move(handler));
}

}  // namespace quorvane
