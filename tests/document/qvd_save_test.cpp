/*
 * Checks that a save either replaces the target file whole or leaves the old one as it was, and
 * that the reader survives damaged text. The save tests work in a fresh folder under /tmp, call
 * save_document, then compare the file's bytes with document_text and list the folder to spot
 * stray temporaries. Steps that lower privileges, limit file size or end in a kill run in a forked
 * child, so the test process keeps its own rights and limits. The damaged-input tests stay in
 * memory, feeding broken text to read_document_text and serialising what came out.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/document_fixtures.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"

using namespace quorvane;
using quorvane::testing::busy_document;
using quorvane::testing::document_text;
namespace fs = std::filesystem;

namespace {

struct TempFolder {
  fs::path path;
  TempFolder() {
    // mkdtemp overwrites the X characters in place, so the template has to be a writable array.
    char templ[] = "/tmp/qvd_save_XXXXXX";
    path = mkdtemp(templ);
  }
  ~TempFolder() {
    std::error_code ec;
    // A test that stops early can leave the folder at 0555, and its entries could then not be
    // deleted. The error_code forms keep the destructor from throwing.
    fs::permissions(path, fs::perms::owner_all, ec);
    fs::remove_all(path, ec);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path)) out.push_back(e.path().filename().string());
    // Directory iteration has no specified order; sorting lets tests compare with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
  }
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs f in a forked child and returns its exit code (-1 when it did not exit).
int in_child(const std::function<int()>& f) {
  const pid_t pid = fork();
  // _exit skips the destructors of the frames copied from the parent, so the child does not delete
  // the test's TempFolder before the parent has checked it.
  if (pid == 0) _exit(f());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(SaveDocument, ReplacesTheTargetAndLeavesNoTemporaryFile) {
  TempFolder dir;
  const std::string path = (dir.path / "a.qvd").string();
  { std::ofstream(path) << "old content\n"; }
  const Document doc = busy_document();
  ASSERT_TRUE(save_document(doc, path));
  EXPECT_EQ(slurp(path), document_text(doc));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"a.qvd"});
  Document back;
  ASSERT_TRUE(read_document(path, back));
  EXPECT_EQ(document_text(back), document_text(doc));
}

TEST(SaveDocument, MissingFolderFailsAndLeavesNothing) {
  TempFolder dir;
  EXPECT_FALSE(save_document(Document{}, (dir.path / "no/such/a.qvd").string()));
  EXPECT_TRUE(dir.names().empty());
  Document untouched = busy_document();
  EXPECT_FALSE(read_document((dir.path / "missing.qvd").string(), untouched));
  // A failed read must leave the caller's document alone: the two sheets of busy_document are
  // still there.
  EXPECT_EQ(untouched.sheets.size(), 2u);
}

TEST(SaveDocument, UnwritableFolderKeepsTheOldFile) {
  TempFolder dir;
  const std::string path = (dir.path / "a.qvd").string();
  { std::ofstream(path) << "old content\n"; }
  // Creating, renaming or removing an entry needs write permission on the folder, not on the file,
  // so this blocks both a temporary file and the replacement of a.qvd.
  chmod(dir.path.c_str(), 0555);
  const int code = in_child([&] {
    // Root writes anywhere: give the save to an ordinary user.
    if (geteuid() == 0 && setuid(65534) != 0) return 2;
    // Exit code 0 means the save failed as wanted, 1 that it wrongly succeeded, and 2 that the
    // setup itself did not work.
    return save_document(busy_document(), path) ? 1 : 0;
  });
  chmod(dir.path.c_str(), 0755);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(slurp(path), "old content\n");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"a.qvd"});
}

TEST(SaveDocument, FullDiskKeepsTheOldFileAndRemovesTheTemporary) {
  TempFolder dir;
  const std::string path = (dir.path / "a.qvd").string();
  { std::ofstream(path) << "old content\n"; }
  const Document doc = busy_document();
  const int code = in_child([&] {
    // A file-size limit makes the write fail part way, as a full disk does.
    signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past 512 bytes returns an error instead of killing the child,
    // so save_document gets the chance to clean up. The document's text must be longer than 512
    // bytes for this to happen.
    rlimit lim{512, 512};
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 2;
    return save_document(doc, path) ? 1 : 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(slurp(path), "old content\n");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"a.qvd"});
}

TEST(SaveDocument, SavesKilledMidwayLeaveAtMostOneTemporaryFile) {
  TempFolder dir;
  const std::string path = (dir.path / "a.qvd").string();
  const Document doc = busy_document();
  // Each child stops for good between writing its temporary file and renaming it.
  for (int i = 0; i < 5; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      // The suffix has to match the temporary names save_document looks for; the process id in it
      // tells whether the writer still runs.
      const std::string temp = path + ".saving-" + std::to_string(getpid());
      std::ofstream(temp) << document_text(doc);
      // The unnamed stream above is closed at the end of its statement, so the text is on file
      // before the kill, which no handler can catch.
      raise(SIGKILL);
    }
    int status = 0;
    // Reaping matters: an unreaped child stays a zombie whose process id still exists.
    waitpid(pid, &status, 0);
  }
  // A live process's temporary file is not ours to remove.
  const std::string live = path + ".saving-1";
  { std::ofstream(live) << "busy\n"; }
  // Five leftovers plus the live one; a.qvd itself does not exist yet.
  ASSERT_EQ(dir.names().size(), 6u);
  ASSERT_TRUE(save_document(doc, path));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.qvd", "a.qvd.saving-1"}));
  EXPECT_EQ(slurp(path), document_text(doc));
}

TEST(DamagedInput, TruncatedAndMutatedFilesReadWithoutFailing) {
  const std::string text = document_text(busy_document());
  // Cut at every line end and at a spread of byte positions.
  for (size_t n = 0; n < text.size(); n += (text[n] == '\n' ? 1 : 13)) {
    Document d;
    EXPECT_NO_THROW(read_document_text(std::string_view(text).substr(0, n), d)) << n;
    // The first pass reads an empty prefix, and even that must give a document with a sheet.
    EXPECT_FALSE(d.sheets.empty());
    // Whatever was read can be written and read again, to the same document.
    const std::string written = document_text(d);
    Document again;
    EXPECT_NO_THROW(read_document_text(written, again));
    EXPECT_EQ(document_text(again), written) << "cut at " << n;
  }
  // The fixed seed makes a failing round repeat on the next run.
  std::mt19937 rng(12345);
  const std::string noise = " -+0123456789.e[]#\n\tnanx";
  for (int round = 0; round < 400; ++round) {
    std::string t = text;
    for (int k = 0; k < 8; ++k) {
      const size_t at = rng() % t.size();
      switch (rng() % 3) {
        case 0: t[at] = noise[rng() % noise.size()]; break;
        // erase stops at the end of the string by itself. A round removes at most 8 * 19 = 152
        // characters, so a longer text never becomes empty and the modulo by t.size() stays
        // defined.
        case 1: t.erase(at, rng() % 20); break;
        default: t.insert(at, 1, noise[rng() % noise.size()]); break;
      }
    }
    Document d;
    EXPECT_NO_THROW(read_document_text(t, d));
    std::string written;
    EXPECT_NO_THROW(written = document_text(d));
    Document again;
    read_document_text(written, again);
    EXPECT_EQ(document_text(again), written) << "round " << round;
  }
}

TEST(DamagedInput, BadNumbersAndSelfBonds) {
  const std::string text =
      "# Quorvane document file v3\n[sheet 0]\nzoom 1e999\nscroll_x -nan(abc)\n"
      "[object fragment 0]\nx 1e40\nscale -inf\n[atoms]\n"
      "0 6 0 0 0 -1 0 0 1e300 -1e300 0 99999999999\n1 7 0 0 0 -1 0 0 0 0 0\n"
      "[bonds]\n0 0 0 1 0 0 0\n1 1 1 2 0 0 0\n2 0 1 1 0 0 0\n3 9999999999 1 1 0 0 0\n"
      "[smiles_order]\n0 2147483647 1\n[stereo_elements]\n1 1 0 0 0 0 0 0 0 0 1 99999\n"
      "[object text 1]\nfont_size nan\ntflags 99999999999999999999999\n";
  Document d;
  ASSERT_NO_THROW(read_document_text(text, d));
  const PlacedFragment& f = *d.sheets[0].objects[0].as_fragment();
  EXPECT_EQ(f.graph.live_atom_count, 2);
  EXPECT_EQ(f.graph.live_bond_count, 1);  // both bonds with equal ends are skipped
  EXPECT_EQ(f.graph.bonds[0].atom1, 0);
  EXPECT_EQ(f.graph.bonds[0].atom2, 1);
  // Numbers that are not finite or out of range are not stored: no saved view,
  // the default position and scale.
  EXPECT_EQ(d.sheets[0].zoom, 0.0f);
  EXPECT_EQ(d.sheets[0].scroll_x, 0.0f);
  // 1e40 is finite as a double but beyond the largest float, about 3.4e38, so x keeps its default.
  EXPECT_EQ(f.x, 0.0f);
  EXPECT_EQ(f.scale, 1.0f);
  EXPECT_NO_THROW(document_text(d));
}
