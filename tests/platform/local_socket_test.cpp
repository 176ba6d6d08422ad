// The listener's peer check: a client of our own user id is taken, one of another
// user id is cut off at accept, before anything it sends is read.
#include "platform/local_socket.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/oracle.h"
#include "support/scratch_folder.h"

using namespace quorvane;

namespace {

// The next waiting client, after waiting up to two seconds for one.
AcceptResult accept_next(LocalListener& listener, int& fd) {
  pollfd p{listener.fd, POLLIN, 0};
  if (::poll(&p, 1, 2000) != 1) return AcceptResult::none;
  return local_accept(listener, fd);
}

}  // namespace

TEST(LocalSocket, PeersOfAnotherUserAreCutOffAtAccept) {
  if (geteuid() != 0) {
    const char* why = "acting as another user needs root: run the tests as root (as CI does)";
    if (test::oracles_required()) GTEST_FAIL() << why << " (scripts/test requires it)";
    GTEST_SKIP() << why << " (skipped outside scripts/test)";
  }
  test::ScratchFolder folder;
  chmod(folder.path().c_str(), 0755);  // anyone may reach the socket: only the peer check stands
  LocalListener listener;
  ASSERT_TRUE(local_listen_first(folder.file("peer.sock"), listener));
  chmod(listener.path.c_str(), 0666);

  const int own = local_connect(listener.path);
  ASSERT_GE(own, 0);
  int fd = -1;
  EXPECT_EQ(accept_next(listener, fd), AcceptResult::client);
  EXPECT_GE(fd, 0);
  local_close(fd);
  local_close(own);

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    const int c = local_connect(listener.path);
    if (c < 0) _exit(4);
    char b;
    _exit(local_read(c, &b, 1) == 0 ? 0 : 5);  // the server hangs up without a word
  }
  EXPECT_EQ(accept_next(listener, fd), AcceptResult::foreign_peer);
  EXPECT_EQ(fd, -1);
  if (fd >= 0) local_close(fd);  // let a wrongly taken child end
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3 no user switch, 4 no connection, 5 not hung up";
  local_close_listener_socket(listener);
}
