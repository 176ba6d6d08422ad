#include "gui/menus/about_window.h"

#include <imgui.h>

#include <string>

#include "app/font_atlas.h"

namespace {

bool& about_requested() {
  static bool requested = false;
  return requested;
}

}  // namespace

void request_about_window() { about_requested() = true; }
bool about_window_requested() { return about_requested(); }

void draw_about_window(AppState&) {
  if (!about_requested()) return;
  ImGui::SetNextWindowSize(ImVec2(460, 0), ImGuiCond_Appearing);
  if (ImGui::Begin("About Quorvane", &about_requested(), ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::TextUnformatted("Quorvane, a chemical-structure editor");
    ImGui::Separator();
    ImGui::TextUnformatted("Fonts in use:");
    for (const std::string& f : quorvane::font_files_in_use()) ImGui::BulletText("%s", f.c_str());
  }
  ImGui::End();
}
