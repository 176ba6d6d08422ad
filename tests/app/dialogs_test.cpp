/*
 * Drives the file dialog through its state object, without a window: start sets folder and name,
 * accept tries the typed name, and result holds the chosen path. Other tests script answers
 * through queues, which later questions use up in order. The queues and the remembered folder live
 * outside any single dialog, so the order of calls within a test matters.
 */
#include "app/dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app_test_support.h"
#include "support/imgui_harness.h"

using qvtest::ScratchFolder;

namespace {
std::string absolute_working_folder() {
  return std::filesystem::weakly_canonical(std::filesystem::current_path()).string();
}
}  // namespace

TEST(Dialogs, FilterListsAndPatterns) {
  // Names and patterns alternate, each ended by a null character. The literal's own terminator
  // after the last one closes the list.
  const char filter[] =
      "Quorvane document (*.qvd)\0*.qvd\0Molecules\0*.mol;*.SDF\0All files\0*.*\0";
  const std::vector<FileFilter> f = parse_file_filter(filter);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].name, "Quorvane document (*.qvd)");
  // Patterns keep their case when split at the semicolon; matching ignores case, as the checks
  // below show with x.sdf against *.SDF.
  EXPECT_EQ(f[1].patterns, (std::vector<std::string>{"*.mol", "*.SDF"}));
  EXPECT_TRUE(matches_filter("a.QVD", f[0]));
  // The pattern must cover the whole name, so an extension in the middle does not count.
  EXPECT_FALSE(matches_filter("a.qvd.bak", f[0]));
  EXPECT_TRUE(matches_filter("x.sdf", f[1]));
  // The pattern *.* also takes a name without a dot.
  EXPECT_TRUE(matches_filter("noext", f[2]));
  EXPECT_EQ(parse_file_filter(nullptr).front().name, "All files");
}

TEST(Dialogs, OpenDialogNeedsAnExistingFileAndEntersFolders) {
  ScratchFolder dir;
  dir.write("sub/b.qvd", "x");
  dir.write("a.qvd", "x");
  dir.write("notes.txt", "x");
  FileDialogState s;
  // The trailing slash marks the path as a folder with no file name; the stored folder drops the
  // slash.
  s.start(false, "Documents\0*.qvd\0\0", dir.path() + "/", "");
  s.default_extension = "qvd";
  EXPECT_EQ(s.folder, dir.path());
  EXPECT_EQ(s.subfolders(), std::vector<std::string>{"sub"});
  EXPECT_EQ(s.files(), std::vector<std::string>{"a.qvd"});
  std::strcpy(s.name, "missing.qvd");
  EXPECT_FALSE(s.accept());
  EXPECT_NE(s.error.find("File not found."), std::string::npos);
  std::strcpy(s.name, "sub");  // a typed folder is entered
  // A false return means only that the dialog stays open: here it has moved into the folder, and
  // no file was chosen.
  EXPECT_FALSE(s.accept());
  EXPECT_EQ(s.folder, dir.path() + "/sub");
  std::strcpy(s.name, "b");  // the default extension completes a bare name
  // The bare name is resolved in the folder just entered, giving sub/b.qvd.
  ASSERT_TRUE(s.accept());
  EXPECT_EQ(s.result, dir.path() + "/sub/b.qvd");
  s.enter_folder("..");
  EXPECT_EQ(s.folder, dir.path());
}

TEST(Dialogs, SaveDialogAsksBeforeReplacing) {
  ScratchFolder dir;
  dir.write("old.svg", "x");
  FileDialogState s;
  s.start(true, "SVG\0*.svg\0PDF\0*.pdf\0\0", dir.path() + "/old.svg", "Export");
  EXPECT_STREQ(s.name, "old.svg");
  EXPECT_FALSE(s.accept());
  EXPECT_TRUE(s.confirm_overwrite);
  // Declining leaves the dialog open and clears the question, so accept has to raise it again.
  // Agreeing finishes the dialog without another accept.
  s.answer_overwrite(false);
  EXPECT_FALSE(s.done);
  EXPECT_FALSE(s.accept());
  s.answer_overwrite(true);
  EXPECT_TRUE(s.done);
  EXPECT_EQ(s.result, dir.path() + "/old.svg");
  s.start(true, nullptr, dir.path() + "/no/such/new.svg", "");
  // A relative name is refused when its folder does not exist.
  std::strcpy(s.name, "x/y.svg");
  EXPECT_FALSE(s.accept());
  std::strcpy(s.name, dir.path().c_str());
  std::strcat(s.name, "/fresh.svg");  // an absolute typed path
  // The absolute path replaces the dialog's own folder, so it is accepted although the dialog was
  // started in a missing one.
  ASSERT_TRUE(s.accept());
  EXPECT_EQ(s.result, dir.path() + "/fresh.svg");
}

// A dialog whose initial name has no folder starts where the last file was
// chosen or opened; a folder in the initial name still wins.
TEST(Dialogs, ADialogStartsInTheFolderOfTheLastFile) {
  ScratchFolder dir;
  dir.write("sub/b.qvd", "x");
  FileDialogState s;
  s.start(true, nullptr, "molecule", "");
  // Holds only while no folder that still exists has been remembered earlier in the same process.
  EXPECT_EQ(s.folder, absolute_working_folder());
  remember_file_dialog_folder(dir.path() + "/sub/b.qvd");
  s.start(true, nullptr, "molecule", "");
  EXPECT_EQ(s.folder, dir.path() + "/sub");
  EXPECT_STREQ(s.name, "molecule");
  s.start(false, nullptr, "", "Open");
  EXPECT_EQ(s.folder, dir.path() + "/sub");
  s.start(false, nullptr, dir.path() + "/", "Open");
  EXPECT_EQ(s.folder, dir.path());
  // The fallback is the working folder, not the folder remembered before this one.
  remember_file_dialog_folder(dir.path() + "/gone/c.qvd");  // a folder since removed is not entered
  s.start(false, nullptr, "", "Open");
  EXPECT_EQ(s.folder, absolute_working_folder());
}

TEST(Dialogs, TheDialogDrawsAndAnswersCanBeScripted) {
  ScratchFolder dir;
  dir.write("a.qvd", "x");
  qvtest::ImGuiHarness ui;
  FileDialogState s;
  s.start(false, nullptr, dir.path() + "/", "Open");
  // Starts as true so that the false checked below must come from drawing the dialog.
  bool done = true;
  ui.frames(2, [&] { done = draw_file_dialog(s); });
  EXPECT_FALSE(done);
  s.cancel();
  ui.frame([&] { done = draw_file_dialog(s); });
  EXPECT_TRUE(done);
  EXPECT_TRUE(s.result.empty());

  EXPECT_EQ(choose_open_file(nullptr, "qvd"), "");  // no window: nothing to show
  queue_dialog_answer("/tmp/a.qvd");
  EXPECT_EQ(choose_open_file(nullptr, "qvd"), "/tmp/a.qvd");
  queue_dialog_answer("/tmp/b.pdf", 2);
  const SaveDialogResult r = choose_save_file(nullptr, nullptr, "b", "Save");
  EXPECT_EQ(r.path, "/tmp/b.pdf");
  EXPECT_EQ(r.filter_index, 2);
  // An empty path stands for a cancelled dialog, so the queued filter index 1 is not passed on and
  // 0 comes back.
  queue_dialog_answer("", 1);
  EXPECT_EQ(choose_save_file(nullptr, nullptr, "b", "Save").filter_index, 0);
  queue_confirm_answer(true);
  // Mode 2 must leave the queued answer in place, because the mode 1 call after it uses that
  // answer up. The third call then finds the queue empty.
  EXPECT_FALSE(confirm_box(nullptr, "Quorvane", "Replace?", 2));  // another mode shows nothing
  EXPECT_TRUE(confirm_box(nullptr, "Quorvane", "Replace?", 1));
  EXPECT_FALSE(confirm_box(nullptr, "Quorvane", "Replace?", 0));  // no window, no answer left
}

// While questions are refused each one answers as Cancel at once, scripted answers
// waiting for a question that is asked; the first one turned away is named.
TEST(Dialogs, WhileQuestionsAreRefusedEachAnswersAsCancel) {
  // One answer goes into each queue before the refusal starts, so the checks after the block can
  // show that none was used up.
  queue_confirm_answer(true);
  queue_choice_answer(0);
  queue_dialog_answer("/tmp/a.qvd");
  {
    const QuestionsRefused refused;
    EXPECT_EQ(refused.first_refused(), "");
    EXPECT_FALSE(confirm_action(nullptr, "Quorvane", "Overwrite it?", "Overwrite"));
    EXPECT_FALSE(confirm_box(nullptr, "Quorvane", "Replace?", 1));
    // The number 2 is Cancel; the queued 0 would come back if the refusal read the queue.
    EXPECT_EQ(ask_yes_no_cancel(nullptr, "Quorvane", "Save?"), 2);
    EXPECT_EQ(choose_open_file(nullptr, "qvd"), "");
    EXPECT_EQ(choose_save_file(nullptr, nullptr, "b", "Save As").path, "");
    // Gives false although the callback would return true.
    EXPECT_FALSE(run_modal_dialog([] { return true; }));
    {
      // A nested refusal does not start afresh: it reports the question first refused under the
      // outer one.
      const QuestionsRefused inner;
      EXPECT_EQ(inner.first_refused(), "Quorvane: Overwrite it?");
    }
    // Still the first question, although several others were turned away after it.
    EXPECT_EQ(refused.first_refused(), "Quorvane: Overwrite it?");
  }
  // Refused questions leave no entry in the list of answered ones.
  EXPECT_TRUE(take_answered_questions().empty());
  // Afterwards the questions are asked, and the answers queued before answer them.
  EXPECT_TRUE(confirm_action(nullptr, "Quorvane", "Overwrite it?", "Overwrite"));
  EXPECT_EQ(ask_yes_no_cancel(nullptr, "Quorvane", "Save?"), 0);
  EXPECT_EQ(choose_open_file(nullptr, "qvd"), "/tmp/a.qvd");
  // With the earlier refusal ended, a new one starts with no name recorded.
  const QuestionsRefused again;
  EXPECT_EQ(again.first_refused(), "");
}
