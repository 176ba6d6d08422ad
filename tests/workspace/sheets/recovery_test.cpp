#include "workspace/sheets/recovery.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "workspace/sheets/background_save.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/editor_fixtures.h"
#include "workspace/state/undo_history.h"
#include "support/env_vars.h"

using namespace quorvane;
using quorvane::testing::carbon_chain;
using quorvane::testing::next_frame;
namespace fs = std::filesystem;

namespace {

struct TempFolder {
  fs::path path;
  TempFolder() {
    char templ[] = "/tmp/qv_recovery_XXXXXX";
    path = mkdtemp(templ);
  }
  ~TempFolder() { fs::remove_all(path); }
  void touch(const std::string& name, const std::string& text = "") const {
    std::ofstream(path / name) << text;
  }
};

// A frame's copy, and the frames after it until the copy is on the disk (it is
// written off the frame).
void autosave(qvtest::TestApp& app) {
  recovery_autosave(app);
  finish_background_saves(app);
}

}  // namespace

TEST(Recovery, AutosaveShutdownAndRecover) {
  TempFolder dir;
  test::EnvVars env;
  env.set("LOCALAPPDATA", dir.path.c_str());
  qvtest::TestApp app;
  recovery_at_start(app);
  ASSERT_TRUE(app.recovery);
  const std::string own = app.recovery->entry_path(app.recovery->id(), ".qvd");
  autosave(app);
  EXPECT_FALSE(fs::exists(own));  // clean: nothing to keep
  next_frame(app);
  push_undo(app);
  app.editor.graph = carbon_chain(2);
  app.atom_press.moved = true;
  autosave(app);
  EXPECT_FALSE(fs::exists(own));  // waits for the gesture
  app.atom_press.moved = false;
  autosave(app);
  EXPECT_TRUE(fs::exists(own));
  EXPECT_EQ(app.recovery_copy_edit, app.edit_count);
  const auto first_copy = fs::last_write_time(own);
  next_frame(app, 5);
  push_undo(app);
  autosave(app);  // changed again, but only 5 s later
  EXPECT_EQ(fs::last_write_time(own), first_copy);
  EXPECT_NE(app.recovery_copy_edit, app.edit_count);
  next_frame(app, 6);
  autosave(app);
  EXPECT_EQ(app.recovery_copy_edit, app.edit_count);
  app.saved_count = app.edit_count;
  autosave(app);
  EXPECT_FALSE(fs::exists(own));
  EXPECT_EQ(app.recovery_copy_edit, -1);

  // A dirty shut-down keeps the drawing; the next start offers it back.
  ++app.edit_count;
  app.document_path = "/x/kept.qvd";
  recovery_at_shutdown(app);
  EXPECT_FALSE(app.recovery);
  EXPECT_TRUE(fs::exists(own));
  qvtest::TestApp next;
  next.frame_time = 100;
  recovery_at_start(next);
  ASSERT_EQ(next.recovery_entries.size(), 1u);
  EXPECT_EQ(next.recovery_entries[0].name, "kept.qvd");
  recover_kept_drawing(next, 0);
  EXPECT_TRUE(next.recovery_entries.empty());
  EXPECT_NE(next.edit_count, next.saved_count);
  EXPECT_TRUE(next.document_path.empty());
  EXPECT_EQ(next.editor.graph.live_atom_count, 2);
  EXPECT_EQ(next.status_text, "recovered: kept.qvd (not saved yet)");
  EXPECT_FALSE(fs::exists(own));  // the old entry is gone ...
  EXPECT_TRUE(fs::exists(next.recovery->entry_path(next.recovery->id(), ".qvd")));  // ... kept anew
  // Answering No to the close prompt drops the copy at shut-down.
  next.discard_on_close = true;
  const std::string mine = next.recovery->entry_path(next.recovery->id(), ".qvd");
  recovery_at_shutdown(next);
  EXPECT_FALSE(fs::exists(mine));
}

TEST(Recovery, DiscardAndUnreadableCopies) {
  TempFolder dir;
  test::EnvVars env;
  env.set("LOCALAPPDATA", dir.path.c_str());
  const fs::path folder = dir.path / "Quorvane/recovery";
  fs::create_directories(folder);
  std::ofstream(folder / "aa.qvd") << "x";
  std::ofstream(folder / "bb.qvd") << "x";
  qvtest::TestApp app;
  recovery_at_start(app);
  ASSERT_EQ(app.recovery_entries.size(), 2u);
  const std::string first = app.recovery_entries[0].id;
  discard_kept_drawing(app, 0);
  EXPECT_FALSE(fs::exists(folder / (first + ".qvd")));
  ASSERT_EQ(app.recovery_entries.size(), 1u);
  // A copy that cannot be read stays, with the error on the status line.
  const std::string second = app.recovery_entries[0].id;
  fs::permissions(folder / (second + ".qvd"), fs::perms::none);
  if (geteuid() != 0) {
    recover_kept_drawing(app, 0);
    EXPECT_EQ(app.status_text, "ERROR: could not read the kept copy of Untitled");
    EXPECT_TRUE(fs::exists(folder / (second + ".qvd")));
  }
}
