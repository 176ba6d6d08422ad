/*
 * Covers the file-backed registry and the decision whether the OLE server must be started to
 * register itself. Each test redirects the program folder and the configuration folder to scratch
 * folders, then seeds a registry value where it needs one. A shell script takes the server's place
 * and leaves a marker file, so a test can tell whether it was started, with which arguments and
 * where.
 */
#include "app/ole_registration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app_test_support.h"
#include "platform/registry.h"

using qvtest::ScratchFolder;

namespace {

class OleRegistrationTest : public ::testing::Test {
 protected:
  // A stand-in server that writes its arguments and working folder to a file.
  void install_server() {
    // The marker path is written into the script as text, while the arguments and working folder
    // are expanded by the shell when it runs.
    const std::string path =
        exe.write("quorvane_ole", "#!/bin/sh\necho \"$@ $(pwd)\" > \"" + marker() + "\"\n");
    // Without the execute bit the script could not be started as a program.
    chmod(path.c_str(), 0755);
  }
  std::string marker() const { return out.file("ran"); }
  // The marker's line once the server has written all of it; a hang fails after 20 s.
  std::string wait_for_marker() {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
      // The shell creates the file before echo fills it, so existence alone is too early; the
      // closing line break shows that the line is complete.
      if (std::filesystem::exists(marker()) && !(text = out.read("ran")).empty() && text.back() == '\n') break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
  }
  // Declared before the two overrides, which take their paths from these folders and are undone
  // before the folders are destroyed.
  ScratchFolder exe, config, out;
  qvtest::ScopedExeFolder scoped{exe.path()};
  qvtest::ScopedEnv env{"XDG_CONFIG_HOME", config.path()};
};

}  // namespace

TEST_F(OleRegistrationTest, RegistryValuesRoundTripInTheConfigFolder) {
  EXPECT_EQ(quorvane::registry_file_path(), config.path() + "/quorvane/registry.ini");
  EXPECT_FALSE(quorvane::registry_read_value("K", "@"));
  ASSERT_TRUE(quorvane::registry_write_value("Software\\A", "@", "\"/x y/z\""));
  ASSERT_TRUE(quorvane::registry_write_value("Software\\B", "name", "v=1"));
  // Writing an existing name replaces its value and must leave the other key's entry alone.
  ASSERT_TRUE(quorvane::registry_write_value("Software\\A", "@", "second"));
  EXPECT_EQ(quorvane::registry_read_value("Software\\A", "@").value_or("-"), "second");
  EXPECT_EQ(quorvane::registry_read_value("Software\\B", "name").value_or("-"), "v=1");
  EXPECT_FALSE(quorvane::registry_read_value("Software\\B", "@"));
  // A value with a line break is refused.
  EXPECT_FALSE(quorvane::registry_write_value("Software\\A", "@", "two\nlines"));
}

// The file is replaced through the atomic write: a link planted at the name of an
// older temporary ("registry.ini.tmpPID") is not written through.
TEST_F(OleRegistrationTest, RegistryWritesNeverGoThroughAPlantedLink) {
  const std::string victim = out.write("victim.txt", "precious");
  std::filesystem::create_directories(config.file("quorvane"));
  std::filesystem::create_symlink(victim, quorvane::registry_file_path() + ".tmp" + std::to_string(getpid()));
  ASSERT_TRUE(quorvane::registry_write_value("Software\\A", "@", "value"));
  EXPECT_EQ(out.read("victim.txt"), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(quorvane::registry_file_path()));
  EXPECT_EQ(quorvane::registry_read_value("Software\\A", "@").value_or("-"), "value");
}

TEST_F(OleRegistrationTest, AMissingServerIsNeitherReadNorStarted) {
  // No server was installed in this test, so nothing is started and no registry file is created.
  EXPECT_FALSE(quorvane::register_ole_server());
  EXPECT_FALSE(std::filesystem::exists(marker()));
  EXPECT_FALSE(std::filesystem::exists(quorvane::registry_file_path()));
}

TEST_F(OleRegistrationTest, AnUnquotedOrStaleValueStartsTheServerToRegister) {
  install_server();
  // The path is the right one but lacks the surrounding quotes, which is enough for it not to
  // count as registered.
  ASSERT_TRUE(quorvane::registry_write_value(quorvane::ole_server_key(), "@",
                                             exe.path() + "/quorvane_ole"));
  EXPECT_TRUE(quorvane::register_ole_server());
  // The server gets the single argument /regserver and runs in its own folder.
  EXPECT_EQ(wait_for_marker(), "/regserver " + exe.path() + "\n");
}

TEST_F(OleRegistrationTest, TheSameServerInOtherLetterCaseCountsAsRegistered) {
  install_server();
  // Quoted this time and different only in letter case, so registration is left as it is and the
  // call returns false.
  std::string value = "\"" + exe.path() + "/QUORVANE_OLE\"";
  ASSERT_TRUE(quorvane::registry_write_value(quorvane::ole_server_key(), "@", value));
  EXPECT_FALSE(quorvane::register_ole_server());
  EXPECT_FALSE(std::filesystem::exists(marker()));
}
