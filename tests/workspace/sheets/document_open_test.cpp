/*
 * Opens native document files through the app: files that must be refused, files that must open
 * whole, and files that end early and open in part. The tests write their files into a scratch
 * folder, call open_native_document, then read the status line, the document path and the atom
 * count of the working structure. For refusals, native_document_problem is asked as well, so its
 * wording and the status line are held to the same text.
 */
#include "workspace/sheets/document_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/scratch_folder.h"
#include "support/test_app.h"
#include "workspace/editor_fixtures.h"

using quorvane::test::ScratchFolder;
using quorvane::testing::next_frame;

namespace {

// One sheet with one fragment: two atoms and the bond between them, so a full read leaves 2 live
// atoms. The early-end test edits this text and relies on "sheets 1" being found in it and on its
// last byte being the line feed of the bond line.
const char* kDocument =
    "# Quorvane document file v3\n[document]\nsheets 1\nactive_sheet 0\n[sheet 0]\n[object fragment 0]\n"
    "x 10\ny 10\nscale 5.08\n[atoms]\n0 6 0 0 0 -1 0 0 0 0 0 0\n1 8 0 0 0 -1 0 0 1 0 0 0\n[bonds]\n0 0 1 1 0 0 0\n";

}  // namespace

TEST(DocumentOpen, EachFailureSaysWhyAndLeavesTheDocumentAlone) {
  ScratchFolder dir;
  // The length is given because the bytes include zeros: 8 bytes and three zeros make 11. Without
  // it the string would stop at the first zero.
  const std::string junk = dir.write("junk.qvd", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11));
  const std::string empty = dir.write("empty.qvd", "");
  const std::string folder = dir.file("folder.qvd");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const struct {
    std::string path, why;
  } cases[] = {
      {dir.file("missing.qvd"), "no such file"},
      {folder, "a folder, not a file"},
      {junk, "not a Quorvane document"},
      {empty, "not a Quorvane document"},
  };
  qvtest::TestApp app;
  next_frame(app);
  // This one atom is the marker: after a refused open the count must still be 1.
  app.editor.graph.add_atom(6);
  for (const auto& c : cases) {
    EXPECT_EQ(native_document_problem(c.path), c.why) << c.path;
    EXPECT_FALSE(open_native_document(app, c.path));
    EXPECT_EQ(app.status_text, "ERROR: could not read " + c.path + " (" + c.why + ")");
    EXPECT_EQ(app.editor.graph.live_atom_count, 1);
    EXPECT_TRUE(app.document_path.empty());
  }
  if (::geteuid() != 0) {  // root reads any file
    const std::string locked = dir.write("locked.qvd", kDocument);
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    EXPECT_EQ(native_document_problem(locked), "not readable");
  }
}

TEST(DocumentOpen, ADocumentAndAnOlderSingleStructureFileOpen) {
  ScratchFolder dir;
  const std::string path = dir.write("doc.qvd", std::string("\xEF\xBB\xBF") + kDocument);
  // No header, sheet or object section, just an atom table. Its single atom tells it from the
  // document opened before it, so the count must fall from 2 to 1.
  const std::string legacy = dir.write("old.qvd", "[atoms]\n0 6 0 0 0 -1 0 0 0 0 0 0\n");
  qvtest::TestApp app;
  next_frame(app);
  EXPECT_TRUE(open_native_document(app, path));
  EXPECT_EQ(app.status_text, "opened: " + path);
  EXPECT_EQ(app.document_path, path);
  EXPECT_EQ(app.editor.graph.live_atom_count, 2);
  EXPECT_EQ(app.saved_count, app.edit_count);
  EXPECT_TRUE(open_native_document(app, legacy));
  EXPECT_EQ(app.editor.graph.live_atom_count, 1);
}

TEST(DocumentOpen, AFileThatEndsEarlySaysSoAndShowsWhatCouldBeRead) {
  ScratchFolder dir;
  std::string two_sheets = kDocument;
  // The header now promises two sheets while the text still holds just [sheet 0].
  two_sheets.replace(two_sheets.find("sheets 1"), 8, "sheets 2");
  std::string cut_line = kDocument;
  cut_line.pop_back();  // the bond line without its line feed
  const struct {
    std::string path, why;
  } cases[] = {
      {dir.write("half.qvd", two_sheets), "1 of 2 sheets"},
      {dir.write("cut.qvd", cut_line), "its last line is cut"},
  };
  for (const auto& c : cases) {
    // A fresh app per case, so neither the atom count nor the path can be left over from the case
    // before.
    qvtest::TestApp app;
    next_frame(app);
    EXPECT_TRUE(open_native_document(app, c.path));
    EXPECT_EQ(app.status_text,
              "ERROR: " + c.path + " ends early (" + c.why + "): showing what could be read");
    EXPECT_EQ(app.editor.graph.live_atom_count, 2);
    EXPECT_TRUE(app.document_path.empty()) << "Save would write the shortened document over it";
  }
}
