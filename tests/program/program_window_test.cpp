// Window tests of the program: the program itself and one session in a real window
// with its OpenGL context (run under Xvfb).
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app_test_support.h"
#include "gui/canvas/text_display.h"
#include "gui/objects/energy_diagram_editor.h"
#include "program/program_session.h"
#include "support/oracle.h"
#include "window_driver.h"
#include "support/test_app.h"
#include "workspace/files/open_by_type.h"
#include "workspace/state/app_state.h"

using qvtest::ScratchFolder;

namespace {

struct RunResult {
  int code = -1;
  std::string output;
};

// Runs the program in `cwd` with its output collected.
// With `script` (a bash script file), the script runs in place of the program, in
// the same setting.
RunResult run_program(const std::vector<std::string>& args, const std::string& cwd,
                      const std::vector<std::pair<std::string, std::string>>& env = {},
                      const std::string& script = {}) {
  // The run keeps its recovery store, registry and socket inside the scratch folder.
  std::string cmd = "cd '" + cwd + "' && LOCALAPPDATA='" + cwd + "' XDG_CONFIG_HOME='" + cwd +
                    "/config' XDG_RUNTIME_DIR='" + cwd + "'";
  for (const auto& [k, v] : env) cmd += " " + k + "='" + v + "'";
  if (!script.empty()) {
    cmd += " bash '" + script + "'";
  } else {
    cmd += " '" + std::string(QV_PROGRAM) + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
  }
  cmd += " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

TEST(ProgramRun, DevShotWritesTheWindowAsAPngAndExits) {
  ScratchFolder work;
  const std::string shot = work.file("out.png");
  const RunResult r = run_program({"-dev-shot", shot}, work.path());
  ASSERT_EQ(r.code, 0) << r.output;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 800);
  // The light theme's window background fills the middle of the canvas.
  const unsigned char* mid = px + (size_t(400) * 1280 + 640) * 3;
  EXPECT_GT(mid[0], 200);
  EXPECT_EQ(mid[0], mid[1]);
  stbi_image_free(px);
  EXPECT_NE(r.output.find("saved PNG: " + shot), std::string::npos);

  // The picture is of the window's content, not of an empty frame: the main menu's
  // first entries and the canvas window's title are written at the left, and the
  // menu bar is bare between its last menu and the Inspect button at its end.
  const qvtest::RgbPicture pic = qvtest::read_png(shot);
  ASSERT_EQ(pic.w, 1280);
  EXPECT_GT(pic.dark_in(4, 2, 120, 22), 40) << "no menu text";
  EXPECT_GT(pic.dark_in(66, 26, 180, 46), 40) << "no canvas title";
  EXPECT_TRUE(pic.blank(400, 2, 1100, 20)) << "the middle of the menu bar is not bare";
  EXPECT_GT(pic.dark_in(1180, 2, 1280, 22), 40) << "no Inspect button";
  // The canvas around the page is a mid grey, and the page's border and shadow are
  // dark: a legitimate picture has a few per cent of dark pixels, an empty frame all.
  EXPECT_LT(pic.dark_in(0, 0, pic.w, pic.h), pic.w * pic.h / 2) << "mostly dark";
}

// The pixels of a shot whose colour is within 6 of (r, g, b) inside the box.
int count_colour(const unsigned char* px, int width, int x0, int y0, int x1, int y1, int r, int g, int b) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = px + (size_t(y) * size_t(width) + size_t(x)) * 3;
      if (std::abs(p[0] - r) <= 6 && std::abs(p[1] - g) <= 6 && std::abs(p[2] - b) <= 6) ++n;
    }
  return n;
}

// In a session the click comes in a frame of the test's choosing, after the
// start-up splash and before the picture: no machine load can move it past the shot.
TEST(ProgramSessionTest, TheToolStripShowsItsIconsAndTheElementPickerOpensOnAClick) {
  QV_NEED_ORACLE(quorvane::test::have_program("xdotool"), "xdotool");
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  ProgramSession session;
  ASSERT_TRUE(session.start({}));
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  // The element button sits below the five readout switches and a gap.
  ASSERT_TRUE(qvtest::click_window(session, 30, 243));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_TRUE(qvtest::move_pointer(session, 900, 700));
  const qvtest::RgbPicture pic = qvtest::capture_window(session, work.file("picker.png"));
  session.finish();
  ASSERT_EQ(std::pair(pic.w, pic.h), std::pair(1280, 800));
  const unsigned char* px = pic.rgb.data();
  const int w = pic.w;
  // The popup: nitrogen's blue and carbon's grey tiles (a quick row and the table).
  EXPECT_GT(count_colour(px, w, 0, 200, 700, 640, 0x30, 0x50, 0xF8), 600);
  EXPECT_GT(count_colour(px, w, 0, 200, 700, 640, 0x90, 0x90, 0x90), 600);
  EXPECT_GT(count_colour(px, w, 0, 200, 700, 640, 0xEB, 0x00, 0x26), 600);  // from Mt on
  // The strip below it: the colour button's red and green swatches, and the dark
  // ink of the text tool's "A" and the arrow tool's arrow.
  EXPECT_GT(count_colour(px, w, 8, 720, 56, 760, 0xEF, 0x44, 0x44), 20);
  EXPECT_GT(count_colour(px, w, 8, 720, 56, 760, 0x22, 0xC5, 0x5E), 20);
  int ink = 0;
  for (int y = 575; y < 640; ++y)
    for (int x = 8; x < 56; ++x) ink += px[(size_t(y) * size_t(w) + size_t(x)) * 3] < 90;
  EXPECT_GT(ink, 40);
}

// The program's text measurer, filled at start-up, measures texts with the label
// faces on the frame's thread, reading the chemistry switch as it is at each call;
// on a worker it refuses and the bounds keep their estimate.
TEST(ProgramSessionTest, TheTextMeasurerUsesTheLabelFacesOnTheFramesThreadOnly) {
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  ProgramSession session;
  ASSERT_TRUE(session.start({}));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  AppState& app = *session.app();
  const quorvane::TextBoundsHook& measure = app.text_measurer;
  ASSERT_TRUE(measure);
  quorvane::PlacedText t;
  t.text = "CH3CH2CH2CH2OH";
  t.font_size = 12;
  const quorvane::SheetObject o(t);
  const quorvane::ObjectBounds estimate = quorvane::sheet_object_bounds(&o, nullptr);
  float w = 0, h = 0;
  ASSERT_TRUE(measure(t, w, h));
  const quorvane::ObjectBounds measured = quorvane::sheet_object_bounds(&o, nullptr, measure);
  EXPECT_FLOAT_EQ(measured.x1 - measured.x0, w);
  EXPECT_NE(measured.x1, estimate.x1);
  app.interpret_text_chemically = false;  // counts drawn full size: a wider text
  float plain = 0;
  ASSERT_TRUE(measure(t, plain, h));
  EXPECT_GT(plain, w);
  app.interpret_text_chemically = true;
  bool worker_measured = true;
  quorvane::ObjectBounds worker;
  std::thread([&] {
    float ww = 0, wh = 0;
    worker_measured = measure(t, ww, wh);
    worker = quorvane::sheet_object_bounds(&o, nullptr, measure);
  }).join();
  session.finish();
  EXPECT_FALSE(worker_measured);
  EXPECT_FLOAT_EQ(worker.x1, estimate.x1);
  EXPECT_FLOAT_EQ(worker.y1, estimate.y1);
}

// The tool strip's divider stands in front of the panes it divides but behind a
// floating window over it: the Energy Diagram editor opened over the strip keeps
// its fields, and the pointer on them is over the editor, not the divider.
TEST(ProgramSessionTest, AFloatingWindowStandsInFrontOfTheToolStripDivider) {
  QV_NEED_ORACLE(quorvane::test::have_program("xdotool"), "xdotool");
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  ProgramSession session;
  ASSERT_TRUE(session.start({}));
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  insert_energy_diagram(*session.app());
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(session.run_frame());
  const ImGuiWindow* editor = ImGui::FindWindowByName("Energy Diagram");
  const ImGuiWindow* divider = ImGui::FindWindowByName("##toolstrip_split");
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(divider, nullptr);
  ASSERT_TRUE(editor->Rect().Overlaps(divider->Rect())) << "the editor opens over the divider";
  auto order = [](const ImGuiWindow* w) {
    const ImVector<ImGuiWindow*>& all = GImGui->Windows;
    return std::find(all.begin(), all.end(), w) - all.begin();
  };
  EXPECT_GT(order(editor), order(divider));
  const int x = int(divider->Pos.x + divider->Size.x / 2), y = int(editor->Pos.y + editor->Size.y / 2);
  ASSERT_TRUE(qvtest::move_pointer(session, x, y));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  ASSERT_NE(GImGui->HoveredWindow, nullptr);
  EXPECT_STREQ(GImGui->HoveredWindow->RootWindow->Name, "Energy Diagram");
  session.finish();
}

TEST(ProgramRun, AnIdleWindowUsesNextToNoProcessorTime) {
  ScratchFolder work;
  // Past the start-up and its splash, the processor time the program takes in
  // ten seconds of no input (user and system, in clock ticks).
  const std::string script = work.write(
      "idle.sh", "'" + std::string(QV_PROGRAM) + "' &\nP=$!\nsleep 3\n"
                 "A=$(awk '{print $14 + $15}' /proc/$P/stat)\nsleep 10\n"
                 "B=$(awk '{print $14 + $15}' /proc/$P/stat)\n"
                 "echo \"ticks $((B - A)) per $(getconf CLK_TCK)\"\nkill $P\nwait $P\n");
  const RunResult r = run_program({}, work.path(), {}, script);
  int ticks = -1, per_second = 0;
  ASSERT_EQ(std::sscanf(r.output.substr(r.output.find("ticks ")).c_str(), "ticks %d per %d", &ticks,
                        &per_second), 2)
      << r.output;
  EXPECT_LT(double(ticks) / per_second, 0.5) << "seconds of processor time in 10 s idle";
}

TEST(ProgramSessionTest, SettingsPresetsAndTheWindowLayoutGoToTheUsersConfigFolder) {
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedEnv config("XDG_CONFIG_HOME", work.file("config"));
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::create_directory(work.file("cwd"));
  std::filesystem::current_path(work.file("cwd"));
  {
    ProgramSession session;
    ASSERT_TRUE(session.start({}));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(session.run_frame());
    session.finish();
  }
  std::filesystem::current_path(here);
  const std::string folder = work.file("config") + "/quorvane";
  EXPECT_TRUE(std::filesystem::exists(folder + "/presets/__settings__.style"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/imgui.ini"));
  EXPECT_TRUE(std::filesystem::is_empty(work.file("cwd"))) << "the current folder got a file";
}

TEST(ProgramSessionTest, AnOpenedCrystalShowsItsBarAndSaysWhatToDoNext) {
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  ProgramSession session;
  ASSERT_TRUE(session.start({std::string(QV_TEST_DATA_DIR) + "/crystal_corpus/p21c.cif"}));
  qvtest::TestApp app(*session.app());
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.run_frame());  // past the splash
  ASSERT_TRUE(app.view.view_3d);
  const std::string png = work.file("crystal.png");
  app.export_frame.capture_request = CaptureRequest{1, false, 0, 0, 1280, 800, png};
  ASSERT_TRUE(session.run_frame());
  const qvtest::RgbPicture pic = qvtest::read_png(png);
  ASSERT_EQ(pic.w, 1280);
  // The crystal bar ("Cells ...", "Draw 2D") follows the menus at the left of the
  // bar, where it can be seen, and the hint stands on the canvas's status band.
  EXPECT_GT(pic.dark_in(310, 2, 540, 22), 60) << "no crystal bar after the menus";
  const int band_y = int(app.view.canvas_origin.y) + 12;
  EXPECT_GT(pic.dark_in(int(app.view.canvas_origin.x) + 8, band_y - 8, int(app.view.canvas_origin.x) + 600, band_y + 8), 200)
      << "no status line in the crystal view";
  session.finish();
}

// A crystal of 512 atoms in 1,025 rings is perceived and laid out off the frame:
// the window draws frame after frame meanwhile (the progress on the status line),
// and the crystal view comes with the block's report once it is done.
TEST(ProgramSessionTest, ALargeCrystalOpensWhileTheWindowKeepsDrawing) {
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  ProgramSession session;
  ASSERT_TRUE(session.start({std::string(QV_TEST_DATA_DIR) + "/crystal_corpus/cubic-grid8.cif"}));
  qvtest::TestApp app(*session.app());
  int frames_laying_out = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!app.view.view_3d && std::chrono::steady_clock::now() < until) {
    ASSERT_TRUE(session.run_frame());
    if (app.status_text.rfind("laying out data_grid8 (512 atoms) ... ", 0) == 0) ++frames_laying_out;
  }
  // More than the frame it started in: the frames went on while the worker ran.
  EXPECT_GE(frames_laying_out, 2) << "the window stopped drawing while the crystal was perceived";
  ASSERT_TRUE(app.view.view_3d);
  EXPECT_EQ(app.editor.graph.live_atom_count, 512);
  EXPECT_EQ(app.view3d.message.rfind("unit cell of data_grid8: 512 atoms", 0), 0u) << app.view3d.message;
  session.finish();
}

TEST(ProgramSessionTest, AFileOpenedAtStartIsFittedIntoTheView) {
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  ProgramSession session;
  ASSERT_TRUE(session.start({std::string(QV_TEST_DATA_DIR) + "/cdxml_corpus/benzene.cdxml"}));
  qvtest::TestApp app(*session.app());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(session.run_frame());
  const quorvane::Sheet& sheet = *app.document.current_sheet();
  const float page_fit = std::min((app.view.canvas_size.x - 48) / sheet.page_width, (app.view.canvas_size.y - 48) / sheet.page_height);
  // Zoomed in on the drawing, not on the whole page, and no further than twice
  // actual size.
  EXPECT_GT(app.view.view_zoom, 1.2f * page_fit);
  EXPECT_LE(app.view.view_zoom, 2 * 3.7795277f + 1e-3f);
  session.finish();
}

TEST(ProgramSessionTest, OpeningAFileAtStartLeavesNothingToSave) {
  for (const char* file : {"qvd_corpus/busy.qvd", "cdxml_corpus/benzene.cdxml", "molfile_corpus/v2000.sdf"}) {
    ScratchFolder work;
    qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
    qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
    qvtest::ScopedExeFolder exe(work.path());
    ProgramSession session;
    ASSERT_TRUE(session.start({std::string(QV_TEST_DATA_DIR) + "/" + file}));
    qvtest::TestApp app(*session.app());
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(session.run_frame());
    EXPECT_EQ(app.edit_count, app.saved_count) << file << ": closing would ask to save";
    // The same file opened later in the session, as a drop or the Open command does.
    open_files_by_type(app, {std::string(QV_TEST_DATA_DIR) + "/" + file});
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(session.run_frame());
    if (std::string(file).ends_with(".sdf")) {
      EXPECT_NE(app.edit_count, app.saved_count) << "an import into a document is an edit";
    } else {
      EXPECT_EQ(app.edit_count, app.saved_count) << file << " opened later: closing would ask to save";
    }
    session.finish();
  }
}

TEST(ProgramRun, AnUnwritableShotPathExitsWithOne) {
  ScratchFolder work;
  const std::string shot = work.file("no/such/folder/out.png");
  const RunResult r = run_program({"-dev-shot", shot}, work.path());
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("PNG capture failed: " + shot), std::string::npos) << r.output;
}

TEST(ProgramRun, NoGraphicsContextExitsWithOne) {
  ScratchFolder work;
  // The driver then offers no OpenGL 3 context.
  const RunResult r = run_program({"-dev-shot", work.file("x.png")}, work.path(),
                                  {{"MESA_GL_VERSION_OVERRIDE", "2.1"}});
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("no OpenGL 3 context"), std::string::npos) << r.output;
  EXPECT_FALSE(std::filesystem::exists(work.file("x.png")));
}

TEST(ProgramSessionTest, AnOffscreenExportIsNotOverwrittenByTheWindowCapture) {
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  ProgramSession session;
  ASSERT_TRUE(session.start({}));
  qvtest::TestApp app(*session.app());
  const std::string out = work.file("sheet.png");
  // What the export's start sets: the page's size in pixels at the export zoom; the
  // canvas requests the capture of the page region in the export frame, at most that big.
  app.export_frame.capture_request = CaptureRequest{1, false, 0, 0, 300, 200, out};
  app.export_frame.capture_max_width = 300;
  app.export_frame.capture_max_height = 200;
  app.export_frame.sheet_export_zoom = 2;
  app.export_frame.sheet_export_path = out;
  app.export_frame.sheet_export_offscreen = true;
  app.export_frame.sheet_export_render_scale = 2.0f;
  app.export_frame.sheet_export_state = 3;
  ASSERT_TRUE(session.run_frame());  // the export frame, rendered offscreen
  EXPECT_EQ(app.status_text, "saved 300 x 200 px sheet: " + out);
  EXPECT_EQ(app.export_frame.capture_request.countdown, 0);
  EXPECT_EQ(app.export_frame.sheet_export_render_scale, 1.0f);
  app.export_frame.sheet_export_state = 2;  // the canvas marks the export frame drawn
  const auto written = std::filesystem::last_write_time(out);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_EQ(std::filesystem::last_write_time(out), written);  // no second write over the export
  EXPECT_EQ(app.export_frame.sheet_export_state, 0);
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(out.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(std::pair(w, h), std::pair(300, 200));
  stbi_image_free(px);
  // What was rendered offscreen, not an empty target: the canvas captures the page
  // from its top-left corner, a bare white margin with the start-up benzene's ink
  // further in.
  const qvtest::RgbPicture pic = qvtest::read_png(out);
  EXPECT_TRUE(pic.blank(0, 0, 60, 60)) << "the page's corner is not bare";
  EXPECT_EQ(pic.at(0, 0)[0], 255);
  EXPECT_GT(pic.dark_in(0, 0, pic.w, pic.h), 20) << "no structure on the page";
  EXPECT_LT(pic.dark_in(0, 0, pic.w, pic.h), pic.w * pic.h / 50) << "mostly dark";
  session.finish();
}
