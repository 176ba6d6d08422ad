/*
 * Exercises the recovery copies of unsaved drawings at two levels. The lower tests open a
 * RecoveryStore on a temporary folder and check which entries it lists, loads and removes, given
 * the .qvd, .meta and .lock files found there. The upper tests go through AppState:
 * recovery_at_start opens the store and fills the list of kept drawings, recovery_autosave writes
 * or drops the copy as the edit and saved counts drift apart or meet, and recovery_at_shutdown
 * closes the store. A second store or a forked child plays the other session, since an entry is
 * offered only once its owner has let go of the lock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "document/editor_document.h"
#include "document/editor_fixtures.h"
#include "document/recovery.h"
#include "document/undo_history.h"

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
  // Creates or truncates the file; the stream closes within the statement, so the text is on disk
  // when this returns.
  void touch(const std::string& name, const std::string& text = "") const {
    std::ofstream(path / name) << text;
  }
};

// Sorted so that tests can check which entries are listed apart from their order; capitals sort
// first, so "ABC" comes before "e1".
std::vector<std::string> ids_of(const std::vector<RecoveryEntry>& entries) {
  std::vector<std::string> out;
  for (const RecoveryEntry& e : entries) out.push_back(e.id);
  std::sort(out.begin(), out.end());
  return out;
}

// Environment variables set for one test.
struct Env {
  // One record per set call, oldest first. The value "\x01" stands for a variable that did not
  // exist, which keeps it apart from one that was set but empty.
  std::vector<std::pair<std::string, std::string>> saved;
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved.emplace_back(name, old ? old : "\x01");
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~Env() {
    // Undone backwards because a variable may be set twice: LOCALAPPDATA goes to "/la" and then to
    // "", so the records hold the original and then "/la", and the original must be restored last.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second == "\x01")
        ::unsetenv(it->first.c_str());
      else
        ::setenv(it->first.c_str(), it->second.c_str(), 1);
    }
  }
};

}  // namespace

TEST(RecoveryStore, FolderAndIds) {
  Env env;
  env.set("LOCALAPPDATA", "/la");
  env.set("XDG_STATE_HOME", "/xdg");
  env.set("HOME", "/home/u");
  EXPECT_EQ(recovery_folder(), "/la/Quorvane/recovery");
  // An empty variable counts as missing, so the next one in line is used.
  env.set("LOCALAPPDATA", "");
  EXPECT_EQ(recovery_folder(), "/xdg/Quorvane/recovery");
  env.set("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(recovery_folder(), "/home/u/.local/state/Quorvane/recovery");
  EXPECT_TRUE(is_recovery_entry_id("ABC"));
  EXPECT_TRUE(is_recovery_entry_id(std::string(40, 'f')));
  EXPECT_FALSE(is_recovery_entry_id(std::string(41, 'f')));
  EXPECT_FALSE(is_recovery_entry_id("x1"));
  EXPECT_FALSE(is_recovery_entry_id(""));
  // Ids become file names, so one holding a path step must be refused or it would lead out of the
  // folder.
  EXPECT_FALSE(is_recovery_entry_id("../a"));
}

TEST(RecoveryStore, ListingRules) {
  TempFolder dir;
  RecoveryStore store(dir.path.string());
  EXPECT_TRUE(store.holds_lock());
  EXPECT_TRUE(is_recovery_entry_id(store.id()));
  // Decoys among these names: abc.QVD has the wrong case in its extension, x1 has a letter that is
  // not a hex digit, the next id is one character over the limit of 40, and dd has a meta file but
  // no drawing.
  dir.touch("ABC.qvd");
  dir.touch("abc.QVD");
  dir.touch("x1.qvd");
  dir.touch(std::string(41, 'a') + ".qvd");
  dir.touch("dd.meta", "name only meta\n");
  dir.touch("e1.qvd");
  dir.touch("e1.meta", "name \nat 100\n");
  dir.touch("e2.qvd");
  dir.touch("e2.meta", "name Ring.qvd\nat 200\nname Later.qvd\n");
  // The own entry and an entry whose lock is held are not offered.
  ASSERT_TRUE(store.save_entry(Document{}, "mine\x01\x02"));
  // The lock counts as taken even though this same process holds it.
  const platform::LockFile held((dir.path / "ABCD.lock").string());
  dir.touch("ABCD.qvd");
  const auto entries = store.list_entries();
  EXPECT_EQ(ids_of(entries), (std::vector<std::string>{"ABC", "e1", "e2"}));
  // Newest first: ABC has no meta file and takes its copy's file time.
  EXPECT_EQ(entries[0].id, "ABC");
  // A current file time is far above the 200 and 100 written in the meta files, which is what puts
  // ABC first.
  EXPECT_GT(entries[0].time, 1000000000);
  EXPECT_EQ(entries[1].name, "Later.qvd");  // the later name line wins
  EXPECT_EQ(entries[1].time, 200);
  EXPECT_EQ(entries[2].name, "Untitled");  // "name " alone names nothing
  EXPECT_EQ(entries[2].time, 100);
  std::ifstream meta(store.entry_path(store.id(), ".meta"));
  std::string first;
  std::getline(meta, first);
  // The control characters in the name given to save_entry were dropped, so they cannot disturb
  // the line-based meta file.
  EXPECT_EQ(first, "name mine");
  // Removing, and what cannot be loaded.
  EXPECT_TRUE(store.remove_entry("e1"));
  EXPECT_FALSE(fs::exists(dir.path / "e1.meta"));
  EXPECT_FALSE(store.remove_entry("not/an/id"));
  Document d;
  // Both drawings exist on disk; they are refused because one is the store's own and the other is
  // locked.
  EXPECT_FALSE(store.load_entry(store.id(), d));
  EXPECT_FALSE(store.load_entry("ABCD", d));
  // The file is empty, and an empty copy still loads.
  EXPECT_TRUE(store.load_entry("ABC", d));
}

TEST(RecoveryStore, LockedWhileRunningOfferedAfterACrash) {
  TempFolder dir;
  // The first pipe reports that the child has saved; the second keeps the child alive, and its
  // lock held, until the parent has listed the folder.
  int to_parent[2], to_child[2];
  ASSERT_EQ(pipe(to_parent), 0);
  ASSERT_EQ(pipe(to_child), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    // A second instance keeps its drawing, then dies without cleaning up.
    RecoveryStore other(dir.path.string());
    Document doc;
    doc.sheets[0].objects.emplace_back(PlacedText{});
    bool ok = other.save_entry(doc, "crashed.qvd");
    char c = ok ? 'y' : 'n';
    (void)!write(to_parent[1], &c, 1);
    (void)!read(to_child[0], &c, 1);
    // No destructor runs for the child's store, so its files stay behind as after a crash.
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(to_parent[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  RecoveryStore store(dir.path.string());
  EXPECT_TRUE(store.list_entries().empty());  // the other instance is still running
  (void)!write(to_child[1], &c, 1);
  int status = 0;
  // The lock is sure to be free only after the child has ended, so the second listing has to wait
  // for it.
  waitpid(pid, &status, 0);
  const auto entries = store.list_entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "crashed.qvd");
  Document restored;
  ASSERT_TRUE(store.load_entry(entries[0].id, restored));
  ASSERT_EQ(restored.sheets[0].objects.size(), 1u);
  EXPECT_EQ(restored.sheets[0].objects[0].kind(), SheetObject::TEXT);
}

TEST(Recovery, AutosaveShutdownAndRecover) {
  TempFolder dir;
  Env env;
  // Must come before recovery_at_start, which takes its folder from the environment.
  env.set("LOCALAPPDATA", dir.path.c_str());
  AppState app;
  recovery_at_start(app);
  ASSERT_TRUE(app.recovery);
  const std::string own = app.recovery->entry_path(app.recovery->id(), ".qvd");
  recovery_autosave(app);
  EXPECT_FALSE(fs::exists(own));  // clean: nothing to keep
  next_frame(app);
  push_undo(app);
  app.editor.graph = carbon_chain(2);
  app.atom_press.moved = true;
  recovery_autosave(app);
  EXPECT_FALSE(fs::exists(own));  // waits for the gesture
  app.atom_press.moved = false;
  recovery_autosave(app);
  EXPECT_TRUE(fs::exists(own));
  // recovery_copy_edit remembers the edit count the copy was made at; equal counts mean the copy
  // is up to date.
  EXPECT_EQ(app.recovery_copy_edit, app.edit_count);
  const auto first_copy = fs::last_write_time(own);
  next_frame(app, 5);
  push_undo(app);
  recovery_autosave(app);  // changed again, but only 5 s later
  EXPECT_EQ(fs::last_write_time(own), first_copy);
  EXPECT_NE(app.recovery_copy_edit, app.edit_count);
  // 5 + 6 = 11 s after the first copy, the pause between copies is over.
  next_frame(app, 6);
  recovery_autosave(app);
  EXPECT_EQ(app.recovery_copy_edit, app.edit_count);
  // Equal counts stand for a finished save: the copy is then deleted and -1 records that there is
  // none.
  app.saved_count = app.edit_count;
  recovery_autosave(app);
  EXPECT_FALSE(fs::exists(own));
  EXPECT_EQ(app.recovery_copy_edit, -1);

  // A dirty shut-down keeps the drawing; the next start offers it back.
  ++app.edit_count;
  app.document_path = "/x/kept.qvd";
  recovery_at_shutdown(app);
  // Closing the store gives up its lock; otherwise the next start would not be offered this entry.
  EXPECT_FALSE(app.recovery);
  EXPECT_TRUE(fs::exists(own));
  AppState next;
  next.frame_time = 100;
  recovery_at_start(next);
  ASSERT_EQ(next.recovery_entries.size(), 1u);
  EXPECT_EQ(next.recovery_entries[0].name, "kept.qvd");
  recover_kept_drawing(next, 0);
  EXPECT_TRUE(next.recovery_entries.empty());
  EXPECT_NE(next.edit_count, next.saved_count);
  // The recovered drawing counts as changed and has no path, so it is not tied to /x/kept.qvd, of
  // which only the file name was kept.
  EXPECT_TRUE(next.document_path.empty());
  EXPECT_EQ(next.editor.graph.live_atom_count, 2);
  EXPECT_EQ(next.status_text, "recovered: kept.qvd (not saved yet)");
  EXPECT_FALSE(fs::exists(own));  // the old entry is gone ...
  EXPECT_TRUE(fs::exists(next.recovery->entry_path(next.recovery->id(), ".qvd")));  // ... kept anew
  // Answering No to the close prompt drops the copy at shut-down.
  next.discard_on_close = true;
  // Taken now because shut-down closes the store, and its id goes with it.
  const std::string mine = next.recovery->entry_path(next.recovery->id(), ".qvd");
  recovery_at_shutdown(next);
  EXPECT_FALSE(fs::exists(mine));
}

TEST(Recovery, DiscardAndUnreadableCopies) {
  TempFolder dir;
  Env env;
  env.set("LOCALAPPDATA", dir.path.c_str());
  const fs::path folder = dir.path / "Quorvane/recovery";
  fs::create_directories(folder);
  // Listing does not depend on the contents, so a single letter is enough to be offered.
  std::ofstream(folder / "aa.qvd") << "x";
  std::ofstream(folder / "bb.qvd") << "x";
  AppState app;
  recovery_at_start(app);
  ASSERT_EQ(app.recovery_entries.size(), 2u);
  // Copied before the discard removes the element. The id is read rather than assumed, because two
  // files written moments apart may be listed in either order.
  const std::string first = app.recovery_entries[0].id;
  discard_kept_drawing(app, 0);
  EXPECT_FALSE(fs::exists(folder / (first + ".qvd")));
  ASSERT_EQ(app.recovery_entries.size(), 1u);
  // A copy that cannot be read stays, with the error on the status line.
  const std::string second = app.recovery_entries[0].id;
  fs::permissions(folder / (second + ".qvd"), fs::perms::none);
  // Root reads files whatever their permission bits, so the failure can only be provoked as an
  // ordinary user.
  if (geteuid() != 0) {
    recover_kept_drawing(app, 0);
    EXPECT_EQ(app.status_text, "ERROR: could not read the kept copy of Untitled");
    EXPECT_TRUE(fs::exists(folder / (second + ".qvd")));
  }
}
