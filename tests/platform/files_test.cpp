#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
