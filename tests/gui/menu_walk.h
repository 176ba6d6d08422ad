// Walking the commands' menus headless: each frame draws the menus with a trace
// installed, so a test can read what was drawn (enabled, checked) and hover or
// click an entry's box in the following frames.
#pragma once

#include <functional>
#include <string>

#include "gui/canvas/menu_trace.h"
#include "support/imgui_harness.h"

namespace qvtest {

class MenuWalk {
 public:
  explicit MenuWalk(std::function<void()> draw) : draw_(std::move(draw)) {}

  // One frame; the trace holds what it drew.
  void frame() {
    trace_.entries.clear();
    harness_.frame([&] {
      menu_trace::Trace* old = menu_trace::install(&trace_);
      draw_();
      menu_trace::install(old);
    });
  }
  // Two frames: a popup takes its place and size in its first frame.
  void open() {
    frame();
    frame();
  }
  // Rests the pointer on the entry for a few frames (sub-menus open on hover).
  bool hover(const std::string& label) {
    const menu_trace::Entry* e = trace_.find(label);
    if (!e) return false;
    harness_.mouse_move(e->centre());
    for (int i = 0; i < 4; ++i) frame();
    return true;
  }
  // Presses and releases the left button on the entry.
  bool click(const std::string& label) {
    const menu_trace::Entry* e = trace_.find(label);
    if (!e) return false;
    harness_.mouse_move(e->centre());
    frame();
    harness_.mouse_down();
    frame();
    harness_.mouse_up();
    frame();
    frame();  // a chosen item closes its popup by the next frame
    return true;
  }
  const menu_trace::Entry* entry(const std::string& label) const { return trace_.find(label); }
  bool enabled(const std::string& label) const {
    const menu_trace::Entry* e = trace_.find(label);
    return e && e->enabled;
  }
  bool checked(const std::string& label) const {
    const menu_trace::Entry* e = trace_.find(label);
    return e && e->checked;
  }
  const menu_trace::Trace& trace() const { return trace_; }
  ImGuiHarness& harness() { return harness_; }

 private:
  ImGuiHarness harness_;
  menu_trace::Trace trace_;
  std::function<void()> draw_;
};

}  // namespace qvtest
