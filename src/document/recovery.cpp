/*
 * Keeps a copy of unsaved work in a recovery store and offers copies found at start in a dialog.
 * recovery_at_start creates the store, and the other functions do nothing until it exists. Work
 * counts as unsaved while edit_count differs from saved_count, and recovery_copy_edit holds the
 * edit count of the last copy, or -1 when there is none. recovery_entries is only the list shown,
 * separate from the entries in the store.
 */
#include "document/recovery.h"

#include <imgui.h>

#include <ctime>

#include "document/editor_document.h"
#include "document/status_line.h"

namespace {

constexpr double kCopyInterval = 10;  // seconds between copies while dirty

std::string local_time_text(int64_t seconds) {
  const std::time_t t = std::time_t(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return {};
  char buf[32];
  return std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm) ? std::string(buf) : std::string();
}

}  // namespace

void recovery_at_start(AppState& app) {
  // An existing store must be gone, and its lock released, before a new one is constructed on the
  // same folder.
  app.recovery.reset();
  app.recovery = std::make_unique<quorvane::RecoveryStore>(quorvane::recovery_folder());
  app.recovery_entries = app.recovery->list_entries();
}

void recovery_autosave(AppState& app) {
  if (!app.recovery) return;
  if (app.edit_count == app.saved_count) {
    if (app.recovery_copy_edit >= 0) {
      app.recovery->remove_own_entry();
      // Marks the copy as gone, so that later calls with nothing unsaved do not remove it again.
      app.recovery_copy_edit = -1;
    }
    return;
  }
  if (app.edit_count == app.recovery_copy_edit || app.gesture_in_progress() ||
      app.inline_edit_active)
    return;
  if (app.frame_time - app.recovery_copy_time < kCopyInterval) return;
  // Set before the attempt, so a failed save is tried again after the interval and not on the next
  // call.
  app.recovery_copy_time = app.frame_time;
  store_editor_to_sheet(app);
  if (app.recovery->save_entry(app.document, document_display_name(app)))
    app.recovery_copy_edit = app.edit_count;
}

void recovery_at_shutdown(AppState& app) {
  if (!app.recovery) return;
  if (app.edit_count == app.saved_count || app.discard_on_close) {
    app.recovery->remove_own_entry();
  } else {
    store_editor_to_sheet(app);
    app.recovery->save_entry(app.document, document_display_name(app));
  }
  app.recovery.reset();  // releases the lock
}

void recover_kept_drawing(AppState& app, size_t row) {
  if (!app.recovery || row >= app.recovery_entries.size()) return;
  // Copied, because the erase below destroys the element while its id and name are still needed.
  const quorvane::RecoveryEntry entry = app.recovery_entries[row];
  // The row leaves the list even if loading fails; the stored entry is then kept, as remove_entry
  // is not reached.
  app.recovery_entries.erase(app.recovery_entries.begin() + ptrdiff_t(row));
  quorvane::Document doc;
  if (!app.recovery->load_entry(entry.id, doc)) {
    set_status(app, "ERROR: could not read the kept copy of " + entry.name, 5);
    return;
  }
  load_document(app, std::move(doc));
  // Makes the drawing count as unsaved. With equal counts the autosave below would remove this
  // program's own entry instead of writing one.
  app.edit_count = app.saved_count + 1;
  // Copy the drawing under this program's own entry before the old one goes.
  app.recovery_copy_time = -1e9;
  recovery_autosave(app);
  app.recovery->remove_entry(entry.id);
  set_status(app, "recovered: " + entry.name + " (not saved yet)", 4);
}

void discard_kept_drawing(AppState& app, size_t row) {
  if (!app.recovery || row >= app.recovery_entries.size()) return;
  app.recovery->remove_entry(app.recovery_entries[row].id);
  app.recovery_entries.erase(app.recovery_entries.begin() + ptrdiff_t(row));
}

void draw_recovery_dialog(AppState& app) {
  if (app.recovery_entries.empty() || !app.recovery) return;
  const char* title = "Recover unsaved drawings";
  if (!ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f),
                          ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::TextUnformatted("Quorvane closed with unsaved work last time. These drawings were kept:");
  ImGui::Spacing();
  // The click is only noted in the loop and carried out after it, since both actions erase from
  // the list being walked.
  int act_row = -1;
  bool act_discard = false;
  for (size_t i = 0; i < app.recovery_entries.size(); ++i) {
    const quorvane::RecoveryEntry& e = app.recovery_entries[i];
    // Tells the equally labelled buttons of different rows apart.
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
  // Empties the list only; the stored entries remain.
  if (later) app.recovery_entries.clear();
  // Reached by "Decide later" and also when the last row has been dealt with.
  if (app.recovery_entries.empty()) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}
