// Whether the user acted in this frame: a mouse button went down or up, or a key
// was pressed (with its repeats). An act opens its undo step on such a frame only,
// so that a frame of hovering copies nothing.
#pragma once

#include <imgui.h>

inline bool button_went_down_or_up() {
  for (int b = 0; b < 3; ++b)
    if (ImGui::IsMouseClicked(b, false) || ImGui::IsMouseReleased(b)) return true;
  return false;
}

inline bool key_went_down() {
  const ImGuiIO& io = ImGui::GetIO();
  for (int k = 0; k < IM_ARRAYSIZE(io.KeysDown); ++k)
    if (ImGui::IsKeyPressed(k, true)) return true;
  return false;
}
