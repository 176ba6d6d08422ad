// Each piece of process-wide state that registers a reset: left changed by a run,
// it is as a fresh process has it once reset_process_state has run, whatever
// changed it and in whichever order the pieces registered. (Without this, a
// reset that does nothing shows only when a whole test program runs in one
// process and a later test happens to lean on the piece.)
#include "platform/process_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "app/dialogs.h"
#include "app/textures.h"
#include "bridge/live_bridge.h"
#include "support/test_app.h"
#include "workspace/headless_commands.h"
#include "workspace/sheets/editor_document.h"

namespace {

CommandResult fake_runner(AppState&, std::string_view) { return {true, "ran"}; }

TEST(ProcessState, EveryRegisteredPieceIsFreshAfterTheReset) {
  qvtest::TestApp app;
  const auto scratch = std::filesystem::temp_directory_path();
  // Every piece changed as a run leaves it.
  queue_confirm_answer(true);
  queue_confirm_answer(true);
  queue_dialog_answer((scratch / "answer.qvd").string());
  ASSERT_TRUE(confirm_action(nullptr, "Replace", "a question answered", "Overwrite"));
  remember_file_dialog_folder((scratch / "x.qvd").string());
  quorvane::set_picture_budget(1024);
  install_command_runner(fake_runner);
  replace_document_question() = [](AppState&, const std::string&) { return false; };
  changed_file_question() = [](AppState&, const std::string&) { return false; };
  auto replies = std::make_shared<std::atomic<int>>(0);
  const auto now = LiveClock::now();
  submit_live_request(R"({"command":"status"})", [replies](std::string) { ++*replies; }, now - std::chrono::seconds(1));

  quorvane::reset_process_state();

  // Dialogs: no answer queued, nothing noted as asked, no folder of a last file.
  EXPECT_TRUE(take_answered_questions().empty());
  EXPECT_FALSE(confirm_action(nullptr, "Replace", "asked after the reset", "Overwrite"))
      << "a queued answer was left";
  EXPECT_TRUE(choose_open_file(nullptr, nullptr).empty()) << "a queued path was left";
  FileDialogState dialog;
  dialog.start(false, nullptr, "", "");
  EXPECT_EQ(std::filesystem::path(dialog.folder), std::filesystem::current_path()) << "the last folder was kept";
  // Pictures: the whole budget.
  EXPECT_EQ(quorvane::picture_budget(), quorvane::kPictureBudgetBytes);
  // Commands: no table to run them.
  EXPECT_EQ(run_command_by_id(app, "file.new").message, "no command table to run file.new");
  // Documents: no question installed.
  EXPECT_FALSE(replace_document_question());
  EXPECT_FALSE(changed_file_question());
  // The assistant's queue: the request of the run that is over is let go unanswered.
  EXPECT_EQ(take_out_overdue_live_requests(now), LiveClock::time_point::max());
  EXPECT_EQ(replies->load(), 0);
}

}  // namespace
