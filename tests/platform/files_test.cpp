#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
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
  static inline std::string file;  // the target's path

  static std::string role(const std::string& path) {
    if (path == file) return "file";
    return path.find(".saving-") != std::string::npos ? "temp" : "folder";
  }
  static bool record(const std::string& entry) {
    log.push_back(entry);
    if (entry != fail) return true;
    errno = EIO;
    return false;
  }
  static const quorvane::platform::DurableWriteCalls& sys() {
    return quorvane::platform::system_durable_write_calls();
  }
  static constexpr quorvane::platform::DurableWriteCalls calls = {
      [](const char* path) {
        if (!record("open " + role(path))) return -1;
        const int fd = sys().open_for_write(path);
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

}  // namespace
