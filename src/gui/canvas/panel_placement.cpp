#include "gui/canvas/panel_placement.h"

#include <imgui.h>

#include <algorithm>

namespace {

constexpr float kMargin = 8;

}  // namespace

void limit_next_panel_to_display() {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowSizeConstraints(
      ImVec2(0, 0), ImVec2(std::max(display.x - 2 * kMargin, 1.0f), std::max(display.y - 2 * kMargin, 1.0f)));
}

void keep_panel_on_display() {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  // The far edge inside the window first, then the near one (which wins for a
  // panel larger than the window).
  ImVec2 to = pos;
  to.x = std::max(std::min(to.x, display.x - kMargin - size.x), kMargin);
  to.y = std::max(std::min(to.y, display.y - kMargin - size.y), kMargin);
  if (to.x != pos.x || to.y != pos.y) ImGui::SetWindowPos(to);
}
