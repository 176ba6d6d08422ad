// A headless Dear ImGui context for widget tests: no window and no renderer, the
// default font in the atlas, and scripted keys, characters and mouse events that
// take effect in the next frame.
#pragma once

#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/imgui_compat.h"

namespace qvtest {

struct Mods {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

class ImGuiHarness {
 public:
  explicit ImGuiHarness(ImVec2 display_size = ImVec2(1024, 768));
  ~ImGuiHarness();
  ImGuiHarness(const ImGuiHarness&) = delete;
  ImGuiHarness& operator=(const ImGuiHarness&) = delete;

  // One frame: NewFrame, the body, Render. Input queued before it applies to it;
  // keys tapped for it are released after it.
  void frame(const std::function<void()>& body);
  // Runs frames until the body has run n times.
  void frames(int n, const std::function<void()>& body);

  // Queue input for the next frame.
  void tap(quorvane::imgui_compat::Key key, Mods mods = {});
  // Taps a key by its stored number (Tab 512 ... Z 571, LeftCtrl 527 ...).
  void tap_key_code(int key_code, Mods mods = {});
  void type(const std::string& utf8);
  void mouse_move(ImVec2 pos);
  void mouse_down(int button = 0);
  void mouse_up(int button = 0);
  void hold_mods(Mods mods) { held_ = mods; }

  // Seconds added to the clock per frame (ImGui needs a positive step).
  void set_frame_time(float seconds) { dt_ = seconds; }

  ImGuiContext* context() const { return ctx_; }
  ImFont* font() const;
  double time() const;

 private:
  ImGuiContext* ctx_ = nullptr;
  std::vector<int> tapped_;
  Mods tap_mods_{};
  bool has_tap_mods_ = false;
  Mods held_{};
  float dt_ = 1.0f / 60.0f;
};

}  // namespace qvtest
