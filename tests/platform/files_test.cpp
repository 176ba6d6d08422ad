#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using quorvane::test::ScratchFolder;

TEST(FileStatus, FoldersAndRegularFilesThroughLinks) {
  ScratchFolder dir;
  const std::string file = dir.write("a.txt", "x");
  const std::string folder = dir.file("sub");
  fs::create_directory(folder);
  fs::create_symlink(file, dir.file("file-link"));
  fs::create_symlink(folder, dir.file("folder-link"));
  fs::create_symlink(dir.file("gone"), dir.file("dangling"));
  struct Case {
    std::string path;
    bool folder, regular;
  } cases[] = {
      {file, false, true},
      {folder, true, false},
      {dir.file("file-link"), false, true},
      {dir.file("folder-link"), true, false},
      {dir.file("dangling"), false, false},
      {dir.file("missing"), false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quorvane::platform::is_folder(c.path), c.folder) << c.path;
    EXPECT_EQ(quorvane::platform::is_regular_file(c.path), c.regular) << c.path;
  }
}

// A reader's size bound holds to the byte: a file of the bound is read whole, one
// byte over it is refused with its size and nothing read.
TEST(InputFile, TheSizeBoundHoldsToTheByte) {
  ScratchFolder dir;
  const std::string path = dir.write("ten.mol", "0123456789");
  const struct {
    unsigned long long bound;
    quorvane::InputFile::Kind kind;
    size_t read;
  } cases[] = {{11, quorvane::InputFile::regular, 10}, {10, quorvane::InputFile::regular, 10},
               {9, quorvane::InputFile::too_large, 0}};
  for (const auto& c : cases) {
    std::string text = "left";
    const quorvane::InputFile f = quorvane::read_input_file(path, c.bound, text);
    EXPECT_EQ(f.kind, c.kind) << c.bound;
    EXPECT_EQ(f.size, 10u) << c.bound;
    EXPECT_EQ(text.size(), c.read) << c.bound;
  }
}

TEST(ProgramPath, NamesThisTestProgramAndItsFolder) {
  const std::string exe = quorvane::platform::program_file_path();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(fs::path(exe).filename(), "qv_platform_tests");
  EXPECT_TRUE(quorvane::platform::is_regular_file(exe));
  EXPECT_EQ(quorvane::exe_folder(), fs::path(exe).parent_path().string());
  quorvane::set_exe_folder_override("/elsewhere/");
  EXPECT_EQ(quorvane::exe_folder(), "/elsewhere");
  quorvane::set_exe_folder_override("");
  EXPECT_EQ(quorvane::exe_folder(), fs::path(exe).parent_path().string());
}

TEST(UserDataFolder, TheUsersConfigFolderUnlessTheProgramFolderWasSet) {
  ScratchFolder dir;
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  EXPECT_EQ(quorvane::user_data_folder(), dir.file("config") + "/quorvane");
  quorvane::set_exe_folder_override(dir.file("program"));
  EXPECT_EQ(quorvane::user_data_folder(), dir.file("program"));
  quorvane::set_exe_folder_override("");
  // Every missing level is made.
  const std::string deep = dir.file("config") + "/quorvane/presets";
  EXPECT_TRUE(quorvane::ensure_folder_path(deep));
  EXPECT_TRUE(fs::is_directory(deep));
  if (old)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

// The durable-write calls, recorded by the role of what they touch ("temp", "file"
// or "folder"), each passed on to the system unless it is the one to fail.
struct RecordedCalls {
  static inline std::vector<std::string> log;
  static inline std::map<int, std::string> roles;
  static inline std::string fail;  // e.g. "fsync temp"
  static inline int fail_errno = EIO;
  static inline std::string file;  // the target's path

  static std::string role(const std::string& path) {
    if (path == file) return "file";
    return path.find(".saving-") != std::string::npos ? "temp" : "folder";
  }
  static bool record(const std::string& entry) {
    log.push_back(entry);
    if (entry != fail) return true;
    errno = fail_errno;
    return false;
  }
  static const quorvane::platform::DurableWriteCalls& sys() {
    return quorvane::platform::system_durable_write_calls();
  }
  static constexpr quorvane::platform::DurableWriteCalls calls = {
      [](const char* path, unsigned mode) {
        if (!record("open " + role(path))) return -1;
        const int fd = sys().open_for_write(path, mode);
        roles[fd] = role(path);
        return fd;
      },
      [](int fd, const char* data, size_t n) {
        return record("write " + roles[fd]) ? sys().write(fd, data, n) : -1L;
      },
      [](int fd) { return record("fsync " + roles[fd]) ? sys().fsync(fd) : -1; },
      [](int fd) {
        const bool ok = record("close " + roles[fd]);
        sys().close(fd);
        return ok ? 0 : -1;
      },
      [](const char* from, const char* to) {
        return record("rename " + role(from) + " " + role(to)) ? sys().rename(from, to) : -1;
      },
      [](const char* path) {
        if (!record("open " + role(path))) return -1;
        const int fd = sys().open_folder(path);
        roles[fd] = role(path);
        return fd;
      },
  };
};

class DurableWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordedCalls::log.clear();
    RecordedCalls::fail.clear();
    RecordedCalls::fail_errno = EIO;
    RecordedCalls::file = dir.write("doc.qvd", "old");
    quorvane::platform::set_durable_write_calls(&RecordedCalls::calls);
  }
  void TearDown() override { quorvane::platform::set_durable_write_calls(nullptr); }
  size_t files_in_folder() const {
    return size_t(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
  }
  ScratchFolder dir;
};

TEST_F(DurableWrite, BytesReachTheDiskBeforeTheRenameAndTheRenameBeforeTheFolderSync) {
  ASSERT_TRUE(quorvane::platform::write_file_atomic(RecordedCalls::file, "new bytes"));
  EXPECT_EQ(RecordedCalls::log,
            (std::vector<std::string>{"open temp", "write temp", "fsync temp", "close temp",
                                      "rename temp file", "open folder", "fsync folder",
                                      "close folder"}));
  EXPECT_EQ(dir.read("doc.qvd"), "new bytes");
  EXPECT_EQ(files_in_folder(), 1u);
}

TEST_F(DurableWrite, AFailedStepLeavesTheOldFileAndNoTemporary) {
  const struct {
    const char* fail;
    bool ok;
  } cases[] = {
      {"open temp", false},   {"write temp", false}, {"fsync temp", false},
      {"close temp", false},  {"rename temp file", false},
      {"fsync folder", true},  // the rename has happened: the new file stands
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fail);
    dir.write("doc.qvd", "old");
    RecordedCalls::fail = c.fail;
    EXPECT_EQ(quorvane::platform::write_file_atomic(RecordedCalls::file, "new bytes"), c.ok);
    EXPECT_EQ(dir.read("doc.qvd"), c.ok ? "new bytes" : "old");
    EXPECT_EQ(files_in_folder(), 1u);
  }
}

// A failed save keeps why: the step's errno, in words a status line can show.
TEST_F(DurableWrite, AFailureKeepsItsCause) {
  const struct {
    const char* fail;
    int error;
    const char* text;
  } cases[] = {
      {"open temp", EROFS, "read-only file system"},
      {"write temp", ENOSPC, "no space left on the device"},
      {"close temp", EDQUOT, "disk quota exceeded"},  // a network file system reports late
      {"rename temp file", EACCES, "permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fail);
    RecordedCalls::fail = c.fail;
    RecordedCalls::fail_errno = c.error;
    EXPECT_FALSE(quorvane::platform::write_file_atomic(RecordedCalls::file, "new bytes"));
    EXPECT_EQ(quorvane::platform::last_write_error(), c.error);
    EXPECT_EQ(quorvane::platform::last_write_error_suffix(), std::string(": ") + c.text);
    EXPECT_EQ(dir.read("doc.qvd"), "old");
    EXPECT_EQ(files_in_folder(), 1u);
  }
  RecordedCalls::fail.clear();
  ASSERT_TRUE(quorvane::platform::write_file_atomic(RecordedCalls::file, "new bytes"));
  EXPECT_EQ(quorvane::platform::last_write_error(), 0);
  EXPECT_EQ(quorvane::platform::last_write_error_suffix(), "");
}

// Runs f in a child process and gives its exit code.
template <typename F>
int in_child(F f) {
  const pid_t pid = fork();
  if (pid == 0) _exit(f());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same causes made for real: a missing folder, a name longer than the file
// system allows, a folder that may not be written, a loop of links (which is
// refused and left as it is, not replaced by a file).
TEST(AtomicWrite, RealFailuresSayWhy) {
  ScratchFolder dir;
  using quorvane::platform::last_write_error;
  using quorvane::platform::write_file_atomic;
  EXPECT_FALSE(write_file_atomic(dir.file("no/such/a.qvd"), "x"));
  EXPECT_EQ(last_write_error(), ENOENT);
  EXPECT_EQ(quorvane::platform::write_error_text(ENOENT), "no such folder");
  EXPECT_FALSE(write_file_atomic(dir.file(std::string(300, 'n') + ".qvd"), "x"));
  EXPECT_EQ(last_write_error(), ENAMETOOLONG);
  EXPECT_EQ(quorvane::platform::write_error_text(ENAMETOOLONG), "name too long");

  fs::create_symlink("loop-b.qvd", dir.file("loop-a.qvd"));
  fs::create_symlink("loop-a.qvd", dir.file("loop-b.qvd"));
  EXPECT_FALSE(write_file_atomic(dir.file("loop-a.qvd"), "x"));
  EXPECT_EQ(last_write_error(), ELOOP);
  EXPECT_TRUE(fs::is_symlink(dir.file("loop-a.qvd")));
  EXPECT_TRUE(fs::is_symlink(dir.file("loop-b.qvd")));
  fs::create_directories(dir.file("folder.qvd"));
  EXPECT_FALSE(write_file_atomic(dir.file("folder.qvd"), "x"));
  EXPECT_EQ(last_write_error(), EISDIR);

  fs::create_directories(dir.file("locked"));
  const std::string kept = dir.write("locked/a.qvd", "old");
  chmod(dir.file("locked").c_str(), 0555);
  const int code = in_child([&] {
    // Root writes anywhere: give the save to an ordinary user.
    if (geteuid() == 0 && setuid(65534) != 0) return 2;
    return write_file_atomic(kept, "new") ? 1 : last_write_error() == EACCES ? 0 : 3;
  });
  chmod(dir.file("locked").c_str(), 0755);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dir.read("locked/a.qvd"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("locked")), fs::directory_iterator()), 1);
}

// A name the file system takes is saved even when the temporary's suffix would
// not fit beside it: the temporary's name is cut instead.
TEST(AtomicWrite, ANameAtTheLengthLimitSaves) {
  ScratchFolder dir;
  const std::string name = std::string(251, 'l') + ".qvd";  // 255 bytes
  ASSERT_TRUE(quorvane::platform::write_file_atomic(dir.file(name), "long"));
  EXPECT_EQ(dir.read(name), "long");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A save sweeps the temporaries that dead saves left in its folder, whatever file
// they were for; a live process's, a folder and names that only look alike stay.
TEST(AtomicWrite, SweepsDeadTemporariesOfEveryFileInTheFolder) {
  ScratchFolder dir;
  const std::string dead_other = dir.write("other.qvd.saving-999999999", "x");
  const std::string dead_cut = dir.write("ccccc.saving-999999998", "x");
  const std::string live = dir.write("other.qvd.saving-" + std::to_string(getppid()), "x");
  const std::string lookalike = dir.write("notes.saving-draft", "x");
  const std::string dead_tagged = dir.write("other.qvd.saving-999999995-0123456789ab", "x");
  const std::string live_tagged = dir.write("b.qvd.saving-" + std::to_string(getppid()) + "-00ff00ff00ff", "x");
  const std::string lookalike_tagged = dir.write("notes.saving-999999995-draft", "x");
  fs::create_directories(dir.file("box.saving-999999997"));
  ASSERT_TRUE(quorvane::platform::write_file_atomic(dir.file("doc.qvd"), "new"));
  EXPECT_FALSE(fs::exists(dead_other));
  EXPECT_FALSE(fs::exists(dead_cut));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(lookalike));
  EXPECT_FALSE(fs::exists(dead_tagged));
  EXPECT_TRUE(fs::exists(live_tagged));
  EXPECT_TRUE(fs::exists(lookalike_tagged));
  EXPECT_TRUE(fs::is_directory(dir.file("box.saving-999999997")));
  // The same sweep on its own, as the program runs it at start-up.
  const std::string later = dir.write("late.qvd.saving-999999996", "x");
  quorvane::platform::remove_stale_saving_files(dir.path());
  EXPECT_FALSE(fs::exists(later));
}

// Writes of one process: one of another file goes on while a write is held by
// its disk; a second write of the same file waits for the first and wins.
struct HeldSync {
  static inline std::mutex m;
  static inline std::condition_variable cv;
  static inline std::string hold;  // the start of the temporary whose sync waits for `open`
  static inline bool open = false, holding = false;
  static const quorvane::platform::DurableWriteCalls& sys() {
    return quorvane::platform::system_durable_write_calls();
  }
  static inline std::map<int, std::string> paths;
  static constexpr quorvane::platform::DurableWriteCalls calls = {
      [](const char* path, unsigned mode) {
        const int fd = sys().open_for_write(path, mode);
        std::lock_guard<std::mutex> lock(m);
        paths[fd] = path;
        return fd;
      },
      [](int fd, const char* data, size_t n) { return sys().write(fd, data, n); },
      [](int fd) {
        std::unique_lock<std::mutex> lock(m);
        if (paths[fd].starts_with(hold) && !open) {
          holding = true;
          cv.notify_all();
          cv.wait(lock, [] { return open; });
        }
        return sys().fsync(fd);
      },
      [](int fd) { return sys().close(fd); },
      [](const char* from, const char* to) { return sys().rename(from, to); },
      [](const char* path) { return sys().open_folder(path); },
  };
};

TEST(AtomicWrite, WritesOfOtherFilesGoOnAndOfTheSameFileWaitTheirTurn) {
  ScratchFolder dir;
  const std::string a = dir.file("a.qvd"), b = dir.file("b.qvd");
  HeldSync::hold = a + ".saving-" + std::to_string(getpid());
  HeldSync::open = HeldSync::holding = false;
  quorvane::platform::set_durable_write_calls(&HeldSync::calls);
  std::thread first([&] { EXPECT_TRUE(quorvane::platform::write_file_atomic(a, "first")); });
  {
    std::unique_lock<std::mutex> lock(HeldSync::m);
    HeldSync::cv.wait(lock, [] { return HeldSync::holding; });
  }
  EXPECT_TRUE(quorvane::platform::write_file_atomic(b, "other"));  // not held up
  EXPECT_EQ(dir.read("b.qvd"), "other");
  std::thread second([&] { EXPECT_TRUE(quorvane::platform::write_file_atomic(a, "second")); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(fs::exists(a));  // the second waits for the first
  {
    std::lock_guard<std::mutex> lock(HeldSync::m);
    HeldSync::open = true;
    HeldSync::cv.notify_all();
  }
  first.join();
  second.join();
  quorvane::platform::set_durable_write_calls(nullptr);
  EXPECT_EQ(dir.read("a.qvd"), "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// A save replaces what is there as it is: the file keeps its mode, a symbolic
// link keeps pointing at its target (which gets the bytes), and the temporaries
// of saves whose process has died are swept.
TEST(AtomicWrite, KeepsModeWritesThroughLinksAndSweepsDeadTemporaries) {
  ScratchFolder dir;
  const std::string file = dir.write("private.qvd", "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(quorvane::platform::write_file_atomic(file, "new"));
  EXPECT_EQ(dir.read("private.qvd"), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  fs::create_directories(dir.file("real"));
  const std::string target = dir.write("real/target.qvd", "old");
  fs::create_symlink("real/target.qvd", dir.file("link.qvd"));
  fs::create_symlink(dir.file("link.qvd"), dir.file("link2.qvd"));  // a link to the link
  ASSERT_TRUE(quorvane::platform::write_file_atomic(dir.file("link2.qvd"), "through"));
  EXPECT_TRUE(fs::is_symlink(dir.file("link2.qvd")));
  EXPECT_TRUE(fs::is_symlink(dir.file("link.qvd")));
  EXPECT_EQ(dir.read("real/target.qvd"), "through");
  // A link whose target does not exist yet: the target is made.
  fs::create_symlink("real/new.qvd", dir.file("dangling.qvd"));
  ASSERT_TRUE(quorvane::platform::write_file_atomic(dir.file("dangling.qvd"), "made"));
  EXPECT_TRUE(fs::is_symlink(dir.file("dangling.qvd")));
  EXPECT_EQ(dir.read("real/new.qvd"), "made");

  // A dead process's temporary goes; a live one's (this process's parent) stays.
  const std::string dead = dir.write("private.qvd.saving-999999999", "x");
  const std::string live = dir.write("private.qvd.saving-" + std::to_string(getppid()), "x");
  ASSERT_TRUE(quorvane::platform::write_file_atomic(file, "again"));
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live));
}

// Another user who may write in the document's folder plants links at the names a
// save could take for its temporary, to a file of the victim's: at the name of the
// older saves ("NAME.saving-PID") beforehand, and at the very name the save is
// about to create (an attacker who guessed it). The save writes through neither,
// leaves the victim's file as it was and puts a regular file at the document.
struct PlantingCalls {
  static inline std::string victim;
  static inline std::vector<std::string> tried;  // the temporaries the save tried to create
  static inline int plants = 0;                  // links still to plant, one per creation
  static inline const quorvane::platform::DurableWriteCalls calls = [] {
    quorvane::platform::DurableWriteCalls c = quorvane::platform::system_durable_write_calls();
    c.open_for_write = [](const char* path, unsigned mode) {
      tried.push_back(path);
      if (plants > 0) {
        --plants;
        fs::create_symlink(victim, path);
      }
      return quorvane::platform::system_durable_write_calls().open_for_write(path, mode);
    };
    return c;
  }();
};

TEST(AtomicWrite, LinksPlantedAtTemporaryNamesAreNeverWrittenThrough) {
  ScratchFolder dir;
  const std::string victim = dir.write("victim/important.txt", "precious settings");
  chmod(victim.c_str(), 0600);
  const std::string doc = dir.write("shared/doc.qvd", "old");
  const std::string older_name = doc + ".saving-" + std::to_string(getpid());
  fs::create_symlink(victim, older_name);
  PlantingCalls::victim = victim;
  PlantingCalls::tried.clear();
  PlantingCalls::plants = 2;
  quorvane::platform::set_durable_write_calls(&PlantingCalls::calls);
  const bool saved = quorvane::platform::write_file_atomic(doc, "the document");
  quorvane::platform::set_durable_write_calls(nullptr);
  ASSERT_TRUE(saved) << quorvane::platform::last_write_error_suffix();

  EXPECT_EQ(dir.read("victim/important.txt"), "precious settings");
  EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::is_symlink(doc));
  EXPECT_EQ(dir.read("shared/doc.qvd"), "the document");
  // Each planted name was passed over for a fresh one, none of them the older name.
  ASSERT_EQ(PlantingCalls::tried.size(), 3u);
  EXPECT_EQ(std::set<std::string>(PlantingCalls::tried.begin(), PlantingCalls::tried.end()).size(), 3u);
  for (const std::string& t : PlantingCalls::tried) {
    EXPECT_NE(t, older_name);
    EXPECT_EQ(t.rfind(older_name + "-", 0), 0u) << t;
    EXPECT_EQ(t.size(), older_name.size() + 13) << t;
  }
  // The planted links stay where they were planted: they are not ours to remove.
  EXPECT_TRUE(fs::is_symlink(older_name));
  EXPECT_TRUE(fs::is_symlink(PlantingCalls::tried[0]));
}

// While its bytes are written the temporary is readable by no more users than the
// file it replaces: 0600 whatever that file's mode, which it takes only before the
// rename; a new file's temporary has the new file's mode from the start.
struct ModeWatch {
  static inline std::vector<unsigned> modes;  // of the temporary at each write
  static inline const quorvane::platform::DurableWriteCalls calls = [] {
    quorvane::platform::DurableWriteCalls c = quorvane::platform::system_durable_write_calls();
    c.write = [](int fd, const char* data, size_t n) {
      struct stat st;
      modes.push_back(fstat(fd, &st) == 0 ? unsigned(st.st_mode & 07777) : 01000u);
      return quorvane::platform::system_durable_write_calls().write(fd, data, std::min<size_t>(n, 4));
    };
    return c;
  }();
};

TEST(AtomicWrite, TheTemporaryIsNoMoreReadableThanTheFileWhileItIsWritten) {
  ScratchFolder dir;
  const mode_t old_mask = umask(022);
  const struct {
    const char* name;
    int old_mode;  // -1: no file yet
    unsigned while_written, after;
  } cases[] = {
      {"private.qvd", 0600, 0600, 0600},
      {"shared.qvd", 0644, 0600, 0644},
      {"group.qvd", 0640, 0600, 0640},
      {"read-only.qvd", 0444, 0600, 0444},
      {"new.qvd", -1, 0644, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    if (c.old_mode >= 0) {
      dir.write(c.name, "old");
      chmod(path.c_str(), mode_t(c.old_mode));
    }
    ModeWatch::modes.clear();
    quorvane::platform::set_durable_write_calls(&ModeWatch::calls);
    const bool saved = quorvane::platform::write_file_atomic(path, "a private document");
    quorvane::platform::set_durable_write_calls(nullptr);
    ASSERT_TRUE(saved);
    ASSERT_GT(ModeWatch::modes.size(), 1u);  // written in pieces
    for (unsigned m : ModeWatch::modes) EXPECT_EQ(m, c.while_written);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(unsigned(st.st_mode & 07777), c.after);
    EXPECT_EQ(dir.read(c.name), "a private document");
  }
  umask(old_mask);
}

}  // namespace

// Names the program chose itself: a link planted at one is replaced by the new
// file, and its target is neither written nor given the file's mode.
TEST(AtomicWrite, ALinkAtAnOwnNameIsReplacedNotWrittenThrough) {
  ScratchFolder dir;
  const std::string victim = dir.write("victim/important.txt", "precious");
  chmod(victim.c_str(), 0600);
  const std::string own = dir.file("shared/doc (printed).pdf");
  fs::create_directories(dir.file("shared"));
  fs::create_symlink(victim, own);
  ASSERT_TRUE(quorvane::platform::write_file_atomic(own, "pdf", quorvane::platform::LinkAtPath::replace));
  EXPECT_FALSE(fs::is_symlink(own));
  EXPECT_EQ(dir.read("shared/doc (printed).pdf"), "pdf");
  EXPECT_EQ(dir.read("victim/important.txt"), "precious");
}

// The lock file is opened through no link (a dangling one would make its target)
// and no pipe; the probe neither follows one nor waits on one.
TEST(LockFiles, NeverOpenedThroughALinkOrAPipe) {
  ScratchFolder dir;
  const std::string victim = dir.write("victim.txt", "keep");
  fs::create_symlink(victim, dir.file("to-file.lock"));
  fs::create_symlink(dir.file("made-by-lock"), dir.file("dangling.lock"));
  ASSERT_EQ(mkfifo(dir.file("pipe.lock").c_str(), 0600), 0);
  for (const char* name : {"to-file.lock", "dangling.lock", "pipe.lock"}) {
    SCOPED_TRACE(name);
    quorvane::platform::LockFile lock(dir.file(name));
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(quorvane::platform::probe_lock_file(dir.file(name)), quorvane::platform::LockState::Absent);
  }
  EXPECT_FALSE(fs::exists(dir.file("made-by-lock")));
  EXPECT_EQ(dir.read("victim.txt"), "keep");
  quorvane::platform::LockFile plain(dir.file("plain.lock"));
  EXPECT_TRUE(plain.held());
  EXPECT_EQ(quorvane::platform::probe_lock_file(dir.file("plain.lock")), quorvane::platform::LockState::Held);
}
