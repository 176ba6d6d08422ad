/*
 * Looks up the effective user's name and starts child processes through posix_spawn, with no
 * shell. Both starters build a null-terminated argument vector over strings they own and redirect
 * the child's descriptors by file actions. They differ in the end: spawn_detached leaves the wait
 * to a background thread, while run_program drains the output and then waits itself.
 */
#include "platform/system.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace quorvane {

std::string current_user_name() {
  // sysconf gives -1 when there is no fixed limit, and the fallback size is used then.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buf(size > 0 ? size_t(size) : 16384, '\0');
  passwd pw;
  passwd* result = nullptr;
  // A user without an entry gives return code 0 with a null result, so both are tested.
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result || !pw.pw_name)
    return {};
  return pw.pw_name;
}

bool spawn_detached(const std::string& program, const std::vector<std::string>& args,
                    const std::string& working_folder) {
  std::vector<std::string> owned;
  owned.reserve(args.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken once `owned` is complete, since moving a string can move its
  // characters.
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The folder changes before the program is executed, so a relative `program` is looked up from
  // there.
  if (!working_folder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

int run_program(const std::string& program, const std::vector<std::string>& args,
                std::string* output) {
  std::vector<std::string> owned;
  owned.reserve(args.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipe_fd[2] = {-1, -1};
  // Close-on-exec keeps both pipe ends out of the child; the copy made on descriptor 1 does not
  // carry the flag.
  if (output && pipe2(pipe_fd, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    if (output) close(pipe_fd[0]), close(pipe_fd[1]);
    return -1;
  }
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (output)
    posix_spawn_file_actions_adddup2(&actions, pipe_fd[1], 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (output) {
    // Our copy of the write end has to go first, or the read loop would never see the end of the
    // stream.
    close(pipe_fd[1]);
    if (rc == 0) {
      char buf[4096];
      for (ssize_t n; (n = read(pipe_fd[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
          if (errno == EINTR) continue;
          break;
        }
        // Reading goes on past the limit with the bytes dropped, so that the child does not block
        // on a full pipe.
        if (output->size() < (size_t(1) << 20)) output->append(buf, size_t(n));
      }
    }
    close(pipe_fd[0]);
  }
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace quorvane
