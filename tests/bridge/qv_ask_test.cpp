// scripts/qv-ask, the command-line client of the assistant socket: it talks to an
// editor of our own user and sends nothing to a socket another user serves.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "app/pipe_server.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace {

using quorvane::test::CommandResult;
using quorvane::test::ScratchFolder;

CommandResult qv_ask(const std::string& socket, const std::string& request) {
  return quorvane::test::run_command("/usr/bin/python3 '" + std::string(QV_SOURCE_DIR) + "/scripts/qv-ask' --socket '" +
                                     socket + "' '" + request + "' 2>&1");
}

TEST(QvAsk, AsksAnEditorOfOurOwnUser) {
  QV_NEED_ORACLE(quorvane::test::have_program("/usr/bin/python3"), "python3");
  ScratchFolder folder;
  const std::string path = folder.file("mine.sock");
  ASSERT_TRUE(quorvane::start_pipe_server_at(path, [](std::string r, quorvane::PipeReply reply) {
    reply(r == "{\"cmd\":\"status\"}" ? "{\"ok\":true}" : "{\"ok\":false}");
  }));
  const CommandResult r = qv_ask(path, "{\"cmd\":\"status\"}");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "{\"ok\":true}\n");
}

TEST(QvAsk, SendsNothingToAServerOfAnotherUser) {
  // Only root can serve a socket as another user here; scripts/test (run as root
  // in CI) must not pass without this check, so there it fails, by hand it skips.
  if (geteuid() != 0) {
    const char* why = "serving as another user needs root: run the tests as root (as CI does)";
    if (quorvane::test::oracles_required()) GTEST_FAIL() << why << " (scripts/test requires it)";
    GTEST_SKIP() << why << " (skipped outside scripts/test)";
  }
  QV_NEED_ORACLE(quorvane::test::have_program("/usr/bin/python3"), "python3");
  ScratchFolder folder;
  chmod(folder.path().c_str(), 0777);  // the other user makes its socket here
  const std::string path = folder.file("planted.sock");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A stand-in that would answer for the editor: it counts what it is sent.
    close(ready[0]);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 1) != 0) _exit(4);
    chmod(path.c_str(), 0666);
    if (write(ready[1], "r", 1) != 1) _exit(4);
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20000) != 1) _exit(6);
    const int client = accept(fd, nullptr, nullptr);
    size_t got = 0;
    char buf[256];
    pollfd c{client, POLLIN, 0};
    while (poll(&c, 1, 5000) == 1) {
      const ssize_t n = read(client, buf, sizeof buf);
      if (n <= 0) break;
      got += size_t(n);
    }
    const char reply[] = "{\"ok\":true,\"impostor\":true}\n";
    (void)!send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);  // qv-ask may be gone
    _exit(got == 0 ? 0 : 5);
  }
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the other user's server did not start";
  close(ready[0]);
  const CommandResult r = qv_ask(path, "{\"cmd\":\"status\"}");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("served by user id 65534"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("impostor"), std::string::npos) << r.output;
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3 no user switch, 4 no socket, 5 the request was sent, 6 no connection";
}

}  // namespace
