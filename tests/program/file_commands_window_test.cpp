// The file commands in a real window (under Xvfb): files named on the command line
// open, and Save / Export As chosen with the pointer from the File menu writes a
// native document, through the scripted file dialog, that reads back equal.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/dialogs.h"
#include "app_test_support.h"
#include "chem/smiles_reader.h"
#include "document/document_fixtures.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"
#include "formats/molfile/molfile_writer.h"
#include "layout2d/coordgen_layout.h"
#include "program/program_session.h"
#include "support/oracle.h"
#include "workspace/app_state.h"

using qvtest::ScratchFolder;
using quorvane::test::have_program;
using quorvane::test::run_command;

namespace {

// Moves the pointer to window pixel (x, y) of the program's window, lets the
// window see it there for two frames, and clicks.
bool click_window(ProgramSession& session, int x, int y) {
  const bool moved = run_command("xdotool search --sync --name '^Quorvane' mousemove --window %1 " +
                                 std::to_string(x) + " " + std::to_string(y) + " >/dev/null 2>&1")
                         .status == 0;
  session.run_frame();
  session.run_frame();
  return moved && run_command("xdotool click 1 >/dev/null 2>&1").status == 0;
}

// The number of dark pixels (text, lines) in a window region of the next presented frame.
int dark_pixels(ProgramSession& session, const std::string& png, int x, int y, int w, int h) {
  AppState& app = *session.app();
  app.capture_request = CaptureRequest{1, false, x, y, w, h, png};
  session.run_frame();
  int iw = 0, ih = 0, n = 0;
  unsigned char* px = stbi_load(png.c_str(), &iw, &ih, &n, 3);
  if (!px) return -1;
  int dark = 0;
  for (int i = 0; i < iw * ih; ++i) dark += px[3 * i] + px[3 * i + 1] + px[3 * i + 2] < 3 * 110;
  stbi_image_free(px);
  return dark;
}

}  // namespace

TEST(FileCommandsWindowTest, CommandLineFilesOpenAndTheFileMenuSavesTheDocument) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  const std::string qvd = work.file("scheme.qvd");
  ASSERT_TRUE(quorvane::save_document(quorvane::testing::busy_document(), qvd));
  quorvane::MoleculeGraph g = quorvane::parse_smiles("c1ccccc1C(=O)O");
  quorvane::layout_2d(g, 1.0f);
  std::ostringstream mol;
  quorvane::write_molfile(g, mol, "benzoic acid", true, nullptr, 1);
  const std::string molfile = work.write("acid.mol", mol.str());

  ProgramSession session;
  ASSERT_TRUE(session.start({qvd, molfile}));
  AppState& app = *session.app();
  EXPECT_EQ(app.document_path, qvd);
  EXPECT_EQ(app.status_text, "opened: " + qvd);
  EXPECT_EQ(app.view3d.message.rfind("imported 2D \"benzoic acid\" (9 atoms) from " + molfile, 0), 0u)
      << app.view3d.message;
  EXPECT_EQ(app.editor.graph.live_atom_count, 9);
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash

  // The File menu opens under the pointer: the region below "File" gets its popup.
  const int closed = dark_pixels(session, work.file("closed.png"), 40, 30, 300, 260);
  ASSERT_TRUE(click_window(session, 58, 11));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(session.run_frame());
  const int open = dark_pixels(session, work.file("open.png"), 40, 30, 300, 260);
  EXPECT_GT(open, closed + 500) << "the menu's entries";

  const std::string saved = work.file("saved");
  queue_dialog_answer(saved, 1);
  ASSERT_TRUE(click_window(session, 100, 149));  // "Save / Export As..."
  for (int i = 0; i < 6 && !std::filesystem::exists(saved + ".qvd"); ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_TRUE(std::filesystem::exists(saved + ".qvd")) << app.status_text;
  EXPECT_EQ(app.status_text, "saved document: " + saved + ".qvd");
  EXPECT_EQ(app.document_path, saved + ".qvd");
  quorvane::Document back;
  ASSERT_TRUE(quorvane::read_document(saved + ".qvd", back));
  EXPECT_EQ(quorvane::testing::document_text(back), quorvane::testing::document_text(app.document));

  // A sheet picture: at 96 dpi a page is asked for at 96 / 25.4 pixels per
  // millimetre; the frame drawn offscreen is read back, cropped and saved.
  app.sheet_export_dpi = 96;
  app.status_text.clear();  // the canvas shows the status line
  const std::string picture = work.file("page");
  queue_dialog_answer(picture, 9);
  ASSERT_TRUE(click_window(session, 58, 11));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_TRUE(click_window(session, 100, 149));
  for (int i = 0; i < 20 && !std::filesystem::exists(picture + ".png"); ++i)
    ASSERT_TRUE(session.run_frame());
  ASSERT_TRUE(std::filesystem::exists(picture + ".png")) << app.status_text;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load((picture + ".png").c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  stbi_image_free(px);
  const quorvane::Sheet& page = *app.document.current_sheet();
  EXPECT_EQ(std::pair(app.sheet_export_image.width, app.sheet_export_image.height),
            std::pair(int(std::lround(page.page_width * 96 / 25.4)),
                      int(std::lround(page.page_height * 96 / 25.4))));
  EXPECT_EQ(app.status_text, "saved " + std::to_string(w) + " x " + std::to_string(h) +
                                 " px sheet: " + picture + ".png");
  EXPECT_FALSE(app.sheet_export_image.crop);
  session.finish();
}
