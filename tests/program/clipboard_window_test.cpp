// The desktop clipboard in a real session: text another program (xclip) put on
// it pastes as a structure, and a copy made here can be read by that program.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "app_test_support.h"
#include "gui/clipboard/clipboard_commands.h"
#include "platform/ui/desktop_clipboard.h"
#include "program/program_session.h"
#include "support/oracle.h"
#include "workspace/app_state.h"
#include "workspace/editor_document.h"

using qvtest::ScratchFolder;

namespace {

// Element counts of every structure on the active sheet.
std::map<int, int> sheet_elements(AppState& app) {
  store_editor_to_sheet(app);
  std::map<int, int> n;
  for (const quorvane::SheetObject& o : app.document.current_sheet()->objects)
    if (const quorvane::PlacedFragment* f = o.as_fragment())
      for (int32_t a : f->graph.atom_slots()) ++n[f->graph.atoms[size_t(a)].elem];
  return n;
}

class DesktopClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_NEED_ORACLE(quorvane::test::have_program("xclip"), "xclip");
    ASSERT_TRUE(session.start({}));
    app = session.app();
    ASSERT_TRUE(session.run_frame());
  }
  void TearDown() override {
    // Taking the clipboard back ends any xclip still serving it.
    if (app) quorvane::set_clipboard_plain_text("");
    session.finish();
  }
  // Runs frames (the session answers the desktop's requests in them) while the
  // command runs in the background; its output.
  std::string run_while_serving(const std::string& command) {
    std::atomic<bool> done{false};
    std::string out;
    std::thread t([&] {
      out = quorvane::test::run_command(command).output;
      done = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < until) session.run_frame();
    t.join();
    return out;
  }

  // xclip serves the clipboard from a child it forks: wait until the desktop
  // clipboard holds what it was given (true); 20 s without it is a hang.
  bool wait_for_desktop_prefix(const std::string& prefix) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      if (quorvane::clipboard_plain_text().compare(0, prefix.size(), prefix) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  ScratchFolder work;
  qvtest::ScopedEnv state{"LOCALAPPDATA", work.path()};
  qvtest::ScopedEnv runtime{"XDG_RUNTIME_DIR", work.path()};
  qvtest::ScopedEnv config{"XDG_CONFIG_HOME", work.path()};
  qvtest::ScopedExeFolder exe{work.path()};
  ProgramSession session;
  AppState* app = nullptr;
};

}  // namespace

TEST_F(DesktopClipboard, SmilesFromAnotherProgramPastesAsAStructure) {
  const std::map<int, int> before = sheet_elements(*app);  // the start-up benzene
  ASSERT_EQ(quorvane::test::run_command("printf 'CC(=O)Nc1ccc(O)cc1 paracetamol' | "
                                        "xclip -selection clipboard -i >/dev/null 2>&1")
                .status,
            0);
  ASSERT_TRUE(wait_for_desktop_prefix("CC(=O)N"));
  cmd_paste(*app, std::nullopt);
  EXPECT_EQ(app->status_text, "pasted: CC(=O)Nc1ccc(O)cc1");
  std::map<int, int> after = sheet_elements(*app);
  EXPECT_EQ(after[6] - before.at(6), 8);
  EXPECT_EQ(after[7], 1);
  EXPECT_EQ(after[8], 2);
  ASSERT_TRUE(session.run_frame());
}

TEST_F(DesktopClipboard, CopyHereIsReadByAnotherProgramAndComesBackAsOurs) {
  cmd_copy(*app);
  const std::string text = app->internal_clipboard.text;
  EXPECT_EQ(text, "c1ccccc1");
  EXPECT_EQ(run_while_serving("timeout 20 xclip -selection clipboard -o"), text);
  // Still the program's own copy: pasted from the internal clipboard.
  cmd_paste(*app, std::nullopt);
  EXPECT_EQ(app->status_text, "pasted 1 object");
  // Another program takes the clipboard: its text is what pastes now.
  ASSERT_EQ(quorvane::test::run_command("printf 'not a structure' | xclip -selection clipboard -i >/dev/null 2>&1").status,
            0);
  ASSERT_TRUE(wait_for_desktop_prefix("not a"));
  cmd_paste(*app, std::nullopt);
  EXPECT_EQ(app->status_text, "pasted as text");
}
