// Whole frames of the window on a headless user interface, as the benchmarks of
// keys on large sheets time them: the settings in a scratch folder of the
// benchmark's own, and for each run a fresh harness, drawing as the window's
// renderer does, and a fresh editor, the pointer off the canvas (keys act on
// the selection).
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/key_bindings.h"
#include "gui/objects/template_loader.h"
#include "platform/files.h"
#include "program/frame_loop.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"

namespace qvbench {

class WindowFrames {
 public:
  explicit WindowFrames(const std::string& name)
      : scratch_(std::filesystem::temp_directory_path() /
                 (name + "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
    std::filesystem::create_directories(scratch_);
    quorvane::set_exe_folder_override(scratch_.string());
  }
  ~WindowFrames() {
    quorvane::set_exe_folder_override("");
    std::filesystem::remove_all(scratch_);
  }

  // A new harness and editor, key bindings as start-up sets them.
  void begin_run() {
    ui_ = std::make_unique<qvtest::ImGuiHarness>(ImVec2(1600, 1000));
    // Draw lists past 65,536 vertices (a sheet of thousands of atoms) are drawn in pieces.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    app_ = std::make_unique<qvtest::TestApp>();
    reset_key_bindings(*app_);
    ui_->mouse_move(ImVec2(2, 2));
  }
  // The template loader the frames started goes before the editor.
  void end_run() {
    reset_template_loader();
    app_.reset();
    ui_.reset();
  }
  // One frame; its milliseconds.
  double frame() {
    const auto t0 = std::chrono::steady_clock::now();
    ui_->frame([this] { draw_frame_ui(*app_); });
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  qvtest::ImGuiHarness& ui() { return *ui_; }
  // The benchmark's scratch folder, which also holds the settings.
  const std::filesystem::path& scratch() const { return scratch_; }
  qvtest::TestApp& app() { return *app_; }

 private:
  std::filesystem::path scratch_;
  std::unique_ptr<qvtest::ImGuiHarness> ui_;
  std::unique_ptr<qvtest::TestApp> app_;
};

}  // namespace qvbench
