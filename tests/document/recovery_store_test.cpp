#include "document/recovery_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/env_vars.h"

using namespace quorvane;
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

std::vector<std::string> ids_of(const std::vector<RecoveryEntry>& entries) {
  std::vector<std::string> out;
  for (const RecoveryEntry& e : entries) out.push_back(e.id);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(RecoveryStore, FolderAndIds) {
  test::EnvVars env;
  env.set("LOCALAPPDATA", "/la");
  env.set("XDG_STATE_HOME", "/xdg");
  env.set("HOME", "/home/u");
  EXPECT_EQ(recovery_folder(), "/la/Quorvane/recovery");
  env.set("LOCALAPPDATA", "");
  EXPECT_EQ(recovery_folder(), "/xdg/Quorvane/recovery");
  env.set("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(recovery_folder(), "/home/u/.local/state/Quorvane/recovery");
  EXPECT_TRUE(is_recovery_entry_id("ABC"));
  EXPECT_TRUE(is_recovery_entry_id(std::string(40, 'f')));
  EXPECT_FALSE(is_recovery_entry_id(std::string(41, 'f')));
  EXPECT_FALSE(is_recovery_entry_id("x1"));
  EXPECT_FALSE(is_recovery_entry_id(""));
  EXPECT_FALSE(is_recovery_entry_id("../a"));
}

TEST(RecoveryStore, ListingRules) {
  TempFolder dir;
  RecoveryStore store(dir.path.string());
  EXPECT_TRUE(store.holds_lock());
  EXPECT_TRUE(is_recovery_entry_id(store.id()));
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
  const platform::LockFile held((dir.path / "ABCD.lock").string());
  dir.touch("ABCD.qvd");
  const auto entries = store.list_entries();
  EXPECT_EQ(ids_of(entries), (std::vector<std::string>{"ABC", "e1", "e2"}));
  // Newest first: ABC has no meta file and takes its copy's file time.
  EXPECT_EQ(entries[0].id, "ABC");
  EXPECT_GT(entries[0].time, 1000000000);
  EXPECT_EQ(entries[1].name, "Later.qvd");  // the later name line wins
  EXPECT_EQ(entries[1].time, 200);
  EXPECT_EQ(entries[2].name, "Untitled");  // "name " alone names nothing
  EXPECT_EQ(entries[2].time, 100);
  std::ifstream meta(store.entry_path(store.id(), ".meta"));
  std::string first;
  std::getline(meta, first);
  EXPECT_EQ(first, "name mine");
  // Removing, and what cannot be loaded.
  EXPECT_TRUE(store.remove_entry("e1"));
  EXPECT_FALSE(fs::exists(dir.path / "e1.meta"));
  EXPECT_FALSE(store.remove_entry("not/an/id"));
  Document d;
  EXPECT_FALSE(store.load_entry(store.id(), d));
  EXPECT_FALSE(store.load_entry("ABCD", d));
  EXPECT_TRUE(store.load_entry("ABC", d));
}

TEST(RecoveryStore, LockedWhileRunningOfferedAfterACrash) {
  TempFolder dir;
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
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(to_parent[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  RecoveryStore store(dir.path.string());
  EXPECT_TRUE(store.list_entries().empty());  // the other instance is still running
  (void)!write(to_child[1], &c, 1);
  int status = 0;
  waitpid(pid, &status, 0);
  const auto entries = store.list_entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "crashed.qvd");
  Document restored;
  ASSERT_TRUE(store.load_entry(entries[0].id, restored));
  ASSERT_EQ(restored.sheets[0].objects.size(), 1u);
  EXPECT_EQ(restored.sheets[0].objects[0].kind(), SheetObject::TEXT);
}

// The empty lock files that killed sessions leave are swept when a store opens the
// folder: only ones nobody holds and that are old enough not to be a session just
// starting; the entries they guarded stay to be offered.
TEST(RecoveryStore, EmptyLocksOfEndedSessionsAreSwept) {
  TempFolder dir;
  const auto old_time = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  for (const char* name : {"a1.lock", "a2.lock", "a3.lock", "a4.lock"}) {
    dir.touch(name, std::string(name) == "a4.lock" ? "pid" : "");
    if (std::string(name) != "a3.lock") fs::last_write_time(dir.path / name, old_time);
  }
  dir.touch("a1.qvd", "# Quorvane document file v3\n");
  platform::LockFile held((dir.path / "a2.lock").string());
  ASSERT_TRUE(held.held());
  fs::last_write_time(dir.path / "a2.lock", old_time);
  RecoveryStore store(dir.path.string());
  EXPECT_FALSE(fs::exists(dir.path / "a1.lock"));  // ended: swept
  EXPECT_TRUE(fs::exists(dir.path / "a2.lock"));   // held by a running session
  EXPECT_TRUE(fs::exists(dir.path / "a3.lock"));   // new: a session may be taking it
  EXPECT_TRUE(fs::exists(dir.path / "a4.lock"));   // not an empty lock file
  EXPECT_TRUE(fs::exists(dir.path / (store.id() + ".lock")));
  EXPECT_EQ(ids_of(store.list_entries()), std::vector<std::string>{"a1"});
}

// So are the temporaries of copies whose process was killed while writing them;
// a running process's stays.
TEST(RecoveryStore, TemporariesOfKilledCopiesAreSwept) {
  TempFolder dir;
  dir.touch("b1.qvd.saving-999999999", "# Quorvane document file v3\n");
  const std::string live = "b2.qvd.saving-" + std::to_string(getppid());
  dir.touch(live, "# Quorvane document file v3\n");
  RecoveryStore store(dir.path.string());
  EXPECT_FALSE(fs::exists(dir.path / "b1.qvd.saving-999999999"));
  EXPECT_TRUE(fs::exists(dir.path / live));
}

// The entry's names are the store's own: links found at them are replaced by the
// copy, and what they pointed at is left alone.
TEST(RecoveryStore, CopiesReplaceLinksAtTheEntrysNames) {
  TempFolder dir, elsewhere;
  RecoveryStore store(dir.path.string());
  for (const char* ext : {".qvd", ".meta"}) {
    elsewhere.touch(std::string("victim") + ext, "precious");
    fs::create_symlink(elsewhere.path / (std::string("victim") + ext), store.entry_path(store.id(), ext));
  }
  ASSERT_TRUE(store.save_entry(Document{}, "mine"));
  for (const char* ext : {".qvd", ".meta"}) {
    SCOPED_TRACE(ext);
    EXPECT_FALSE(fs::is_symlink(store.entry_path(store.id(), ext)));
    std::ifstream victim(elsewhere.path / (std::string("victim") + ext));
    std::string text;
    std::getline(victim, text);
    EXPECT_EQ(text, "precious");
  }
}
