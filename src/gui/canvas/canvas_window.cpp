/*
 * Opens the fixed Canvas window each frame, records its drawing area in the app state and shows
 * the status text until that expires.
 */
#include "gui/canvas/canvas_window.h"

#include <imgui.h>

#include "workspace/app_state.h"

void draw_canvas_window(AppState& app) {
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("Canvas", nullptr, flags)) {
    // Read before any text is submitted, since each item moves the cursor and shrinks the space
    // left.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::GetContentRegionAvail();
    app.canvas_origin = quorvane::VecPt{origin.x, origin.y};
    app.canvas_size = quorvane::VecPt{size.x, size.y};
    if (!app.status_text.empty() && ImGui::GetTime() < app.status_until)
      ImGui::TextUnformatted(app.status_text.c_str());
  }
  // ImGui requires End even when Begin returned false, hence its place outside the block.
  ImGui::End();
}
