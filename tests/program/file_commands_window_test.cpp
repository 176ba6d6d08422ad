// The file commands in a real window (under Xvfb): files named on the command line
// open, and Save / Export As chosen with the pointer from the File menu writes a
// native document, through the scripted file dialog, that reads back equal.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb_image.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "app/dialogs.h"
#include "app_test_support.h"
#include "chem/smiles_reader.h"
#include "document/document_fixtures.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"
#include "edit/edit_frame.h"
#include "gui/canvas/canvas_navigation.h"
#include "formats/molfile/molfile_writer.h"
#include "layout2d/coordgen_layout.h"
#include "program/program_session.h"
#include "reaction/reaction_perception.h"
#include "reaction/stoich_analysis.h"
#include "support/oracle.h"
#include "window_driver.h"
#include "support/test_app.h"
#include "workspace/files/open_by_type.h"
#include "workspace/state/status_line.h"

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
  qvtest::TestApp app(*session.app());
  EXPECT_EQ(app.document_path, qvd);
  // The import's report, the later of the two, is on the status line.
  EXPECT_EQ(app.view3d.message.rfind("imported 2D \"benzoic acid\" (9 atoms) from " + molfile, 0), 0u)
      << app.view3d.message;
  EXPECT_EQ(app.status_text, app.view3d.message);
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
  // The file is written off the frame; a frame after the write reports it. On a
  // loaded machine the write may outlast many frames: 20 s without it is a hang.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (app.status_text.rfind("saved document: ", 0) != 0 && std::chrono::steady_clock::now() < until) {
    ASSERT_TRUE(session.run_frame());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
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
  const auto picture_until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(picture + ".png") && std::chrono::steady_clock::now() < picture_until) {
    ASSERT_TRUE(session.run_frame());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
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

namespace {

// Input sent from a thread of its own while the window runs its frames: a
// question box holds the frame that asked it in a loop of its own until it is
// answered. The first command is sent at once; each later one once a dialog has
// drawn a few frames since the command before (or after a short pause when none
// is awaited).
class WhileFramesRun {
 public:
  WhileFramesRun(std::vector<std::string> commands, bool answers_a_dialog)
      : thread_([this, commands = std::move(commands), answers_a_dialog] {
          for (size_t i = 0; i < commands.size(); ++i) {
            if (i > 0 && answers_a_dialog) {
              for (int wait = 0; wait < 200 && dialog_frames_drawn() < shown_ + 3; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            } else if (i > 0) {
              std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            shown_ = dialog_frames_drawn();
            run_command("W=$(xdotool search --name '^Quorvane' | head -1); xdotool " + commands[i] + " >/dev/null 2>&1");
          }
          // A dialog still open after the last command would hold the test for
          // good: Escape closes it, and the checks after it fail instead.
          for (int tries = 0; tries < 5; ++tries) {
            const unsigned long before = dialog_frames_drawn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            if (dialog_frames_drawn() == before) break;
            run_command("xdotool key Escape >/dev/null 2>&1");
          }
          done_ = true;
        }) {}
  ~WhileFramesRun() { thread_.join(); }
  void run(ProgramSession& session) {
    while (!done_) session.run_frame();
    for (int i = 0; i < 6; ++i) session.run_frame();
  }

 private:
  std::atomic<bool> done_{false};
  std::atomic<unsigned long> shown_{0};
  std::thread thread_;
};

// The centre of the question box's "Don't Save" button in window pixels, from
// the box the dialogs' context showed last.
bool dont_save_button(int& x, int& y) {
  ImGuiContext* outer = ImGui::GetCurrentContext();
  ImGuiContext* dialogs = dialog_ui_context();
  if (!dialogs) return false;
  ImGui::SetCurrentContext(dialogs);
  const ImGuiWindow* box = ImGui::FindWindowByName("Quorvane##choice");
  bool found = false;
  if (box) {
    const ImGuiStyle& st = ImGui::GetStyle();
    const float yes = ImGui::CalcTextSize("Save").x + 2 * st.FramePadding.x;
    const float no = ImGui::CalcTextSize("Don't Save").x + 2 * st.FramePadding.x;
    x = int(box->Pos.x + st.WindowPadding.x + yes + st.ItemSpacing.x + no / 2);
    y = int(box->Pos.y + box->Size.y - st.WindowPadding.y - ImGui::GetFrameHeight() / 2);
    found = true;
  }
  ImGui::SetCurrentContext(outer);
  return found;
}

}  // namespace

// New and Open with unsaved work ask before they put another document in its
// place: Cancel (Escape) keeps the drawing and its unsaved state, Don't Save lets
// it go. Keys and clicks are real input.
TEST(FileCommandsWindowTest, NewAndOpenAskBeforeTheyReplaceUnsavedWork) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  const std::string qvd = work.file("scheme.qvd");
  ASSERT_TRUE(quorvane::save_document(quorvane::testing::busy_document(), qvd));
  ProgramSession session;
  ASSERT_TRUE(session.start({}));
  qvtest::TestApp app(*session.app());
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  // Work of the user's own: a second ring drawn with J and a click.
  auto draw_ring = [&] {
    const int x = int(app.view.canvas_origin.x + 0.62f * app.view.canvas_size.x);
    const int y = int(app.view.canvas_origin.y + 0.62f * app.view.canvas_size.y);
    const int before = app.editor.graph.live_atom_count;
    ASSERT_TRUE(qvtest::move_pointer(session, x, y));
    WhileFramesRun({"key --window \"$W\" --delay 0 j", "click 1"}, false).run(session);
    ASSERT_EQ(app.editor.graph.live_atom_count, before + 6);
    ASSERT_NE(app.edit_count, app.saved_count);
  };
  draw_ring();

  // Ctrl+N, then Escape on the question: the drawing stays, still unsaved.
  WhileFramesRun({"key --window \"$W\" --delay 0 ctrl+n", "key Escape"}, true).run(session);
  EXPECT_EQ(app.editor.graph.live_atom_count, 12) << "New went on after Cancel";
  EXPECT_NE(app.edit_count, app.saved_count);
  int nx = 0, ny = 0;
  ASSERT_TRUE(dont_save_button(nx, ny)) << "no question was shown";
  // Ctrl+N, then a click on Don't Save: an empty document.
  WhileFramesRun({"key --window \"$W\" --delay 0 ctrl+n",
                  "mousemove --window \"$W\" " + std::to_string(nx) + " " + std::to_string(ny) + " click 1"}, true)
      .run(session);
  EXPECT_EQ(app.editor.graph.live_atom_count, 0) << "Don't Save did not make a new document";
  EXPECT_EQ(app.edit_count, app.saved_count);

  // Open (Ctrl+O, the file chosen through the scripted open dialog): the same.
  draw_ring();
  const int atoms = app.editor.graph.live_atom_count;
  queue_dialog_answer(qvd);
  WhileFramesRun({"key --window \"$W\" --delay 0 ctrl+o", "key Escape"}, true).run(session);
  EXPECT_EQ(app.editor.graph.live_atom_count, atoms) << "Open went on after Cancel";
  EXPECT_TRUE(app.document_path.empty());
  queue_dialog_answer(qvd);
  WhileFramesRun({"key --window \"$W\" --delay 0 ctrl+o",
                  "mousemove --window \"$W\" " + std::to_string(nx) + " " + std::to_string(ny) + " click 1"}, true)
      .run(session);
  EXPECT_EQ(app.document_path, qvd);
  EXPECT_EQ(app.status_text, "opened: " + qvd);
  session.finish();
}

// The centre of the first button ("Overwrite") of the two-button question box.
bool overwrite_button(int& x, int& y) {
  ImGuiContext* outer = ImGui::GetCurrentContext();
  ImGuiContext* dialogs = dialog_ui_context();
  if (!dialogs) return false;
  ImGui::SetCurrentContext(dialogs);
  const ImGuiWindow* box = ImGui::FindWindowByName("Quorvane##action");
  if (box) {
    const ImGuiStyle& st = ImGui::GetStyle();
    x = int(box->Pos.x + st.WindowPadding.x + (ImGui::CalcTextSize("Overwrite").x + 2 * st.FramePadding.x) / 2);
    y = int(box->Pos.y + box->Size.y - st.WindowPadding.y - ImGui::GetFrameHeight() / 2);
  }
  ImGui::SetCurrentContext(outer);
  return box != nullptr;
}

// Another editor saves the document's file after this one opened it: Ctrl+S asks
// before that work is overwritten. Escape (Cancel, the default) keeps the file
// as the other editor left it; a click on Overwrite saves this document over it.
TEST(FileCommandsWindowTest, ASaveOverAFileChangedOnDiskAsksFirst) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  const std::string qvd = work.file("shared.qvd");
  ASSERT_TRUE(quorvane::save_document(quorvane::testing::busy_document(), qvd));
  ProgramSession session;
  ASSERT_TRUE(session.start({qvd}));
  qvtest::TestApp app(*session.app());
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  ASSERT_EQ(app.document_path, qvd);
  ASSERT_TRUE(quorvane::save_document(quorvane::Document{}, qvd));  // the other editor's save
  const std::string theirs = work.read("shared.qvd");

  queue_dialog_answer(qvd, 1);
  WhileFramesRun({"key --window \"$W\" --delay 0 ctrl+s", "key Escape"}, true).run(session);
  EXPECT_EQ(work.read("shared.qvd"), theirs) << "saved over the other editor's work";
  EXPECT_EQ(app.status_text, "not saved: " + qvd + " was changed on disk since it was opened or last saved");
  int x = 0, y = 0;
  ASSERT_TRUE(overwrite_button(x, y)) << "no question was shown";

  queue_dialog_answer(qvd, 1);
  WhileFramesRun({"key --window \"$W\" --delay 0 ctrl+s",
                  "mousemove --window \"$W\" " + std::to_string(x) + " " + std::to_string(y) + " click 1"}, true)
      .run(session);
  for (int i = 0; i < 200 && app.status_text.rfind("saved ", 0) != 0; ++i) session.run_frame();
  EXPECT_EQ(app.status_text, "saved document: " + qvd);
  EXPECT_NE(work.read("shared.qvd"), theirs);
  session.finish();
}

// A question left open waits for input once it has settled: it had drawn frame
// after frame with nothing to change, keeping every core of a software renderer
// busy (a SIGTERM's close prompt spun at five cores for half an hour). With no
// input for a second it draws a few frames (its timeout), not hundreds.
TEST(FileCommandsWindowTest, AnOpenQuestionWaitsForInput) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  ProgramSession session;
  ASSERT_TRUE(session.start({}));
  qvtest::TestApp app(*session.app());
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  ASSERT_TRUE(qvtest::move_pointer(session, int(app.view.canvas_origin.x + 0.6f * app.view.canvas_size.x),
                                   int(app.view.canvas_origin.y + 0.6f * app.view.canvas_size.y)));
  WhileFramesRun({"key --window \"$W\" --delay 0 j", "click 1"}, false).run(session);
  ASSERT_NE(app.edit_count, app.saved_count);
  std::atomic<bool> done{false};
  std::atomic<long> idle_frames{-1};
  std::thread input([&] {
    const unsigned long before = dialog_frames_drawn();
    run_command("W=$(xdotool search --name '^Quorvane' | head -1); xdotool key --window \"$W\" --delay 0 ctrl+n");
    for (int wait = 0; wait < 200 && dialog_frames_drawn() < before + 3; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const unsigned long from = dialog_frames_drawn();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    idle_frames = long(dialog_frames_drawn() - from);
    run_command("xdotool key Escape >/dev/null 2>&1");
    done = true;
  });
  while (!done) session.run_frame();
  input.join();
  for (int i = 0; i < 6; ++i) session.run_frame();
  EXPECT_GE(idle_frames.load(), 1) << "no question was shown";
  EXPECT_LE(idle_frames.load(), 12);
  session.finish();
}

// The shortcuts the menus show work on a fresh start, before anything in the
// window was clicked: Ctrl+T adds a sheet, Ctrl+PgUp goes back to the first, and
// Ctrl+Shift+E saves the Quick PNG of the start-up benzene.
TEST(FileCommandsWindowTest, MenuShortcutsWorkBeforeTheCanvasWasClicked) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  ProgramSession session;
  ASSERT_TRUE(session.start({}));
  qvtest::TestApp app(*session.app());
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  ASSERT_EQ(app.document.sheets.size(), 1u);
  const std::string png = work.file("benzene");
  queue_dialog_answer(png);
  WhileFramesRun({"key --window \"$W\" --delay 0 ctrl+t", "key --window \"$W\" --delay 0 ctrl+Prior",
                  "key --window \"$W\" --delay 0 ctrl+shift+e"},
                 false)
      .run(session);
  EXPECT_EQ(app.document.sheets.size(), 2u);
  EXPECT_EQ(app.document.active_sheet, 0);
  EXPECT_TRUE(std::filesystem::exists(png + ".png")) << app.status_text;
  session.finish();
}

namespace {

quorvane::PlacedFragment laid_out(int32_t id, const char* smiles, float x, float y) {
  quorvane::PlacedFragment f;
  f.id = id;
  f.graph = quorvane::parse_smiles(smiles);
  quorvane::layout_2d(f.graph, 1.0f);
  f.x = x, f.y = y, f.scale = 5.08f;
  return f;
}

// Screen x of a sheet x in the window's current view.
int screen_x(const qvtest::TestApp& app, float x) {
  return int(app.view.canvas_origin.x + app.view.view_pan.x + app.view.view_zoom * x);
}
int screen_y(const qvtest::TestApp& app, float y) {
  return int(app.view.canvas_origin.y + app.view.view_pan.y + app.view.view_zoom * y);
}

}  // namespace

// A document saved with a view that leaves part of it out (a larger window, a
// table scrolled off at the right) opens fitted, every object inside the view
// and clear of the scroll bars; a saved view that shows everything stays. A large
// structure imported through the menus into a view zoomed far in is fitted once
// its layout, off the frame, is done.
TEST(FileCommandsWindowTest, OpenAndImportFitTheWholeDrawingWithAMargin) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  quorvane::Document doc;
  quorvane::Sheet& sheet = doc.sheets[0];
  sheet.objects.emplace_back(laid_out(1, "CC(=O)O", 40, 60));
  quorvane::PlacedArrow a;
  a.id = 2, a.x1 = 70, a.x2 = 100, a.y1 = a.y2 = 60, a.cx = 85, a.cy = 60;
  sheet.objects.emplace_back(a);
  sheet.objects.emplace_back(laid_out(3, "CCOC(C)=O", 120, 60));
  doc.next_object_id = 4;
  // The reaction's table under it, and a view at 99 % scrolled to the right.
  const std::vector<quorvane::PlacedArrow> arrows = quorvane::sheet_arrows(sheet);
  quorvane::stoichtab::analyze_stoichiometry(sheet, arrows, quorvane::perceive_reactions(sheet, arrows), {}, {}, {},
                                             doc.next_object_id);
  sheet.zoom = 3.75f;
  sheet.scroll_x = 600, sheet.scroll_y = 24;
  const std::string cut = work.file("cut.qvd");
  ASSERT_TRUE(quorvane::save_document(doc, cut));

  ProgramSession session;
  ASSERT_TRUE(session.start({cut}));
  qvtest::TestApp app(*session.app());
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());
  const ImVec2 size(app.view.canvas_size.x, app.view.canvas_size.y);
  EXPECT_TRUE(drawing_shown(app, size)) << "the table is still cut";
  const quorvane::PlacedStoichTable* shown = nullptr;
  for (const quorvane::SheetObject& o : app.document.current_sheet()->objects)
    if (const auto* t = o.get_if<quorvane::PlacedStoichTable>()) shown = t;
  ASSERT_NE(shown, nullptr);
  const int right = screen_x(app, shown->x + shown->w), bottom = screen_y(app, shown->y + shown->h);
  const int canvas_right = int(app.view.canvas_origin.x + app.view.canvas_size.x);
  EXPECT_LE(right + 40, canvas_right - 14 + 1) << "no margin before the scroll bar";
  const qvtest::RgbPicture fitted = qvtest::capture_window(session, work.file("fitted.png"));
  // The table's right edge is drawn, with white page beyond it.
  int edge = 0;  // the table's light frame: pixels off the page's white
  for (int y = screen_y(app, shown->y) + 5; y < bottom - 5; ++y)
    for (int x = right - 3; x < right + 2; ++x) {
      const unsigned char* p = fitted.at(x, y);
      edge += p[0] < 235 || p[1] < 235 || p[2] < 235;
    }
  EXPECT_GT(edge, 10) << "no table edge";
  EXPECT_TRUE(fitted.blank(right + 6, screen_y(app, shown->y), right + 30, bottom)) << "ink past the table";

  // Zoomed far in with the wheel, a structure without coordinates imported from
  // the File menu: fitted when its layout is done.
  ASSERT_TRUE(qvtest::move_pointer(session, int(app.view.canvas_origin.x + 200), int(app.view.canvas_origin.y + 200)));
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(run_command("xdotool click 4").status, 0);
    ASSERT_TRUE(session.run_frame());
  }
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_GT(app.view.view_zoom, 4 * 3.78f);
  quorvane::MoleculeGraph big = quorvane::parse_smiles("C1CCC2C(C1)CCC1C2CCC2C1CCC1C2CCC2C1CCC1C2CCCC1C(C)(C)CC(O)CN");
  std::ostringstream mol;
  quorvane::write_molfile(big, mol, "rings", true, nullptr, 1);  // no coordinates: laid out off the frame
  const std::string molfile = work.write("rings.mol", mol.str());
  queue_dialog_answer(molfile);
  ASSERT_TRUE(qvtest::hover_item(session, "##MainMenuBar", "File", true, 30, 11, 6, 0, 30));
  ASSERT_EQ(run_command("xdotool click 1").status, 0);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  const ImGuiWindow* file_menu = ImGui::FindWindowByName("##Menu_00");
  ASSERT_NE(file_menu, nullptr);
  ASSERT_TRUE(qvtest::hover_item(session, "##Menu_00", "Import", false, int(file_menu->Pos.x + 30),
                                 int(file_menu->Pos.y + 6), 0, 4, 40));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(session.run_frame());
  const ImGuiWindow* import = ImGui::FindWindowByName("##Menu_01");
  ASSERT_NE(import, nullptr);
  ASSERT_TRUE(qvtest::hover_item(session, "##Menu_01", "MOL / SDF structure...", false, int(import->Pos.x + 30),
                                 int(import->Pos.y + 6), 0, 4, 40));
  ASSERT_EQ(run_command("xdotool click 1").status, 0);
  const int atoms = app.editor.graph.live_atom_count;
  for (int i = 0; i < 3000 && app.editor.graph.live_atom_count == atoms; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_GT(app.editor.graph.live_atom_count, atoms) << app.status_text;
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_TRUE(drawing_shown(app, ImVec2(app.view.canvas_size.x, app.view.canvas_size.y))) << "the import is not fitted";
  EXPECT_LE(app.view.view_zoom, 2 * 3.78f);

  // A document whose saved view shows all of it keeps that view (dropped on the
  // window, its unsaved work let go first).
  quorvane::Sheet& whole = doc.sheets[0];
  whole.zoom = 1.5f, whole.scroll_x = 30, whole.scroll_y = 20;
  const std::string kept = work.file("kept.qvd");
  ASSERT_TRUE(quorvane::save_document(doc, kept));
  app.saved_count = app.edit_count;
  open_files_by_type(app, {kept});
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_FLOAT_EQ(app.view.view_zoom, 1.5f);
  EXPECT_FLOAT_EQ(app.view.view_pan.x, 30);
  session.finish();
}

// Save / Export As from Ctrl+S, each type answered in the scripted dialog: a
// ".mol" of more atoms than V2000 holds is written as V3000 and says so; every
// 3D type, with no 3D structure in this build, writes nothing and says why on
// the status line, which the canvas then shows.
TEST(FileCommandsWindowTest, SaveAsSaysWhatEachTypeWroteOrWhyNot) {
  QV_NEED_ORACLE(have_program("xdotool"), "xdotool");
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  ProgramSession session;
  ASSERT_TRUE(session.start({}));
  qvtest::TestApp app(*session.app());
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  // A zigzag chain of 1202 carbons, drawn.
  quorvane::MoleculeGraph chain;
  for (int i = 0; i < 1202; ++i) {
    chain.add_atom(6, 0, 0, 0, -1, 0, false, 0.866f * float(i), i % 2 ? 0.5f : 0.0f);
    if (i > 0) chain.add_bond(i - 1, i);
  }
  quorvane::load_graph_into_editor(app.editor, std::move(chain));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());

  const std::string no_geometry = "ERROR: no 3D geometry - this build holds no 3D structure, nothing written";
  const std::string no_conformers =
      "ERROR: could not generate 3D conformers - this build holds no 3D structure, nothing written";
  struct Case {
    int type;
    const char* name;
    const char* file;  // what is written, "" for nothing
    std::string status;
  };
  const Case cases[] = {
      {2, "poly1202", "poly1202.mol",
       "saved MOL V3000: " + work.file("poly1202.mol") +
           "  (note: more than 999 atoms or bonds do not fit V2000 - written as V3000)"},
      {15, "c15", "", no_geometry},   {16, "c16", "", no_geometry},   {17, "c17", "", no_geometry},
      {18, "c18", "", no_geometry},   {19, "c19", "", no_geometry},   {20, "c20", "", no_conformers},
      {21, "c21", "", no_conformers}, {22, "c22", "", no_conformers}, {23, "c23", "", no_conformers},
      {24, "c24", "", no_geometry},   {25, "c25", "", no_geometry},
  };
  for (const Case& c : cases) {
    app.status_text = "before";
    queue_dialog_answer(work.file(c.name), c.type);
    ASSERT_EQ(run_command("xdotool key --window \"$(xdotool search --name '^Quorvane' | head -1)\" --delay 0 ctrl+s")
                  .status,
              0);
    for (int i = 0; i < 400 && app.status_text == "before"; ++i) ASSERT_TRUE(session.run_frame());
    EXPECT_EQ(app.status_text, c.status) << c.type;
    EXPECT_GT(app.status_until, ImGui::GetTime()) << c.type << ": the canvas does not show it";
  }
  const std::string mol = work.file("poly1202.mol");
  std::ifstream in(mol);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("M  V30 COUNTS 1202 1201"), std::string::npos) << text.substr(0, 300);
  for (const auto& entry : std::filesystem::directory_iterator(work.path()))
    EXPECT_NE(entry.path().filename().string().rfind("c", 0), 0u) << "a 3D type wrote " << entry.path();

  // The pictures of the window with the last message and without it: the status
  // band at the top of the canvas shows it.
  const qvtest::RgbPicture shown = qvtest::capture_window(session, work.file("status.png"));
  app.status_text.clear();
  const qvtest::RgbPicture quiet = qvtest::capture_window(session, work.file("quiet.png"));
  ASSERT_EQ(shown.w, 1280);
  ASSERT_EQ(quiet.w, 1280);
  const int bx = int(app.view.canvas_origin.x), by = int(app.view.canvas_origin.y);
  EXPECT_GT(shown.differing(quiet, bx, by, bx + 500, by + 22), 500) << "no status band";

  // A dialog holds the frame that asked it for as long as it stands: a message
  // set after it lasts its seconds from then, not from the frame's start.
  bool slept = false;
  ASSERT_TRUE(run_modal_dialog([&] {
    if (!slept) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return std::exchange(slept, true);
  }));
  set_status(*session.app(), "after the dialog", 1.0);
  EXPECT_GE(app.status_until, app.frame_time + 1.3);
  session.finish();
}
