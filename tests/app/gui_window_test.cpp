// Window tests: a real window and OpenGL context (run under Xvfb).
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/app_state.h"
#include "app/dialogs.h"
#include "app/font_atlas.h"
#include "app/font_registry.h"
#include "app/program.h"
#include "app/shell_services.h"
#include "app/textures.h"
#include "app_test_support.h"
#include "platform/ui/gl_window.h"

using qvtest::ScratchFolder;

namespace {

struct RunResult {
  int code = -1;
  std::string output;
};

// Runs the program in `cwd` with its output collected.
RunResult run_program(const std::vector<std::string>& args, const std::string& cwd,
                      const std::vector<std::pair<std::string, std::string>>& env = {}) {
  // The run keeps its recovery store, registry and socket inside the scratch folder.
  std::string cmd = "cd '" + cwd + "' && LOCALAPPDATA='" + cwd + "' XDG_CONFIG_HOME='" + cwd +
                    "/config' XDG_RUNTIME_DIR='" + cwd + "'";
  for (const auto& [k, v] : env) cmd += " " + k + "='" + v + "'";
  cmd += " '" + std::string(QV_PROGRAM) + "'";
  for (const std::string& a : args) cmd += " '" + a + "'";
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

class GlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(quorvane::open_main_window("Quorvane test", 100, 100, 320, 200, error)) << error;
    ctx_ = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ASSERT_TRUE(quorvane::start_ui_backends());
  }
  void TearDown() override {
    release_dialog_context();
    quorvane::reset_texture_caches();
    quorvane::stop_ui_backends();
    ImGui::DestroyContext(ctx_);
    quorvane::close_main_window();
  }
  void frame(const std::function<void()>& body, float r, float g, float b) {
    quorvane::WindowEvents ev;
    quorvane::poll_window_events(ev);
    quorvane::ui_backends_new_frame();
    ImGui::NewFrame();
    if (body) body();
    ImGui::Render();
    quorvane::render_to_window(r, g, b, 1);
  }

 private:
  ImGuiContext* ctx_ = nullptr;
};

TEST_F(GlWindowTest, BackBufferReadBackIsClippedAndTopDown) {
  frame(
      [] {
        // A red band across the top 10 rows.
        ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(320, 10),
                                                      IM_COL32(255, 0, 0, 255));
      },
      0, 0, 1);
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  ASSERT_TRUE(quorvane::read_window_region(-5, -3, 20, 20, w, h, rgb));
  EXPECT_EQ(std::pair(w, h), std::pair(15, 17));
  EXPECT_EQ(std::vector<unsigned char>(rgb.begin(), rgb.begin() + 3),
            (std::vector<unsigned char>{255, 0, 0}));
  const size_t below = (size_t(12) * size_t(w)) * 3;
  EXPECT_EQ(std::vector<unsigned char>(rgb.begin() + long(below), rgb.begin() + long(below) + 3),
            (std::vector<unsigned char>{0, 0, 255}));
  ASSERT_TRUE(quorvane::read_window_region(310, 190, 50, 50, w, h, rgb));
  EXPECT_EQ(std::pair(w, h), std::pair(10, 10));
  EXPECT_FALSE(quorvane::read_window_region(400, 10, 5, 5, w, h, rgb));
  EXPECT_TRUE(rgb.empty());
  EXPECT_FALSE(quorvane::read_window_region(0, 0, 0, 5, w, h, rgb));
  quorvane::present_window();
}

TEST_F(GlWindowTest, OffscreenTargetsRenderOnWhiteAndTexturesUpload) {
  frame(
      [] {
        ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(2, 2), ImVec2(6, 6),
                                                      IM_COL32(0, 128, 0, 255));
      },
      0, 0, 0);
  quorvane::OffscreenTarget target;
  ASSERT_TRUE(quorvane::create_offscreen_target(320, 200, target));
  quorvane::render_to_offscreen(target, 1, 1, 1, 1);
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  ASSERT_TRUE(quorvane::read_back_offscreen_region(target, 0, 0, 8, 8, w, h, rgb));
  EXPECT_EQ(std::vector<unsigned char>(rgb.begin(), rgb.begin() + 3),
            (std::vector<unsigned char>{255, 255, 255}));
  const size_t inside = (size_t(3) * 8 + 3) * 3;
  EXPECT_EQ(std::vector<unsigned char>(rgb.begin() + long(inside), rgb.begin() + long(inside) + 3),
            (std::vector<unsigned char>{0, 128, 0}));
  quorvane::destroy_offscreen_target(target);
  EXPECT_FALSE(quorvane::create_offscreen_target(0, 10, target));

  const std::vector<unsigned char> px(4 * 4 * 4, 200);
  quorvane::TextureRef tex;
  ASSERT_TRUE(quorvane::upload_texture(px.data(), 4, 4, tex));
  EXPECT_NE(tex.view, nullptr);
  EXPECT_EQ(tex.width, 4);
  quorvane::release_texture(tex);
  EXPECT_EQ(tex.view, nullptr);
  EXPECT_FALSE(quorvane::upload_texture(nullptr, 4, 4, tex));
}

TEST_F(GlWindowTest, TheFullFontAtlasBuildsAndUploads) {
  quorvane::reset_font_registry();
  quorvane::build_font_atlas(1.0f);
  frame([] { ImGui::TextUnformatted("Quorvane \xCE\xB1\xE2\x86\x92\xCE\xB2"); }, 1, 1, 1);
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  EXPECT_GT(h, 0);
  EXPECT_NE(ImGui::GetIO().Fonts->TexID, nullptr);
  quorvane::reset_font_registry();
}

TEST_F(GlWindowTest, DialogsRunInTheirOwnContextAndHandACloseBack) {
  ImGuiContext* editor = ImGui::GetCurrentContext();
  quorvane::request_window_close(quorvane::main_window_handle());
  // The dialog's context takes the window, sees the close and gives up; the close
  // then reaches the editor as usual.
  EXPECT_FALSE(confirm_box(nullptr, "Quorvane", "Save changes?", 1));
  EXPECT_EQ(ImGui::GetCurrentContext(), editor);
  quorvane::WindowEvents ev;
  quorvane::poll_window_events(ev);
  EXPECT_TRUE(ev.close_requested);
  quorvane::request_window_close(quorvane::main_window_handle());
  EXPECT_EQ(choose_open_file("Documents\0*.qvd\0\0", "qvd"), "");
  EXPECT_EQ(ImGui::GetCurrentContext(), editor);
}

TEST(ProgramSessionTest, AnOffscreenExportIsNotOverwrittenByTheWindowCapture) {
  ScratchFolder work;
  qvtest::ScopedEnv state("LOCALAPPDATA", work.path());
  qvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", work.path());
  qvtest::ScopedExeFolder exe(work.path());
  ProgramSession session;
  ASSERT_TRUE(session.start({}));
  AppState& app = *session.app();
  // The canvas arms the capture of the page region in the export frame.
  shell_services().draw_canvas_window = [](AppState& a) {
    if (a.sheet_export_state != 1) return;
    a.capture_request = CaptureRequest{1, false, 0, 0, 300, 200, a.sheet_export_path};
    a.sheet_export_state = 2;
  };
  const std::string out = work.file("sheet.png");
  app.sheet_export_path = out;
  app.sheet_export_offscreen = true;
  app.sheet_export_render_scale = 2.0f;
  app.sheet_export_state = 3;
  ASSERT_TRUE(session.run_frame());  // the export frame, rendered offscreen
  EXPECT_EQ(app.status_text, "saved 300 x 200 px sheet: " + out);
  EXPECT_EQ(app.capture_request.countdown, 0);
  EXPECT_EQ(app.sheet_export_render_scale, 1.0f);
  const auto written = std::filesystem::last_write_time(out);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.run_frame());
  EXPECT_EQ(std::filesystem::last_write_time(out), written);  // no second write over the export
  EXPECT_EQ(app.sheet_export_state, 0);
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(out.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(std::pair(w, h), std::pair(300, 200));
  stbi_image_free(px);
  session.finish();
  reset_shell_services();
}
