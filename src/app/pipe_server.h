// The assistant connection's transport: a local stream socket served by a
// detached thread. Each line a client sends is one request and gets one reply
// line, in order; the connection closes once every line it sent is answered.
// The server never waits for an answer: it hands each request to the handler,
// goes on reading and answering every other client, and writes the reply when
// the handler gives it. Every connected client is read at once without
// blocking, so a client that connects and says nothing holds up nobody: it is
// dropped when its time is up, or sooner when all the places are taken and
// another client waits. What a request means is the handler's business.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/local_socket.h"

namespace quorvane {

// Takes the reply to one request: called once, from any thread.
using PipeReply = std::function<void(std::string reply)>;
// Called on the server thread with each request (line ends removed). It must not
// wait for the answer: it hands the request on and calls `reply` when the answer
// is there (or before it returns).
using PipeHandler = std::function<void(std::string request, PipeReply reply)>;

// Requests longer than this are refused with kPipeTooLargeReply instead of being
// read on without bound.
inline constexpr size_t kPipeMaxRequestBytes = size_t(32) << 20;
inline constexpr const char* kPipeTooLargeReply = "{\"ok\":false,\"error\":\"request too large\"}";
// Replies longer than this are not sent: the request is refused instead with
// pipe_too_large_reply, whole and before any of the reply goes out, as a request
// over kPipeMaxRequestBytes is.
inline constexpr size_t kPipeMaxReplyBytes = size_t(32) << 20;
std::string pipe_too_large_reply(size_t reply_bytes, size_t limit);
// The refusal of an unfinished request when the requests held at once are too many.
inline constexpr const char* kPipeCrowdedReply =
    "{\"ok\":false,\"error\":\"the editor is holding too many unfinished requests: this one was refused (send it "
    "again)\"}";
// The refusal of a client that had sent nothing, closed to make room for another
// when every place was taken.
inline constexpr const char* kPipeMadeRoomReply =
    "{\"ok\":false,\"error\":\"the editor holds as many connections as it takes: this one, which had sent "
    "nothing, was closed to make room for another (connect again)\"}";
// The refusal of a client closed because its request did not end (with a line
// feed, or by the client's end of sending) within `client_time`.
std::string pipe_out_of_time_reply(std::chrono::milliseconds client_time);
// Of every client this much of what it sent is not counted against max_held_bytes,
// so that short requests always get through.
inline constexpr size_t kPipeFreeBytesPerClient = size_t(64) << 10;

struct PipeLimits {
  size_t max_request_bytes = kPipeMaxRequestBytes;
  // Of an oversized request this much more is read and thrown away, so that the
  // client can finish sending and read the refusal; beyond it the refusal is sent
  // and the connection closed at once.
  size_t max_discard_bytes = size_t(256) << 20;
  // The bytes of requests read and not answered yet, over all clients (each
  // client's first kPipeFreeBytesPerClient not counted). Past it the client with
  // the longest unfinished line is refused with kPipeCrowdedReply and the rest of
  // that line thrown away, until what is held fits again.
  size_t max_held_bytes = 2 * kPipeMaxRequestBytes;
  // A client has this long after connecting (and after each reply, when it has
  // begun another line) to send its whole request, and again this long, plus a
  // second for each reply_bytes_per_second of the reply, to take its reply. While
  // the handler works on its request no time runs for it.
  std::chrono::milliseconds client_time{10000};
  size_t reply_bytes_per_second = size_t(1) << 20;
  // Longer replies are refused (kPipeMaxReplyBytes).
  size_t max_reply_bytes = kPipeMaxReplyBytes;
  // Connections held at once. When all are taken, a client waiting in the
  // listener's queue takes the place of the one that has been connected longest
  // without sending a byte (one that was seen idle for a whole turn), else of one
  // still sending a request already refused; while there is none, further
  // clients wait in the queue. A client let go so, or for its time, is told why
  // in one line before its connection is closed (kPipeMadeRoomReply, its
  // request's refusal, or pipe_out_of_time_reply), unless its reply was being
  // sent.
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
  uint64_t id = 0;
  int fd = -1;
  // Read and not handed on yet: whole lines waiting their turn, then an unfinished one.
  std::string inbox;
  size_t scanned = 0;                // the first `scanned` bytes of the inbox hold no line feed
  const char* refusal = nullptr;     // the unfinished line is thrown away as it comes, then refused so
  size_t discarded = 0;              // bytes of it thrown away
  bool asking = false;               // a request is with the handler
  size_t asked = 0;                  // its size
  bool ended = false;                // the client has finished sending
  bool close_after = false;          // nothing more is read or answered after the reply being sent
  bool writing = false;              // `reply` is being sent
  std::string reply;
  size_t sent = 0;
  std::chrono::steady_clock::time_point deadline;
  uint64_t accepted_turn = 0;  // the server's turn that took it
};

// Replies given by the handler and not yet taken by the server, and the waker
// that ends the server's wait for them. Shared with every PipeReply handed out.
struct PipeMailbox {
  std::mutex mutex;
  std::vector<std::pair<uint64_t, std::string>> replies;  // client id, reply
  int waker = -1;
  PipeMailbox();
  ~PipeMailbox();
};

struct PipeServer {
  std::string name;
  LocalListener pipe;
  PipeHandler handler;
  PipeLimits limits;
  std::vector<PipeClient> clients;  // in the order they were taken
  uint64_t turn = 0;                // serve_once calls so far
  std::shared_ptr<PipeMailbox> mailbox = std::make_shared<PipeMailbox>();
  uint64_t next_id = 0;  // the last client id given

  // The thread body: never returns.
  [[noreturn]] void run();
  // One turn: waits up to timeout_ms for the listener, the clients and the
  // handler's replies, then accepts, reads, hands on, writes what is ready and
  // drops clients whose time is up.
  void serve_once(int timeout_ms);
  // The bytes of requests held now as counted against max_held_bytes.
  size_t held_bytes() const;

 private:
  void accept_clients();
  // Has sent nothing though a whole turn has looked at it: it may give its place up.
  bool idle(const PipeClient& c) const;
  // May be let go for a waiting client: idle, or still sending a request that
  // was refused (it then hears nothing).
  bool may_give_way(const PipeClient& c) const;
  // Each of these is false when the client is done with (answered, gone or out of time).
  bool read_request(PipeClient& c);
  bool write_reply(PipeClient& c);
  bool next_request(PipeClient& c);  // hands on the next whole line, if any
  bool start_reply(PipeClient& c, std::string reply);
  bool after_reply(PipeClient& c);
  // Takes what the client has sent already, without waiting: false when nothing.
  bool more_sent(PipeClient& c);
  // All the client sent is dealt with: nothing waits in its inbox, it has not
  // ended, and nothing more has come (what has is taken: more_sent).
  bool all_dealt_with(PipeClient& c);
  void take_replies();
  void keep_within_budget();
  std::chrono::steady_clock::time_point now() const;
};

// Creates the socket as the first instance for this user and starts the detached
// server thread; false (nothing started) when another process already serves it
// or the socket cannot be made. Throws std::system_error when the thread cannot start.
bool start_pipe_server(PipeHandler handler);
// The same at an explicit path (tests use their own folder and limits).
bool start_pipe_server_at(const std::string& path, PipeHandler handler, PipeLimits limits = {});

}  // namespace quorvane
