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

// The next presented frame of the window, as RGB rows.
struct Frame {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  int dark_in(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
        const unsigned char* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
        n += p[0] + p[1] + p[2] < 3 * 110;
      }
    return n;
  }
  int differing(const Frame& o, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
        n += std::memcmp(&rgb[i], &o.rgb[i], 3) != 0;
      }
    return n;
  }
};

Frame capture(ProgramSession& session, const std::string& png) {
  AppState& app = *session.app();
  app.capture_request = CaptureRequest{1, false, 0, 0, 1280, 800, png};
  session.run_frame();
  Frame f;
  int n = 0;
  unsigned char* px = stbi_load(png.c_str(), &f.w, &f.h, &n, 3);
  if (!px) return Frame{};
  f.rgb.assign(px, px + size_t(f.w) * size_t(f.h) * 3);
  stbi_image_free(px);
  return f;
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

  // The canvas shows the opened document and the imported molecule: ink inside
  // the molecule's box on the page, and more ink elsewhere on the page.
  const Frame closed = capture(session, work.file("closed.png"));
  ASSERT_EQ(closed.w, 1280);
  float x0, y0, x1, y1;
  app.editor.graph.bounding_box(x0, y0, x1, y1);
  const float s = app.graph_scale;
  const int bx0 = int(app.canvas_origin.x + app.graph_offset.x + s * x0) - 8;
  const int by0 = int(app.canvas_origin.y + app.graph_offset.y + s * y0) - 8;
  const int bx1 = int(app.canvas_origin.x + app.graph_offset.x + s * x1) + 8;
  const int by1 = int(app.canvas_origin.y + app.graph_offset.y + s * y1) + 8;
  EXPECT_GT(closed.dark_in(bx0, by0, bx1, by1), 60) << "no molecule at " << bx0 << "," << by0;
  EXPECT_GT(closed.dark_in(int(app.canvas_origin.x), int(app.canvas_origin.y), 1280, 800) -
                closed.dark_in(bx0, by0, bx1, by1),
            60)
      << "nothing else of the document is drawn";

  // The File menu opens under the pointer: the region below "File" gets its popup.
  ASSERT_TRUE(click_window(session, 58, 11));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(session.run_frame());
  const Frame open = capture(session, work.file("open.png"));
  ASSERT_EQ(open.w, 1280);
  EXPECT_GT(open.differing(closed, 40, 30, 300, 260), 20000) << "the menu's popup";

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
