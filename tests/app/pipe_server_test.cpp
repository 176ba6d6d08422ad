#include "app/pipe_server.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app_test_support.h"
#include "platform/local_socket.h"
#include "platform/system.h"
#include "support/oracle.h"

using qvtest::ScratchFolder;

namespace {

// A small client: one request, then everything the server sends until it closes.
std::string round_trip(const std::string& path, const std::string& request,
                       bool* connected = nullptr) {
  const int fd = quorvane::local_connect(path);
  if (connected) *connected = fd >= 0;
  if (fd < 0) return "<no connection>";
  size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = quorvane::local_write(fd, request.data() + sent, request.size() - sent);
    if (n <= 0) break;
    sent += size_t(n);
  }
  std::string reply;
  char buf[65536];
  for (ssize_t n; (n = quorvane::local_read(fd, buf, sizeof buf)) > 0;)
    reply.append(buf, size_t(n));
  quorvane::local_close(fd);
  return reply;
}

using Clock = std::chrono::steady_clock;

// The same exchange with a time limit for the whole of it, so that a stalled
// server fails the test instead of hanging it: "<timeout>" when the limit passed,
// "<reset>" when the server stopped taking the request before its end.
std::string timed_round_trip(const std::string& path, const std::string& request,
                             std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  const int fd = quorvane::local_connect(path);
  if (fd < 0) return "<no connection>";
  auto wait_for = [&](short events) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, int(left.count())) == 1;
  };
  size_t sent = 0;
  while (sent < request.size()) {
    if (!wait_for(POLLOUT)) {
      ::close(fd);
      return "<timeout>";
    }
    const ssize_t n = quorvane::local_write(fd, request.data() + sent, request.size() - sent);
    if (n <= 0) {
      ::close(fd);
      return "<reset>";
    }
    sent += size_t(n);
  }
  std::string reply;
  char buf[65536];
  for (;;) {
    if (!wait_for(POLLIN)) {
      ::close(fd);
      return "<timeout>";
    }
    const ssize_t n = quorvane::local_read(fd, buf, sizeof buf);
    if (n <= 0) break;
    reply.append(buf, size_t(n));
  }
  ::close(fd);
  return reply;
}

// A connection made without waiting: -1 when the listener's queue is full.
int connect_without_waiting(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.data(), path.size());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A server clock that stands still until the test moves it (in milliseconds), so
// that no client runs out of time however loaded the machine is. The server
// thread outlives the test, so it shares the count.
std::shared_ptr<std::atomic<int64_t>> stopped_clock(quorvane::PipeLimits& limits) {
  auto ms = std::make_shared<std::atomic<int64_t>>(0);
  limits.clock = [ms] { return Clock::time_point(std::chrono::milliseconds(ms->load())); };
  return ms;
}

// Everything a client has read until the server closes.
std::string reply_of(int fd) {
  std::string reply;
  char buf[4096];
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, 20000) == 1) {
    const ssize_t n = quorvane::local_read(fd, buf, sizeof buf);
    if (n <= 0) break;
    reply.append(buf, size_t(n));
  }
  quorvane::local_close(fd);
  return reply;
}

// A handler that answers every request before it returns.
template <class Fn>
quorvane::PipeHandler answering(Fn fn) {
  return [fn](std::string request, quorvane::PipeReply reply) { reply(fn(request)); };
}

// Each test serves its own socket in its own private folder.
class PipeServerTest : public ::testing::Test {
 protected:
  ScratchFolder runtime;  // mode 0700, ours
  qvtest::ScopedEnv env{"XDG_RUNTIME_DIR", runtime.path()};
};

}  // namespace

TEST(PipeName, UserNamesBecomeSafeFileNames) {
  EXPECT_EQ(quorvane::live_pipe_leaf("Ann Lee"), "quorvane-live-Ann_Lee");
  EXPECT_EQ(quorvane::live_pipe_leaf("a-b_C9"), "quorvane-live-a-b_C9");
  EXPECT_EQ(quorvane::live_pipe_leaf("x/../y\xC3\xA9"), "quorvane-live-x____y__");
  EXPECT_EQ(quorvane::live_pipe_leaf(""), "quorvane-live-user");
}

TEST_F(PipeServerTest, OneRequestLineInOneReplyLineOut) {
  std::atomic<int> calls{0};
  std::string last;
  ASSERT_TRUE(quorvane::start_pipe_server(answering([&](const std::string& r) {
    ++calls;
    last = r;
    return r == "big" ? std::string(200000, 'x')
                      : "{\"ok\":true,\"echo\":" + std::to_string(r.size()) + "}";
  })));
  const std::string path = quorvane::live_pipe_name();
  EXPECT_EQ(path, runtime.path() + "/" + quorvane::live_pipe_leaf(quorvane::current_user_name()));

  EXPECT_EQ(round_trip(path, "{\"cmd\":\"status\"}\r\n"), "{\"ok\":true,\"echo\":16}\n");
  EXPECT_EQ(last, "{\"cmd\":\"status\"}");
  EXPECT_EQ(round_trip(path, "\r\n\n"), "");  // only line breaks: no reply, no call
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(round_trip(path, "big\n"), std::string(200000, 'x') + "\n");

  // The socket is the user's alone, in a folder only the user can enter.
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(runtime.path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);

  // A second server for the same user does not start.
  EXPECT_FALSE(quorvane::start_pipe_server(answering([](const std::string&) { return std::string("second"); })));
  EXPECT_EQ(round_trip(path, "x\n"), "{\"ok\":true,\"echo\":1}\n");
}

TEST_F(PipeServerTest, OversizedRequestsAreRefused) {
  std::atomic<int> calls{0};
  const std::string path = runtime.file("big.sock");
  quorvane::PipeLimits limits;
  stopped_clock(limits);  // sending 40 MB may take long: no time-out here
  ASSERT_TRUE(quorvane::start_pipe_server_at(path, answering([&](const std::string&) {
                                                ++calls;
                                                return std::string("{}");
                                              }),
                                              limits));
  const std::string reply =
      round_trip(path, std::string(quorvane::kPipeMaxRequestBytes + 70000, 'a') + "\n");
  EXPECT_EQ(reply, std::string(quorvane::kPipeTooLargeReply) + "\n");
  // Far over the cap, the client still gets to send it all and read the answer.
  EXPECT_EQ(timed_round_trip(path, std::string(quorvane::kPipeMaxRequestBytes + (8 << 20), 'b') + "\n",
                             std::chrono::seconds(20)),
            std::string(quorvane::kPipeTooLargeReply) + "\n");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(round_trip(path, "ok\n"), "{}\n");  // and the next client is served
}

// A reply is whole or refused before any of it is sent: one over the bound is
// replaced by a refusal that says why; a long one within it gets time to be read
// in proportion to its length (a 30 MB list once stopped mid-line after 10 s).
TEST_F(PipeServerTest, RepliesOverTheBoundAreRefusedAndLongOnesGetTheirTime) {
  const std::string path = runtime.file("replies.sock");
  quorvane::PipeLimits limits;
  limits.max_reply_bytes = 1 << 20;
  limits.client_time = std::chrono::seconds(10);
  const auto clock_ms = stopped_clock(limits);
  const std::string long_reply(900 << 10, 'y');  // more than the socket buffers hold
  ASSERT_TRUE(quorvane::start_pipe_server_at(path, answering([&](const std::string& r) {
                                                return r == "huge" ? std::string(2 << 20, 'x')
                                                       : r == "long" ? long_reply
                                                                     : "re:" + r;
                                              }),
                                              limits));
  EXPECT_EQ(timed_round_trip(path, "huge\n", std::chrono::seconds(20)),
            quorvane::pipe_too_large_reply(2 << 20, 1 << 20) + "\n");
  EXPECT_EQ(quorvane::pipe_too_large_reply(2 << 20, 1 << 20),
            "{\"ok\":false,\"error\":\"the reply would be 2097152 bytes, more than the 1048576 a reply may hold: "
            "ask for less at once\"}");

  // A client that takes 10.5 s over 900 KB still gets all of it (10 s and 0.88 s).
  const int fd = quorvane::local_connect(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "long\n", 5), 5);
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 20000), 1);  // the reply has begun and fills the buffers
  *clock_ms += 10500;
  ASSERT_EQ(timed_round_trip(path, "x\n", std::chrono::seconds(20)), "re:x\n");  // the server looks again
  EXPECT_EQ(reply_of(fd), long_reply + "\n");
}

TEST_F(PipeServerTest, ARequestBeyondTheDiscardBoundIsRefusedAndCut) {
  std::atomic<int> calls{0};
  const std::string path = runtime.file("cut.sock");
  quorvane::PipeLimits limits;
  limits.max_request_bytes = 64 << 10;
  limits.max_discard_bytes = 256 << 10;
  stopped_clock(limits);
  ASSERT_TRUE(quorvane::start_pipe_server_at(path, answering([&](const std::string&) {
                                                ++calls;
                                                return std::string("{}");
                                              }),
                                              limits));
  // Just over the cap: read to its end and refused.
  EXPECT_EQ(timed_round_trip(path, std::string((64 << 10) + 1, 'a') + "\n", std::chrono::seconds(5)),
            std::string(quorvane::kPipeTooLargeReply) + "\n");
  // Endless: the server stops reading after the bound and hangs up.
  const std::string endless = timed_round_trip(path, std::string(16 << 20, 'a'), std::chrono::seconds(5));
  EXPECT_NE(endless, "<timeout>");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(timed_round_trip(path, "ok\n", std::chrono::seconds(2)), "{}\n");
}

TEST_F(PipeServerTest, IdleAndStuckClientsDoNotHoldUpTheOthers) {
  const std::string path = runtime.file("idle.sock");
  quorvane::PipeLimits limits;
  limits.client_time = std::chrono::seconds(3);
  const auto clock_ms = stopped_clock(limits);
  ASSERT_TRUE(quorvane::start_pipe_server_at(
      path, answering([](const std::string& r) { return r == "big" ? std::string(8 << 20, 'x') : "re:" + r; }),
      limits));
  // One client connects and then says nothing; another asks for a large reply and
  // never reads it. Once that reply begins to arrive the server has taken both.
  const int idle = quorvane::local_connect(path);
  const int stuck = quorvane::local_connect(path);
  ASSERT_GE(idle, 0);
  ASSERT_GE(stuck, 0);
  ASSERT_EQ(quorvane::local_write(stuck, "big\n", 4), 4);
  pollfd s{stuck, POLLIN, 0};
  ASSERT_EQ(::poll(&s, 1, 20000), 1);
  // The others are answered while the server's clock stands still, so a server
  // that waited for the idle client before serving them would never answer.
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(timed_round_trip(path, "n" + std::to_string(i) + "\n", std::chrono::seconds(20)),
              "re:n" + std::to_string(i) + "\n");
  pollfd p{idle, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 0) << "the idle client was let go before its time";
  // Its time up, the idle client is told so and disconnected the next time the
  // server looks (a new client wakes it).
  *clock_ms += 3000;
  EXPECT_EQ(timed_round_trip(path, "w\n", std::chrono::seconds(20)), "re:w\n");
  EXPECT_EQ(reply_of(idle), quorvane::pipe_out_of_time_reply(std::chrono::seconds(3)) + "\n");
  quorvane::local_close(stuck);
}

// A client whose request does not end in its time is told why before the server
// closes the connection: one too large for the server, sent without a line end
// (40 MiB with the real limits), hears that it is too large; half a request,
// that none came whole in time.
TEST_F(PipeServerTest, AClientOutOfTimeIsToldWhy) {
  const std::string path = runtime.file("late.sock");
  quorvane::PipeLimits limits;
  limits.max_request_bytes = 64 << 10;
  limits.client_time = std::chrono::seconds(10);
  const auto clock_ms = stopped_clock(limits);
  ASSERT_TRUE(quorvane::start_pipe_server_at(path, answering([](const std::string& r) { return "re:" + r; }), limits));
  const struct {
    std::string sent;
    std::string told;
  } cases[] = {
      {std::string((80 << 10), 'a'), quorvane::kPipeTooLargeReply},
      {"{\"cmd\":\"sta", quorvane::pipe_out_of_time_reply(std::chrono::seconds(10))},
  };
  for (const auto& c : cases) {
    const int fd = quorvane::local_connect(path);
    ASSERT_GE(fd, 0);
    for (size_t sent = 0; sent < c.sent.size();) {
      const ssize_t n = ::write(fd, c.sent.data() + sent, c.sent.size() - sent);
      ASSERT_GT(n, 0);
      sent += size_t(n);
    }
    // Everything sent has been read once another client is answered after it.
    ASSERT_EQ(timed_round_trip(path, "x\n", std::chrono::seconds(20)), "re:x\n");
    *clock_ms += 10000;
    ASSERT_EQ(timed_round_trip(path, "y\n", std::chrono::seconds(20)), "re:y\n");  // wakes the server
    EXPECT_EQ(reply_of(fd), c.told + "\n") << c.sent.substr(0, 20);
  }
}

// Connections that say nothing hold no place another client needs: with every
// place taken by them, a request is still answered at once (the server's clock
// stands still, so none of them runs out of time), the longest idle giving way.
TEST_F(PipeServerTest, IdleConnectionsGiveTheirPlacesToWaitingClients) {
  const std::string path = runtime.file("crowd.sock");
  quorvane::PipeLimits limits;
  limits.max_clients = 4;
  stopped_clock(limits);
  ASSERT_TRUE(quorvane::start_pipe_server_at(path, answering([](const std::string& r) { return "re:" + r; }), limits));
  std::vector<int> idle;
  for (int i = 0; i < 20; ++i) {
    idle.push_back(quorvane::local_connect(path));
    ASSERT_GE(idle.back(), 0);
  }
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(timed_round_trip(path, "status" + std::to_string(i) + "\n", std::chrono::seconds(20)),
              "re:status" + std::to_string(i) + "\n");
  // The first idle connections were let go, each told why.
  EXPECT_EQ(reply_of(idle.front()), std::string(quorvane::kPipeMadeRoomReply) + "\n");
  idle.front() = -1;
  // A client that has begun its request keeps its place however crowded it gets.
  const int talking = quorvane::local_connect(path);
  ASSERT_EQ(timed_round_trip(path, "seen\n", std::chrono::seconds(20)), "re:seen\n");
  ASSERT_EQ(quorvane::local_write(talking, "ha", 2), 2);
  ASSERT_EQ(timed_round_trip(path, "again\n", std::chrono::seconds(20)), "re:again\n");
  for (int i = 0; i < 8; ++i) idle.push_back(quorvane::local_connect(path));
  ASSERT_EQ(timed_round_trip(path, "more\n", std::chrono::seconds(20)), "re:more\n");
  ASSERT_EQ(quorvane::local_write(talking, "lf\n", 3), 3);
  std::string reply;
  pollfd t{talking, POLLIN, 0};
  while (::poll(&t, 1, 20000) == 1) {
    char buf[64];
    const ssize_t n = quorvane::local_read(talking, buf, sizeof buf);
    if (n <= 0) break;
    reply.append(buf, size_t(n));
  }
  EXPECT_EQ(reply, "re:half\n");
  quorvane::local_close(talking);
  for (int fd : idle)
    if (fd >= 0) quorvane::local_close(fd);
}


// With one place, two clients that both send a request are both answered, in
// turn: the first to connect is never dropped for the second.
TEST_F(PipeServerTest, OnePlaceServesTwoClientsInTurn) {
  const std::string path = runtime.file("one.sock");
  quorvane::PipeLimits limits;
  limits.max_clients = 1;
  stopped_clock(limits);
  ASSERT_TRUE(quorvane::start_pipe_server_at(path, answering([](const std::string& r) { return "re:" + r; }), limits));
  // The first sends at once, so it is never a connection that says nothing.
  const int first = quorvane::local_connect(path);
  ASSERT_GE(first, 0);
  ASSERT_EQ(quorvane::local_write(first, "a\n", 2), 2);
  const int second = quorvane::local_connect(path);
  ASSERT_GE(second, 0);
  ASSERT_EQ(quorvane::local_write(second, "b\n", 2), 2);
  EXPECT_EQ(reply_of(first), "re:a\n");
  EXPECT_EQ(reply_of(second), "re:b\n");
}

// A request whose answer takes long holds up nobody: others are read and
// answered meanwhile, a burst of clients included, and no client time runs for
// it while the handler has it (the server's clock moves past two client times).
TEST_F(PipeServerTest, ARequestTheHandlerHoldsKeepsNobodyWaiting) {
  const std::string path = runtime.file("slow.sock");
  quorvane::PipeLimits limits;
  limits.client_time = std::chrono::milliseconds(1500);
  const auto clock_ms = stopped_clock(limits);
  std::mutex m;
  quorvane::PipeReply held;
  ASSERT_TRUE(quorvane::start_pipe_server_at(
      path,
      [&](std::string r, quorvane::PipeReply reply) {
        if (r != "slow") return reply("re:" + r);
        std::lock_guard<std::mutex> lock(m);
        held = std::move(reply);
      },
      limits));
  const int slow = quorvane::local_connect(path);
  ASSERT_GE(slow, 0);
  ASSERT_EQ(quorvane::local_write(slow, "slow\n", 5), 5);
  for (;;) {
    std::lock_guard<std::mutex> lock(m);
    if (held) break;
  }
  std::vector<int> burst;
  for (int i = 0; i < 32; ++i) burst.push_back(connect_without_waiting(path));
  for (size_t i = 0; i < burst.size(); ++i) {
    ASSERT_GE(burst[i], 0) << "connection " << i << " refused";
    ASSERT_EQ(::write(burst[i], "b\n", 2), 2);
  }
  for (int fd : burst) EXPECT_EQ(reply_of(fd), "re:b\n");
  *clock_ms += 2 * limits.client_time.count();
  ASSERT_EQ(timed_round_trip(path, "later\n", std::chrono::seconds(20)), "re:later\n");
  pollfd p{slow, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 0) << "the held request's client was let go";
  {
    std::lock_guard<std::mutex> lock(m);
    held("re:slow");
  }
  EXPECT_EQ(reply_of(slow), "re:slow\n");
}

// Every line is a request of its own, answered in order on the connection; a
// last line without a line end is served when the client stops sending.
TEST_F(PipeServerTest, EveryLineIsARequestAnsweredInOrder) {
  const std::string path = runtime.file("lines.sock");
  quorvane::PipeLimits limits;
  stopped_clock(limits);
  std::vector<std::string> seen;
  std::mutex m;
  ASSERT_TRUE(quorvane::start_pipe_server_at(path, answering([&](const std::string& r) {
                                                std::lock_guard<std::mutex> lock(m);
                                                seen.push_back(r);
                                                return "re:" + r;
                                              }),
                                              limits));
  EXPECT_EQ(timed_round_trip(path, "a\nb\r\n\n\nc\n", std::chrono::seconds(20)), "re:a\nre:b\nre:c\n");
  // The same lines in one write with the last one unfinished: the client closes its side.
  const int fd = quorvane::local_connect(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(quorvane::local_write(fd, "x\ny\nz", 5), 5);
  ::shutdown(fd, SHUT_WR);
  EXPECT_EQ(reply_of(fd), "re:x\nre:y\nre:z\n");
  std::lock_guard<std::mutex> lock(m);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "x", "y", "z"}));
}

// Unfinished lines share one budget: however many clients hold half a request,
// the server keeps no more than it allows, the longest unfinished line being
// refused when another needs the room, and short requests always get through,
// even with every place taken (a refused client gives its place up).
TEST_F(PipeServerTest, UnfinishedLinesShareOneBudget) {
  const std::string path = runtime.file("budget.sock");
  quorvane::LocalListener listener;
  ASSERT_TRUE(quorvane::local_listen_first(path, listener));
  quorvane::PipeLimits limits;
  limits.max_request_bytes = 512 << 10;
  limits.max_held_bytes = 512 << 10;
  limits.max_clients = 8;
  stopped_clock(limits);
  quorvane::PipeServer server{path, listener,
                              answering([](const std::string& r) { return "re:" + std::to_string(r.size()); }),
                              limits};
  constexpr int kClients = 8;
  constexpr size_t kLine = 200 << 10;
  std::vector<int> fds;
  for (int i = 0; i < kClients; ++i) fds.push_back(quorvane::local_connect(path));
  std::atomic<bool> done{false};
  std::vector<std::string> replies(kClients);
  std::string short_reply;
  std::thread clients([&] {
    const std::string part(kLine, 'x');
    for (int fd : fds) {
      for (size_t sent = 0; sent < part.size();) {
        const ssize_t n = ::write(fd, part.data() + sent, part.size() - sent);
        if (n <= 0) break;
        sent += size_t(n);
      }
    }
    short_reply = timed_round_trip(path, "short\n", std::chrono::seconds(20));
    for (int fd : fds) quorvane::local_write(fd, "\n", 1);  // fails on the one let go
    for (int i = 0; i < kClients; ++i) replies[size_t(i)] = reply_of(fds[size_t(i)]);
    done = true;
  });
  size_t most = 0;
  while (!done) {
    server.serve_once(10);
    most = std::max(most, server.held_bytes());
  }
  clients.join();
  EXPECT_LE(most, limits.max_held_bytes);
  EXPECT_EQ(short_reply, "re:5\n");
  // The one that made room (refused while it was still sending) heard its
  // refusal before it went.
  int refused = 0, answered = 0;
  for (const std::string& r : replies) {
    if (r == std::string(quorvane::kPipeCrowdedReply) + "\n") ++refused;
    if (r == "re:" + std::to_string(kLine) + "\n") ++answered;
  }
  EXPECT_GE(refused, 2);
  EXPECT_GE(answered, 1);
  EXPECT_EQ(refused + answered, kClients);
  quorvane::local_close_listener_socket(server.pipe);
  quorvane::local_close(server.pipe.lock_fd);
}

TEST_F(PipeServerTest, StaleSocketFilesAreReplacedAndForeignFoldersRefused) {
  const std::string path = runtime.file("stale.sock");
  runtime.write("stale.sock", "left behind by a process that ended");
  ASSERT_TRUE(quorvane::start_pipe_server_at(path, answering([](const std::string&) { return std::string("{}"); })));
  EXPECT_EQ(round_trip(path, "r\n"), "{}\n");

  // A runtime folder that others may write is not used for the socket.
  ScratchFolder open_folder;
  chmod(open_folder.path().c_str(), 0777);
  qvtest::ScopedEnv env2("XDG_RUNTIME_DIR", open_folder.path());
  const std::string folder = quorvane::local_socket_folder();
  EXPECT_NE(folder, open_folder.path());
  struct stat st;
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, geteuid());
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(PipeServerTest, PeersOfAnotherUserGetNoAnswer) {
  // Only root can act as another user here. scripts/test (which CI runs as root)
  // must not pass without this check, so there it fails; by hand it is skipped.
  if (geteuid() != 0) {
    const char* why =
        "acting as another user needs root: run the tests as root (as CI does) to check that "
        "peers of another user are refused";
    if (quorvane::test::oracles_required()) GTEST_FAIL() << why << " (scripts/test requires it)";
    GTEST_SKIP() << why << " (skipped outside scripts/test)";
  }
  // The socket sits in a folder everyone may enter, so only the peer check stands
  // between another user and the handler.
  ScratchFolder open_folder;
  chmod(open_folder.path().c_str(), 0755);
  const std::string path = open_folder.file("open.sock");
  std::atomic<int> calls{0};
  ASSERT_TRUE(quorvane::start_pipe_server_at(path, answering([&](const std::string&) {
    ++calls;
    return std::string("{\"secret\":1}");
  })));
  chmod(path.c_str(), 0666);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    bool connected = false;
    const std::string reply = round_trip(path, "{\"cmd\":\"list\"}\n", &connected);
    _exit(!connected ? 4 : reply.empty() ? 0 : 5);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3 no user switch, 4 no connection, 5 answered";
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(round_trip(path, "mine\n"), "{\"secret\":1}\n");
}
