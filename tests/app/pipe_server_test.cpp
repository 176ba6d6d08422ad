#include "app/pipe_server.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app_test_support.h"
#include "platform/local_socket.h"
#include "platform/system.h"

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
  ASSERT_TRUE(quorvane::start_pipe_server([&](const std::string& r) {
    ++calls;
    last = r;
    return r == "big" ? std::string(200000, 'x')
                      : "{\"ok\":true,\"echo\":" + std::to_string(r.size()) + "}";
  }));
  const std::string path = quorvane::live_pipe_name();
  EXPECT_EQ(path, runtime.path() + "/" + quorvane::live_pipe_leaf(quorvane::current_user_name()));

  EXPECT_EQ(round_trip(path, "{\"cmd\":\"status\"}\r\n"), "{\"ok\":true,\"echo\":16}\n");
  EXPECT_EQ(last, "{\"cmd\":\"status\"}");
  EXPECT_EQ(round_trip(path, "a\nb\n"), "{\"ok\":true,\"echo\":3}\n");  // inner line feeds stay
  EXPECT_EQ(last, "a\nb");
  EXPECT_EQ(round_trip(path, "\r\n\n"), "");  // only line breaks: no reply, no call
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(round_trip(path, "big\n"), std::string(200000, 'x') + "\n");

  // The socket is the user's alone, in a folder only the user can enter.
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(runtime.path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);

  // A second server for the same user does not start.
  EXPECT_FALSE(
      quorvane::start_pipe_server([](const std::string&) { return std::string("second"); }));
  EXPECT_EQ(round_trip(path, "x\n"), "{\"ok\":true,\"echo\":1}\n");
}

TEST_F(PipeServerTest, OversizedRequestsAreRefused) {
  std::atomic<int> calls{0};
  const std::string path = runtime.file("big.sock");
  ASSERT_TRUE(quorvane::start_pipe_server_at(path, [&](const std::string&) {
    ++calls;
    return std::string("{}");
  }));
  const std::string reply =
      round_trip(path, std::string(quorvane::kPipeMaxRequestBytes + 70000, 'a') + "\n");
  EXPECT_EQ(reply, std::string(quorvane::kPipeTooLargeReply) + "\n");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(round_trip(path, "ok\n"), "{}\n");  // and the next client is served
}

TEST_F(PipeServerTest, StaleSocketFilesAreReplacedAndForeignFoldersRefused) {
  const std::string path = runtime.file("stale.sock");
  runtime.write("stale.sock", "left behind by a process that ended");
  ASSERT_TRUE(
      quorvane::start_pipe_server_at(path, [](const std::string&) { return std::string("{}"); }));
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
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  // The socket sits in a folder everyone may enter, so only the peer check stands
  // between another user and the handler.
  ScratchFolder open_folder;
  chmod(open_folder.path().c_str(), 0755);
  const std::string path = open_folder.file("open.sock");
  std::atomic<int> calls{0};
  ASSERT_TRUE(quorvane::start_pipe_server_at(path, [&](const std::string&) {
    ++calls;
    return std::string("{\"secret\":1}");
  }));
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
