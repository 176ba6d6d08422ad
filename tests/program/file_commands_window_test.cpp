// The file commands in a real window (under Xvfb): files named on the command line
// open, and Save / Export As chosen with the pointer from the File menu writes a
// native document, through the scripted file dialog, that reads back equal.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <cstring>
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
#include "window_driver.h"
#include "workspace/app_state.h"

using qvtest::ScratchFolder;
using quorvane::test::have_program;
using quorvane::test::run_command;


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

  // The canvas shows the opened document and the imported molecule: ink inside
  // the molecule's box on the page, and more ink elsewhere on the page.
  const qvtest::RgbPicture closed = qvtest::capture_window(session, work.file("closed.png"));
  ASSERT_EQ(closed.w, 1280);
  float x0, y0, x1, y1;
  app.editor.graph.bounding_box(x0, y0, x1, y1);
  const float s = app.view.graph_scale;
  const int bx0 = int(app.view.canvas_origin.x + app.view.graph_offset.x + s * x0) - 8;
  const int by0 = int(app.view.canvas_origin.y + app.view.graph_offset.y + s * y0) - 8;
  const int bx1 = int(app.view.canvas_origin.x + app.view.graph_offset.x + s * x1) + 8;
  const int by1 = int(app.view.canvas_origin.y + app.view.graph_offset.y + s * y1) + 8;
  EXPECT_GT(closed.dark_in(bx0, by0, bx1, by1), 60) << "no molecule at " << bx0 << "," << by0;
  EXPECT_GT(closed.dark_in(int(app.view.canvas_origin.x), int(app.view.canvas_origin.y), 1280, 800) -
                closed.dark_in(bx0, by0, bx1, by1),
            60)
      << "nothing else of the document is drawn";

  // The File menu opens under the pointer: the region below "File" gets its popup.
  ASSERT_TRUE(qvtest::click_window(session, 58, 11));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(session.run_frame());
  const qvtest::RgbPicture open = qvtest::capture_window(session, work.file("open.png"));
  ASSERT_EQ(open.w, 1280);
  EXPECT_GT(open.differing(closed, 40, 30, 300, 260), 20000) << "the menu's popup";

  const std::string saved = work.file("saved");
  queue_dialog_answer(saved, 1);
  ASSERT_TRUE(qvtest::click_window(session, 100, 149));  // "Save / Export As..."
  // The file is written off the frame; a frame after the write reports it.
  for (int i = 0; i < 60 && app.status_text.rfind("saved document: ", 0) != 0; ++i)
    ASSERT_TRUE(session.run_frame());
  ASSERT_TRUE(std::filesystem::exists(saved + ".qvd")) << app.status_text;
  EXPECT_EQ(app.status_text, "saved document: " + saved + ".qvd");
  EXPECT_EQ(app.document_path, saved + ".qvd");
  quorvane::Document back;
  ASSERT_TRUE(quorvane::read_document(saved + ".qvd", back));
  EXPECT_EQ(quorvane::testing::document_text(back), quorvane::testing::document_text(app.document));

  // A sheet picture: at 96 dpi a page is asked for at 96 / 25.4 pixels per
  // millimetre; the frame drawn offscreen is read back, cropped and saved.
  app.settings.sheet_export_dpi = 96;
  app.status_text.clear();  // the canvas shows the status line
  const std::string picture = work.file("page");
  queue_dialog_answer(picture, 9);
  ASSERT_TRUE(qvtest::click_window(session, 58, 11));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_TRUE(qvtest::click_window(session, 100, 149));
  for (int i = 0; i < 20 && !std::filesystem::exists(picture + ".png"); ++i)
    ASSERT_TRUE(session.run_frame());
  ASSERT_TRUE(std::filesystem::exists(picture + ".png")) << app.status_text;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load((picture + ".png").c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  stbi_image_free(px);
  const quorvane::Sheet& page = *app.document.current_sheet();
  EXPECT_EQ(std::pair(app.export_frame.sheet_export_image.width, app.export_frame.sheet_export_image.height),
            std::pair(int(std::lround(page.page_width * 96 / 25.4)),
                      int(std::lround(page.page_height * 96 / 25.4))));
  EXPECT_EQ(app.status_text, "saved " + std::to_string(w) + " x " + std::to_string(h) +
                                 " px sheet: " + picture + ".png");
  EXPECT_FALSE(app.export_frame.sheet_export_image.crop);
  session.finish();
}
