#include "app/close_prompt.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/dialogs.h"
#include "support/scratch_folder.h"
#include "workspace/app_state.h"
#include "workspace/background_save.h"

namespace fs = std::filesystem;

TEST(ClosePrompt, AsksSavesOrStaysOpen) {
  const quorvane::test::ScratchFolder scratch;
  const fs::path dir = scratch.path();
  take_answered_questions();
  AppState app;
  EXPECT_TRUE(confirm_close(app));  // clean: nothing asked
  EXPECT_TRUE(take_answered_questions().empty());
  app.edit_count = 1;
  app.document_path = (dir / "ring.Qvd").string();
  queue_choice_answer(2);
  EXPECT_FALSE(confirm_close(app));
  EXPECT_EQ(take_answered_questions(),
            std::vector<std::string>{"Quorvane: Save changes to ring.Qvd before closing?"});
  queue_choice_answer(1);
  EXPECT_TRUE(confirm_close(app));
  EXPECT_TRUE(app.discard_on_close);
  queue_choice_answer(0);
  queue_dialog_answer("");
  EXPECT_FALSE(confirm_close(app));  // the save dialog was cancelled
  queue_choice_answer(0);
  queue_dialog_answer((dir / "x").string());
  EXPECT_TRUE(confirm_close(app));
  const std::vector<std::string> asked = take_answered_questions();
  ASSERT_EQ(asked.size(), 5u);
  EXPECT_EQ(asked[2], "Save changes: Untitled.qvd [Quorvane Document (*.qvd)]");
  EXPECT_EQ(app.document_path, (dir / "x.qvd").string());
  EXPECT_TRUE(fs::exists(dir / "x.qvd"));
  EXPECT_EQ(app.saved_count, app.edit_count);
  // A .QVD path is saved in place; a failing save keeps the window open.
  app.edit_count = 5;
  app.document_path = (dir / "in_place.QVD").string();
  queue_choice_answer(0);
  EXPECT_TRUE(confirm_close(app));
  EXPECT_EQ(take_answered_questions().size(), 1u);  // no save dialog
  EXPECT_TRUE(fs::exists(dir / "in_place.QVD"));
  app.edit_count = 6;
  app.document_path = (dir / "missing/f.qvd").string();
  queue_choice_answer(0);
  EXPECT_FALSE(confirm_close(app));
  EXPECT_EQ(app.status_text, "ERROR: could not save " + app.document_path + ": no such folder - not closing");
  // An embedded drawing is saved back on shut-down, so the window just closes.
  app.embedding_path = "emb.qvd";
  EXPECT_TRUE(confirm_close(app));
  EXPECT_EQ(take_answered_questions().size(), 1u);
  // Unless its file holds something else, which shut-down leaves alone: then the
  // work is not dropped without asking.
  app.embedding_path = scratch.write("emb.bin", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
  queue_choice_answer(2);
  EXPECT_FALSE(confirm_close(app));
  EXPECT_EQ(take_answered_questions().size(), 1u);
}

// Closing right after a save whose file is still being written asks nothing once
// the write lands: the written content is the saved one.
TEST(ClosePrompt, ASaveBeingWrittenSettlesBeforeTheQuestion) {
  const quorvane::test::ScratchFolder scratch;
  take_answered_questions();
  AppState app;
  app.edit_count = 4;
  const std::string path = scratch.file("late.qvd");
  save_file_in_background(app, path, "# Quorvane document file v3\n",
                          FileSaveReport{.label = "document", .document = true, .takes_path = true});
  EXPECT_TRUE(confirm_close(app));
  EXPECT_TRUE(take_answered_questions().empty());
  EXPECT_EQ(app.document_path, path);
  EXPECT_EQ(app.status_text, "saved document: " + path);
}
