// Window tests: a real window and OpenGL context (run under Xvfb).
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/dialogs.h"
#include "app/font_atlas.h"
#include "app/font_registry.h"
#include "app/textures.h"
#include "app/ui_scale.h"
#include "app_test_support.h"
#include "platform/ui/gl_window.h"

using qvtest::ScratchFolder;

// Opens a real 320 by 200 window, then an ImGui context, then the backends that need both, and
// takes them down in the opposite order. If an assertion in SetUp fails, the test body is skipped
// but TearDown still runs.
class GlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(quorvane::open_main_window("Quorvane test", 100, 100, 320, 200, error)) << error;
    ctx_ = ImGui::CreateContext();
    // Keeps ImGui from loading or saving window positions in a settings file, which would carry
    // layout from one run to the next.
    ImGui::GetIO().IniFilename = nullptr;
    ASSERT_TRUE(quorvane::start_ui_backends());
  }
  void TearDown() override {
    release_dialog_context();
    // Textures belong to the OpenGL context, so the caches are emptied while the window still
    // exists.
    quorvane::reset_texture_caches();
    quorvane::stop_ui_backends();
    ImGui::DestroyContext(ctx_);
    quorvane::close_main_window();
  }
  // Runs one whole frame on the given clear colour but does not present it, so that a test can
  // read the pixels back first. An empty body is allowed and skipped, since calling an empty
  // std::function would throw.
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
  // The region starts outside the window, so 5 columns and 3 rows are cut off: 20 - 5 = 15 and 20
  // - 3 = 17. With rows bottom-up, the first pixel would come from window row 16 and be blue
  // instead of red.
  ASSERT_TRUE(quorvane::read_window_region(-5, -3, 20, 20, w, h, rgb));
  EXPECT_EQ(std::pair(w, h), std::pair(15, 17));
  EXPECT_EQ(std::vector<unsigned char>(rgb.begin(), rgb.begin() + 3),
            (std::vector<unsigned char>{255, 0, 0}));
  // Row 12 lies below the red band. The stride is the clipped width: 12 * 15 * 3 = byte 540.
  const size_t below = (size_t(12) * size_t(w)) * 3;
  EXPECT_EQ(std::vector<unsigned char>(rgb.begin() + long(below), rgb.begin() + long(below) + 3),
            (std::vector<unsigned char>{0, 0, 255}));
  // Clipped at the far corner: 320 - 310 = 10 and 200 - 190 = 10.
  ASSERT_TRUE(quorvane::read_window_region(310, 190, 50, 50, w, h, rgb));
  EXPECT_EQ(std::pair(w, h), std::pair(10, 10));
  // Nothing of this region is in the window. The call must fail and also empty the buffer, which
  // still holds the previous read.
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
  // Draws the frame's existing draw data a second time, now on white, though the window was
  // cleared to black.
  quorvane::render_to_offscreen(target, 1, 1, 1, 1);
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  ASSERT_TRUE(quorvane::read_back_offscreen_region(target, 0, 0, 8, 8, w, h, rgb));
  EXPECT_EQ(std::vector<unsigned char>(rgb.begin(), rgb.begin() + 3),
            (std::vector<unsigned char>{255, 255, 255}));
  // Pixel (3, 3) of an image 8 wide, at byte (3 * 8 + 3) * 3 = 81, is inside the square from 2 to
  // 6; the first pixel is outside it.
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

namespace {

struct PixelBox {
  int x0, y0, x1, y1;  // x1, y1 exclusive
};

// Pixels of an RGB image inside the box that differ from `background` by more
// than a faint edge would.
int ink_in(const std::vector<unsigned char>& rgb, int width, PixelBox b,
           const unsigned char background[3]) {
  // The break makes a pixel count once even when several channels differ. The box is not clipped,
  // so the caller must keep it inside the image.
  int ink = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(p[c]) - int(background[c])) > 64) {
          ++ink;
          break;
        }
    }
  return ink;
}

}  // namespace

TEST_F(GlWindowTest, TheFullFontAtlasBuildsAndUploads) {
  quorvane::reset_font_registry();
  quorvane::build_font_atlas(1.0f);
  // The atlas holds inked glyphs for Latin, Greek and arrow text.
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  unsigned char* alpha = nullptr;
  int aw = 0, ah = 0;
  // Builds the atlas if that has not happened yet, then gives one coverage byte per pixel.
  atlas->GetTexDataAsAlpha8(&alpha, &aw, &ah);
  ASSERT_GT(aw, 0);
  ASSERT_GT(ah, 0);
  ImFont* font = atlas->Fonts[0];
  for (ImWchar c : {ImWchar('Q'), ImWchar('v'), ImWchar(0x3B1), ImWchar(0x3B2), ImWchar(0x2192)}) {
    SCOPED_TRACE(int(c));
    // The plain lookup would hand back a substitute glyph for a missing character and hide the
    // gap.
    const ImFontGlyph* g = font->FindGlyphNoFallback(c);
    ASSERT_NE(g, nullptr);
    int inked = 0;
    for (int y = int(g->V0 * float(ah)); y < int(g->V1 * float(ah)); ++y)
      for (int x = int(g->U0 * float(aw)); x < int(g->U1 * float(aw)); ++x)
        inked += alpha[size_t(y) * size_t(aw) + size_t(x)] > 128;
    EXPECT_GT(inked, 4);
  }

  // Drawn in the window, the text leaves ink inside its own box and nowhere else.
  ImVec2 tmin, tmax;
  frame(
      [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(320, 200));
        ImGui::Begin("text", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
        ImGui::SetCursorScreenPos(ImVec2(40, 80));
        ImGui::TextUnformatted("Quorvane \xCE\xB1\xE2\x86\x92\xCE\xB2");
        // The item rectangle belongs to the last item submitted, so it is read right after the
        // text and kept for use once the frame is done.
        tmin = ImGui::GetItemRectMin();
        tmax = ImGui::GetItemRectMax();
        ImGui::End();
      },
      0, 0, 0);
  EXPECT_NE(atlas->TexID, nullptr);
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  ASSERT_TRUE(quorvane::read_window_region(0, 0, 320, 200, w, h, rgb));
  const unsigned char black[3] = {0, 0, 0};
  // Adding 1 after truncation gives an exclusive bound that still covers a partly filled pixel:
  // 120.4 becomes 121.
  const PixelBox text{int(tmin.x), int(tmin.y), int(tmax.x) + 1, int(tmax.y) + 1};
  EXPECT_GT(text.x1 - text.x0, 60);
  EXPECT_GT(ink_in(rgb, w, text, black), 80) << "no text drawn";
  const int all = ink_in(rgb, w, PixelBox{0, 0, w, h}, black);
  // Equal totals mean no ink elsewhere. This relies on the black clear colour and on a window
  // without decoration or background.
  EXPECT_EQ(all, ink_in(rgb, w, text, black)) << "ink outside the text";
  quorvane::present_window();
  quorvane::reset_font_registry();
}

TEST_F(GlWindowTest, DialogsRunInTheirOwnContextAndHandACloseBack) {
  ImGuiContext* editor = ImGui::GetCurrentContext();
  // Posted before the dialog opens, so its loop ends without a user.
  quorvane::request_window_close(quorvane::main_window_handle());
  // The dialog's context takes the window, sees the close and gives up; the close
  // then reaches the editor as usual.
  EXPECT_FALSE(confirm_box(nullptr, "Quorvane", "Save changes?", 1));
  EXPECT_EQ(ImGui::GetCurrentContext(), editor);
  quorvane::WindowEvents ev;
  quorvane::poll_window_events(ev);
  EXPECT_TRUE(ev.close_requested);
  // The first close has been consumed by the poll above, so the second dialog needs its own.
  quorvane::request_window_close(quorvane::main_window_handle());
  // The filter is a list of label and pattern strings, each ended by a zero byte and closed by an
  // empty one. Giving up yields an empty path.
  EXPECT_EQ(choose_open_file("Documents\0*.qvd\0\0", "qvd"), "");
  EXPECT_EQ(ImGui::GetCurrentContext(), editor);
}

// Every frame of a dialog gives the hook its turn, in the editor's own context
// (the assistant bridge answers the requests that only read while the user is asked).
TEST_F(GlWindowTest, DialogFramesCallTheHookInTheEditorsContext) {
  ImGuiContext* editor = ImGui::GetCurrentContext();
  int calls = 0;
  bool in_editor = true;
  set_dialog_frame_hook([&] {
    ++calls;
    in_editor = in_editor && ImGui::GetCurrentContext() == editor;
  });
  int frames = 0;
  // The body ends the dialog by returning true on its third call, so the hook must have run
  // exactly three times.
  EXPECT_TRUE(run_modal_dialog([&] { return ++frames == 3; }));
  // The hook captures locals by reference and must not outlive this test.
  set_dialog_frame_hook(nullptr);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(in_editor);
  EXPECT_EQ(ImGui::GetCurrentContext(), editor);
}
