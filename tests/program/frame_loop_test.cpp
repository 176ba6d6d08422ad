#include "program/frame_loop.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <thread>

#include "app/settings.h"
#include "app/textures.h"
#include "app_test_support.h"
#include "chem/sssr.h"
#include "document/document_fixtures.h"
#include "gui/objects/template_loader.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"
#include "workspace/sheets/document_open.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/files/open_by_type.h"
#include "workspace/sheets/smiles_to_sheet.h"

using qvtest::ScratchFolder;

namespace {

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quorvane::set_exe_folder_override(dir.path());
    reset_settings_autosave();
    reset_splash();
    quorvane::reset_texture_caches();
    set_capture_exit([this](int code) { exit_codes.push_back(code); });
  }
  void TearDown() override {
    // The frame may have started the template loader: it must not run on past the test.
    reset_template_loader();
    set_capture_exit(nullptr);
    quorvane::reset_texture_caches();
    quorvane::set_exe_folder_override("");
  }
  ScratchFolder dir;
  std::vector<int> exit_codes;
  std::unique_ptr<qvtest::TestApp> app = std::make_unique<qvtest::TestApp>();
  qvtest::ImGuiHarness ui{ImVec2(1024, 768)};
};

}  // namespace

TEST_F(FrameLoopTest, DevShotArmsThreeSecondsAfterTheFirstFrame) {
  app->export_frame.dev_shot_path = "shot.png";
  EXPECT_LT(app->export_frame.dev_shot_start, 0);
  ui.set_frame_time(1.0f);
  ui.frames(4, [&] { draw_frame(*app); });  // 3 s after the first frame: not yet
  EXPECT_GE(app->export_frame.dev_shot_start, 0);
  EXPECT_EQ(app->export_frame.capture_request.countdown, 0);
  ui.frame([&] { draw_frame(*app); });  // more than 3 s
  const CaptureRequest& r = app->export_frame.capture_request;
  EXPECT_EQ(r.countdown, 2);
  EXPECT_EQ(std::tuple(r.x, r.y, r.w, r.h), std::tuple(0, 0, 1024, 768));
  EXPECT_EQ(r.path, "shot.png");
  EXPECT_FALSE(r.to_message);
  EXPECT_TRUE(app->export_frame.exit_after_capture);
  EXPECT_TRUE(app->export_frame.dev_shot_path.empty());
}

TEST_F(FrameLoopTest, CaptureCountsDownReportsAndExitsWithItsResult) {
  // Without a window the read-back fails: the report and the exit code say so.
  app->export_frame.capture_request = CaptureRequest{2, false, 0, 0, 10, 10, "nowhere.png"};
  app->export_frame.exit_after_capture = true;
  ui.frame([&] {
    finish_dev_shot(*app);
    EXPECT_TRUE(exit_codes.empty());
    draw_frame_ui(*app);
    EXPECT_TRUE(app->export_frame.capture_in_progress);  // the frame before the capture hides overlays
    finish_dev_shot(*app);
  });
  EXPECT_EQ(exit_codes, std::vector<int>{1});
  EXPECT_EQ(app->status_text, "PNG capture failed: nowhere.png");
  EXPECT_EQ(app->export_frame.capture_request.countdown, 0);

  app->export_frame.exit_after_capture = false;
  app->export_frame.capture_request = CaptureRequest{1, true, 0, 0, 10, 10, "msg.png"};
  ui.frame([&] { finish_dev_shot(*app); });
  EXPECT_EQ(app->export_frame.capture_message, "ERROR: PNG capture failed for msg.png");
  EXPECT_EQ(exit_codes.size(), 1u);
}

TEST_F(FrameLoopTest, SheetExportFrameSavesAndRestoresTheView) {
  app->selection.atoms.insert(4);
  app->selection.current_object = 7;
  app->view.view_zoom = 2.5f;
  app->view.view_pan.x = 30;
  app->export_frame.sheet_export_zoom = 11;
  app->export_frame.sheet_export_offscreen = true;
  app->export_frame.sheet_export_state = 3;
  EXPECT_TRUE(begin_frame(*app));
  EXPECT_EQ(app->export_frame.sheet_export_state, 1);
  EXPECT_TRUE(app->selection.atoms.empty());
  EXPECT_EQ(app->selection.current_object, -1);
  EXPECT_EQ(app->view.view_zoom, 11);
  EXPECT_EQ(app->view.view_pan.x, 0);
  EXPECT_TRUE(begin_frame(*app));  // the export frame repeats its answer
  ui.frame([&] { draw_frame_ui(*app); });
  EXPECT_TRUE(app->export_frame.capture_in_progress);
  app->export_frame.sheet_export_state = 2;  // what the canvas does once it has armed its capture
  ui.frame([&] { draw_frame_ui(*app); });
  EXPECT_EQ(app->export_frame.sheet_export_state, 0);
  EXPECT_TRUE(app->selection.atoms.contains(4));
  EXPECT_EQ(app->selection.current_object, 7);
  EXPECT_EQ(app->view.view_zoom, 2.5f);
  EXPECT_EQ(app->view.view_pan.x, 30);
  EXPECT_FALSE(begin_frame(*app));
}

TEST_F(FrameLoopTest, OneFrameFoldsTheSheetSavesSettingsAndPlacesTheWindows) {
  // Two free structures on the sheet are folded into one before anything is drawn.
  quorvane::Sheet& sheet = app->document.sheets[0];
  sheet.objects.emplace_back(quorvane::testing::placed(1, quorvane::testing::carbon_chain(2)));
  sheet.objects.emplace_back(
      quorvane::testing::placed(2, quorvane::testing::carbon_chain(3), 100, 60));
  app->document.next_object_id = 3;
  load_active_sheet_into_editor(*app);
  ui.set_frame_time(0.5f);
  ui.frame([&] { draw_frame_ui(*app); });
  EXPECT_EQ(sheet.objects.size(), 1u);
  EXPECT_EQ(app->editor.graph.live_atom_count, 5);
  auto window = [](const char* name) { return ImGui::FindWindowByName(name); };
  const float M = ImGui::GetFrameHeight();
  ASSERT_NE(window("##MainMenuBar"), nullptr);
  const ImGuiWindow* strip = window("ToolStrip");
  const ImGuiWindow* canvas = window("Canvas");
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(std::pair(strip->Pos.x, strip->Pos.y), std::pair(0.0f, M));
  EXPECT_EQ(std::pair(strip->Size.x, strip->Size.y), std::pair(64.0f, 768 - M));
  EXPECT_EQ(std::pair(canvas->Pos.x, canvas->Pos.y), std::pair(64.0f, M));
  // Without the inspector the canvas reaches the bottom of the window.
  EXPECT_EQ(std::pair(canvas->Size.x, canvas->Size.y), std::pair(1024 - 64.0f, 768 - M));
  EXPECT_GT(app->view.canvas_size.x, 0);  // the canvas told where it draws
  EXPECT_EQ(window("Inspector"), nullptr);
  app->show_inspector = true;
  ui.frame([&] { draw_frame_ui(*app); });
  EXPECT_EQ(canvas->Size.y, 768 - M - 200);
  const ImGuiWindow* inspector = window("Inspector");
  ASSERT_NE(inspector, nullptr);
  EXPECT_EQ(std::pair(inspector->Pos.x, inspector->Pos.y), std::pair(64.0f, 768 - 200.0f));
  EXPECT_EQ(inspector->Size.y, 200);
  // The settings text is saved once it has stayed the same for a second.
  EXPECT_FALSE(std::filesystem::exists(dir.file("presets/__settings__.style")));
  ui.set_frame_time(0.6f);
  ui.frame([&] { draw_frame_ui(*app); });
  EXPECT_TRUE(std::filesystem::exists(dir.file("presets/__settings__.style")));
}

TEST_F(FrameLoopTest, TheSplitterResizesTheToolStripWithinItsLimits) {
  app->settings.toolbar_icon_scale = 1.0f;
  const float M = 30;
  ui.mouse_move(ImVec2(app->settings.toolstrip_width - 3, 300));
  ui.frame([&] { draw_frame_ui(*app); });
  ui.mouse_down();
  ui.frame([&] { draw_frame_ui(*app); });
  for (int i = 0; i < 3; ++i) {
    ui.mouse_move(ImVec2(app->settings.toolstrip_width - 3 - 40, 300));
    ui.frame([&] { draw_frame_ui(*app); });
  }
  EXPECT_EQ(app->settings.toolstrip_width, 56.0f);
  for (int i = 0; i < 4; ++i) {
    ui.mouse_move(ImVec2(app->settings.toolstrip_width - 3 + 100, 300 + M));
    ui.frame([&] { draw_frame_ui(*app); });
  }
  EXPECT_EQ(app->settings.toolstrip_width, 320.0f);
  ui.mouse_up();
  ui.frame([&] { draw_frame_ui(*app); });
}

TEST_F(FrameLoopTest, SplashFadesForOnePointThreeSecondsAndAClickEndsItForGood) {
  qvtest::FakeUploads uploads;
  qvtest::write_png(dir.file("data/icons/logo.png"), 64, 32,
                    [](int, int, uint8_t* p) { p[3] = 255; });
  auto splash_drawn = [&] {
    bool drawn = false;
    ui.frame([&] {
      draw_frame_ui(*app);
      drawn = ImGui::GetForegroundDrawList()->VtxBuffer.Size > 0;
    });
    return drawn;
  };
  ui.set_frame_time(0.1f);
  splash_drawn();  // starts the splash (fully faded out at its first moment)
  EXPECT_TRUE(splash_drawn());
  app->export_frame.capture_request.countdown = 1;  // the frame before a capture hides it
  EXPECT_FALSE(splash_drawn());
  app->export_frame.capture_request.countdown = 0;
  EXPECT_TRUE(splash_drawn());
  ui.mouse_move(ImVec2(500, 400));
  ui.mouse_down(1);
  EXPECT_FALSE(splash_drawn());
  ui.mouse_up(1);
  EXPECT_FALSE(splash_drawn());

  reset_splash();
  splash_drawn();
  EXPECT_TRUE(splash_drawn());
  ui.set_frame_time(1.3f);
  EXPECT_FALSE(splash_drawn());
}

TEST_F(FrameLoopTest, KeptDrawingsAskOverTheWindowsOfTheFirstFrame) {
  // Drawings kept from a crash open their modal in the very first frame: the
  // windows created in that frame must not trip over it.
  app->recovery = std::make_unique<quorvane::RecoveryStore>(dir.file("recovery"));
  app->recovery_entries.push_back(quorvane::RecoveryEntry{"abc123", "Kept", 0});
  for (int i = 0; i < 3; ++i) ui.frame([&] { draw_frame_ui(*app); });
  ASSERT_NE(ImGui::FindWindowByName("ToolStrip"), nullptr);
  EXPECT_TRUE(ImGui::IsPopupOpen("Recover unsaved drawings", ImGuiPopupFlags_AnyPopupId));
}

// Files found by fuzzing and by hand: a view of zoom 1e308 and a scroll of NaN and
// -inf, and a look count far beyond what the file holds. Each opens and paints
// frames with a finite view and bounded tables.
TEST_F(FrameLoopTest, HostileDocumentsOpenAndPaint) {
  for (const char* name : {"nonfinite-view.qvd", "nonfinite-view-short.qvd", "look-count-bomb.qvd"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(open_native_document(*app, std::string(QV_TEST_DATA_DIR "/qvd_corpus/") + name));
    for (const quorvane::Sheet& s : app->document.sheets) {
      EXPECT_TRUE(std::isfinite(s.zoom) && std::isfinite(s.scroll_x) && std::isfinite(s.scroll_y));
      for (const quorvane::SheetObject& o : s.objects)
        if (const quorvane::PlacedFragment* f = o.as_fragment()) {
          EXPECT_LE(f->looks.size(), 100u);  // one per structure merged, not 65535 each
        }
    }
    ui.frames(2, [&] { draw_frame_ui(*app); });
    EXPECT_TRUE(std::isfinite(app->view.view_zoom) && std::isfinite(app->view.view_pan.x) &&
                std::isfinite(app->view.view_pan.y));
  }
}

// An allocation that fails inside a window ends the frame's work, not the
// program: the window is closed, the status says so, and the next frame paints.
TEST_F(FrameLoopTest, OutOfMemoryStopsTheActionNotTheProgram) {
  ui.frame([&] {
    EXPECT_FALSE(run_frame_work(*app, [&] {
      draw_frame_ui(*app);
      ImGui::Begin("Half drawn");
      ImGui::PushID(7);
      throw std::bad_alloc();
    }));
  });
  EXPECT_EQ(app->status_text.rfind("ERROR: out of memory: the last action was stopped", 0), 0u);
  ui.frames(2, [&] { EXPECT_TRUE(run_frame_work(*app, [&] { draw_frame_ui(*app); })); });
}

// A periodic cubic grid (512 atoms, 1025 rings; its import took 29 s) opens and
// paints in 2D. Its rings are searched off the frame, where it is perceived, laid
// out and put in canonical order: the frame it lands on and those that paint it
// in 2D search none (every frame searching them would take seconds).
TEST_F(FrameLoopTest, RingsOfALargeNetworkArePerceivedOnceNotEveryFrame) {
  open_files_by_type(*app, {QV_TEST_DATA_DIR "/crystal_corpus/cubic-grid8.cif"});
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  uint64_t before = quorvane::sssr_perception_count();
  while (app->editor.graph.live_atom_count == 0 && std::chrono::steady_clock::now() < give_up) {
    before = quorvane::sssr_perception_count();  // the empty editor's frames may search it
    ui.frames(1, [&] { draw_frame_ui(*app); });
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(app->editor.graph.live_atom_count, 512) << app->status_text;
  ui.frames(2, [&] { draw_frame_ui(*app); });
  app->view.view_3d = false;
  ui.frames(3, [&] { draw_frame_ui(*app); });
  EXPECT_EQ(quorvane::sssr_perception_count(), before);
}

// Placing a SMILES through the sheet's road searches its rings twice (the
// reader's stereo pass, then the perception the layout and the placing share;
// SmilesToSheet's test counts the placing alone), and the first frame after it
// once on an empty sheet (the canonical order of the working structure) and
// once beside the same structure (the ring record of the look the new one is
// drawn with: neither part is ranked again, the old one unchanged and the new
// one a copy of it, both found in canonical order before). The frames after
// search none.
TEST_F(FrameLoopTest, PlacingASmilesAndItsFirstFrameSearchTheRingsAFewTimes) {
  ui.frames(3, [&] { draw_frame_ui(*app); });  // an empty sheet, drawn
  for (const uint64_t first_frame : {1u, 1u}) {
    uint64_t before = quorvane::sssr_perception_count();
    ASSERT_TRUE(place_smiles_on_sheet(*app, "CC(=O)Oc1ccccc1C(=O)O", SmilesPlacing{}).ok);
    EXPECT_EQ(quorvane::sssr_perception_count() - before, 2u) << first_frame;
    before = quorvane::sssr_perception_count();
    ui.frames(1, [&] { draw_frame_ui(*app); });
    EXPECT_EQ(quorvane::sssr_perception_count() - before, first_frame);
    before = quorvane::sssr_perception_count();
    ui.frames(2, [&] { draw_frame_ui(*app); });
    EXPECT_EQ(quorvane::sssr_perception_count() - before, 0u) << first_frame;
  }
}
