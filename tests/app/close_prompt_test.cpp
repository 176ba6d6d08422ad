#include "app/close_prompt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/dialogs.h"
#include "app_test_support.h"
#include "chem/smiles_reader.h"
#include "document/qvd_writer.h"
#include "document/recovery_store.h"
#include "support/scratch_folder.h"
#include "support/test_app.h"
#include "workspace/sheets/document_open.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/files/open_by_type.h"
#include "workspace/sheets/background_save.h"
#include "workspace/sheets/recovery.h"

namespace fs = std::filesystem;

TEST(ClosePrompt, AsksSavesOrStaysOpen) {
  const quorvane::test::ScratchFolder scratch;
  const fs::path dir = scratch.path();
  take_answered_questions();
  qvtest::TestApp app;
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

// Every command that puts another document in place of an unsaved one asks
// first, naming what it does, with Save, Don't Save and Cancel: New, Open, a
// file opened by its type (the command line, a file dropped on the window), and
// a kept drawing recovered. Cancel keeps the work as it is; Don't Save lets it go.
TEST(ClosePrompt, CommandsThatReplaceTheDocumentAskFirst) {
  const quorvane::test::ScratchFolder scratch;
  qvtest::ScopedEnv state("LOCALAPPDATA", scratch.path());
  install_replace_question();
  take_answered_questions();
  quorvane::Document other;
  quorvane::PlacedFragment f;
  f.id = 1;
  f.graph = quorvane::parse_smiles("c1ccccc1");
  f.scale = 5.08f;
  other.sheets[0].objects.emplace_back(f);
  other.next_object_id = 2;
  const std::string qvd = scratch.file("benzene.qvd");
  ASSERT_TRUE(quorvane::save_document(other, qvd));
  const std::string kept = quorvane::recovery_folder() + "/cc.qvd";
  fs::create_directories(quorvane::recovery_folder());
  ASSERT_TRUE(quorvane::save_document(other, kept));

  struct Command {
    const char* name;
    std::function<void(qvtest::TestApp&)> run;
    const char* action;  // what the question names
  };
  const Command commands[] = {
      {"New", [](qvtest::TestApp& a) { cmd_new_document(a); }, "starting a new document"},
      {"Open", [&](qvtest::TestApp& a) { open_native_document(a, qvd); }, "opening benzene.qvd"},
      {"opened by type", [&](qvtest::TestApp& a) { open_files_by_type(a, {qvd}); }, "opening benzene.qvd"},
      {"recovered",
       [](qvtest::TestApp& a) {
         recovery_at_start(a);
         ASSERT_EQ(a.recovery_entries.size(), 1u);
         recover_kept_drawing(a, 0);
       },
       "recovering the kept copy of Untitled"},
  };
  for (const Command& c : commands) {
    for (const int answer : {2, 1}) {
      qvtest::TestApp app;
      ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
      app.edit_count = app.saved_count + 1;
      queue_choice_answer(answer);
      c.run(app);
      EXPECT_EQ(take_answered_questions(),
                std::vector<std::string>{std::string("Quorvane: Save changes to Untitled before ") + c.action +
                                         "? [Save / Don't Save / Cancel]"})
          << c.name;
      if (answer == 2) {
        EXPECT_EQ(app.editor.graph.live_atom_count, 3) << c.name << ": Cancel replaced the work";
        EXPECT_NE(app.edit_count, app.saved_count) << c.name;
        if (!app.recovery_entries.empty()) EXPECT_TRUE(fs::exists(kept)) << c.name;
      } else {
        EXPECT_NE(app.editor.graph.live_atom_count, 3) << c.name << ": No kept the old document";
      }
    }
  }
  // A clean document is replaced without a word.
  qvtest::TestApp clean;
  cmd_new_document(clean);
  open_native_document(clean, qvd);
  EXPECT_TRUE(take_answered_questions().empty());
  EXPECT_EQ(clean.editor.graph.live_atom_count, 6);
  replace_document_question() = nullptr;
}

// Closing right after a save whose file is still being written asks nothing once
// the write lands: the written content is the saved one.
TEST(ClosePrompt, ASaveBeingWrittenSettlesBeforeTheQuestion) {
  const quorvane::test::ScratchFolder scratch;
  take_answered_questions();
  qvtest::TestApp app;
  app.edit_count = 4;
  const std::string path = scratch.file("late.qvd");
  save_file_in_background(app, path, "# Quorvane document file v3\n",
                          FileSaveReport{.label = "document", .document = true, .takes_path = true});
  EXPECT_TRUE(confirm_close(app));
  EXPECT_TRUE(take_answered_questions().empty());
  EXPECT_EQ(app.document_path, path);
  EXPECT_EQ(app.status_text, "saved document: " + path);
}
