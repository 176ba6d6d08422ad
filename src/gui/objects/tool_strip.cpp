/*
 * Begins and ends one ImGui window, fixed in place and size and left out of saved settings.
 */
#include "gui/objects/tool_strip.h"

#include <imgui.h>

void draw_tool_strip(AppState&) {
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
  ImGui::Begin("##toolstrip", nullptr, flags);
  ImGui::End();
}
