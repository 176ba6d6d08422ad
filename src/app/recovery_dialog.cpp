/*
 * Shows a modal list of kept drawings while there are entries and recovery is available. A click
 * is noted while the rows are drawn and carried out after the loop, and the popup closes once the
 * list is empty.
 */
#include "app/recovery_dialog.h"

#include <imgui.h>

#include <ctime>
#include <string>

#include "document/recovery_store.h"
#include "workspace/state/app_records.h"
#include "workspace/sheets/recovery.h"

namespace {

// Formats a Unix time in the local zone, or returns an empty string if the conversion fails.
std::string local_time_text(int64_t seconds) {
  const std::time_t t = std::time_t(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return {};
  char buf[32];
  return std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm) ? std::string(buf) : std::string();
}

}  // namespace

void draw_recovery_dialog(AppState& app) {
  if (recovery_entries_of(app).empty() || !recovery_of(app)) return;
  // The windows drawn after this one must exist before a modal opens over them
  // (a window first created under an open modal aborts): ask from the second frame.
  if (ImGui::GetFrameCount() < 2) return;
  const char* title = "Recover unsaved drawings";
  // Opened once, then left alone while it is up, since this function runs every frame.
  if (!ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f),
                          ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::TextUnformatted("Quorvane closed with unsaved work last time. These drawings were kept:");
  ImGui::Spacing();
  // The row to act on, -1 for none. Waiting until the loop ends keeps the list from changing while
  // e still refers into it.
  int act_row = -1;
  bool act_discard = false;
  for (size_t i = 0; i < recovery_entries_of(app).size(); ++i) {
    const quorvane::RecoveryEntry& e = recovery_entries_of(app)[i];
    ImGui::PushID(int(i));
    ImGui::Text("%s   (%s)", e.name.c_str(), local_time_text(e.time).c_str());
    ImGui::SameLine();
    const bool recover = ImGui::SmallButton("Recover");
    ImGui::SameLine();
    const bool discard = ImGui::SmallButton("Discard");
    if (recover || discard) {
      act_row = int(i);
      act_discard = discard;
    }
    ImGui::PopID();
  }
  ImGui::Spacing();
  bool later = ImGui::Button("Decide later");
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Keep them for the next start");
  if (act_row >= 0) {
    if (act_discard)
      discard_kept_drawing(app, size_t(act_row));
    else
      recover_kept_drawing(app, size_t(act_row));
  }
  // Empties just the list in memory, which also stops the dialog from reopening on the next frame.
  if (later) recovery_entries_of(app).clear();
  if (recovery_entries_of(app).empty()) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}
