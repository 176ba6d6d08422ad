/*
 * Draws the About window for as long as a process-wide flag is set. request_about_window raises
 * the flag, and the window's own close button clears it through the pointer given to ImGui::Begin.
 * The entries come from about_credits, and a licence text is loaded the first time it is shown,
 * then kept in a map under its file name. The flag and both maps are function-local statics
 * without a lock, so these functions belong on the thread that draws the interface.
 */
#include "gui/menus/about_window.h"

#include <imgui.h>

#include <fstream>
#include <map>

#include "platform/files.h"

namespace {

// Returned by reference because ImGui needs the address of the flag to clear it on close.
bool& about_requested() {
  static bool requested = false;
  return requested;
}
// Shown licence texts and loaded ones (a file is read at most once per run).
std::map<std::string, bool>& licence_shown() {
  static std::map<std::string, bool> m;
  return m;
}
std::map<std::string, std::string>& licence_texts() {
  static std::map<std::string, std::string> m;
  return m;
}

}  // namespace

void request_about_window() { about_requested() = true; }
bool about_window_requested() { return about_requested(); }

std::string load_licence_text(const std::string& file) {
  // Without this test file[0] would be the terminator, and the folder itself would be tried as a
  // file.
  if (file.empty()) return {};
  std::vector<std::string> candidates;
  if (file[0] == '/') {
    candidates.push_back(file);
  } else {
    const std::string exe = quorvane::exe_folder();
    // Tries the program's folder, then two and three levels above it. For the folder /a/b/c and
    // "licenses/zlib.txt" these are /a/b/c/licenses/zlib.txt, /a/licenses/zlib.txt and
    // /licenses/zlib.txt; /a/b is not tried.
    for (const char* up : {"/", "/../../", "/../../../"}) candidates.push_back(exe + up + file);
  }
  for (const std::string& path : candidates) {
    std::vector<unsigned char> bytes;
    // The first candidate that can be read ends the search, even when it is an empty file.
    if (quorvane::read_file_bytes(path, bytes)) return std::string(bytes.begin(), bytes.end());
  }
  return {};
}

std::string short_licence_name(const std::string& licence) {
  // The search for ')' starts at the '(' so that a stray ')' before it is not taken as its
  // partner.
  const size_t open = licence.find('('), close = licence.find(')', open == std::string::npos ? 0 : open);
  if (open != std::string::npos && close != std::string::npos) {
    const std::string inner = licence.substr(open + 1, close - open - 1);
    // A bracket without a space is taken as a licence identifier and wins; one with spaces is a
    // remark and is cut off below.
    if (inner.find(' ') == std::string::npos) return inner;
  }
  // npos is the largest size_t, so min picks whichever separator occurs first and yields npos when
  // there is neither.
  const size_t cut = std::min(licence.find(','), licence.find(" ("));
  return cut == std::string::npos ? licence : licence.substr(0, cut);
}

void draw_about_window(AppState&) {
  if (!about_requested()) return;
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowSize(ImVec2(760, 600), ImGuiCond_FirstUseEver);
  // The pivot of 0.5 puts the window's middle, not its corner, on the middle of the viewport. The
  // condition leaves a position that ImGui already remembers alone.
  ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f),
                          ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
  // Begin returns false for a collapsed window, yet End is still due; the same holds for
  // BeginChild and EndChild below.
  if (ImGui::Begin("About Quorvane", &about_requested())) {
    ImGui::TextUnformatted("Quorvane 1.0");
    ImGui::TextWrapped("Copyright (c) the Quorvane developers. All rights reserved.");
    ImGui::Spacing();
    ImGui::TextWrapped(
        "Quorvane is built on the open-source software, typefaces, models and data listed below. "
        "Their licences ask that we name them, state their terms and ship their licence texts; the "
        "full texts open under each entry and are also in the licenses folder next to the program.");
    ImGui::Separator();
    if (ImGui::BeginChild("##notices")) {
      std::string group;
      bool first = true;
      for (const CreditEntry& e : about_credits()) {
        // The first flag forces a heading for the first entry even if its group were empty and so
        // equal to the initial value.
        if (first || e.group != group) {
          ImGui::Spacing();
          ImGui::Separator();
          ImGui::TextDisabled("%s", e.group.c_str());
          group = e.group;
          first = false;
        }
        // Keeps the "copy" buttons and "##text" fields of different entries apart, as their labels
        // are the same.
        ImGui::PushID(e.name.c_str());
        std::string header = e.name;
        if (!e.version.empty()) header += "  " + e.version;
        header += "  -  " + short_licence_name(e.licence);
        if (ImGui::CollapsingHeader(header.c_str())) {
          ImGui::Indent();
          ImGui::TextWrapped("Used for: %s", e.used_for.c_str());
          ImGui::TextWrapped("Licence: %s", e.licence.c_str());
          if (!e.holder.empty()) ImGui::TextWrapped("%s", e.holder.c_str());
          if (!e.source.empty()) {
            ImGui::TextWrapped("Source: %s", e.source.c_str());
            ImGui::SameLine();
            if (ImGui::SmallButton("copy")) ImGui::SetClipboardText(e.source.c_str());
          }
          if (!e.note.empty()) ImGui::TextWrapped("%s", e.note.c_str());
          if (!e.licence_file.empty()) {
            // A file not yet in the map is inserted as false, so its text starts hidden.
            bool& shown = licence_shown()[e.licence_file];
            if (ImGui::SmallButton(shown ? "Hide licence text" : "Show licence text")) shown = !shown;
            if (shown) {
              auto it = licence_texts().find(e.licence_file);
              // A failed load is stored as an empty text too, so a missing file is not looked for
              // again in each frame.
              if (it == licence_texts().end())
                it = licence_texts().emplace(e.licence_file, load_licence_text(e.licence_file)).first;
              if (!it->second.empty()) {
                // The size counts the terminating NUL. The read-only flag keeps ImGui from writing
                // into the cached string.
                ImGui::InputTextMultiline("##text", it->second.data(), it->second.size() + 1,
                                          ImVec2(-1, 260), ImGuiInputTextFlags_ReadOnly);
              } else {
                ImGui::TextColored(ImVec4(0.85f, 0.45f, 0.1f, 1),
                                   "The licence file %s is missing from this installation; the text "
                                   "is at the source address above.",
                                   e.licence_file.c_str());
              }
            }
          }
          ImGui::Unindent();
          ImGui::Spacing();
        }
        ImGui::PopID();
      }
    }
    ImGui::EndChild();
  }
  ImGui::End();
}
