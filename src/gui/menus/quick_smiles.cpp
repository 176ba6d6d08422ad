#include "gui/menus/quick_smiles.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cctype>
#include <string>
#include <string_view>

#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/file_command_states.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/state/status_line.h"

namespace {

constexpr const char* kNotSmiles = "not a SMILES (name and CAS lookup are not in the editor-only build)";

void keep_typed_for_field(QuickSmilesEntry& q) {
  ImGuiIO& io = ImGui::GetIO();
  if (io.InputQueueCharacters.empty()) return;
  for (ImWchar c : io.InputQueueCharacters)
    if (c >= 32 && c < 127) q.text += char(c);
  io.InputQueueCharacters.resize(0);
  q.caret_to_end = true;
}

int caret_callback(ImGuiInputTextCallbackData* data) {
  QuickSmilesEntry& q = *static_cast<QuickSmilesEntry*>(data->UserData);
  if (q.caret_to_end) {
    data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
    q.caret_to_end = false;
  }
  return 0;
}

void open_field(QuickSmilesEntry& q) {
  q.open = true;
  q.focus_request = true;
  q.text.clear();
  q.message.clear();
  q.busy = false;
  q.last_space_time = -1e9;
}

// The sheet shows the empty-sheet hint: no atom drawn and no object but empty structures.
bool sheet_is_empty(const AppState& app) {
  if (editor_of(app).graph.live_atom_count > 0) return false;
  if (const quorvane::Sheet* sheet = document_of(app).current_sheet())
    for (const quorvane::SheetObject& o : sheet->objects) {
      const quorvane::PlacedFragment* p = o.as_fragment();
      if (!p || p->graph.live_atom_count > 0) return false;
    }
  return true;
}

// Characters a typed entry starts with: the organic-subset atoms, a bracket atom
// and the wildcard of a SMILES, and the other letters a name starts with (which
// the field then refuses with its message), but not the letters that pick a tool
// on the empty sheet (x, j, t and e, and X, T, E and G with Shift). Digits stay
// keys: they size the Ring tool's ring.
bool starts_entry(ImWchar c) {
  if (c >= 128 || c == 0) return false;
  const char ch = char(c);
  if (std::string_view("[*").find(ch) != std::string_view::npos) return true;
  if (!std::isalpha(static_cast<unsigned char>(ch))) return false;
  return std::string_view("xjteXTEG").find(ch) == std::string_view::npos;
}

void watch_for_double_space(AppState& app) {
  QuickSmilesEntry& q = quick_smiles_of(app);
  ImGuiIO& io = ImGui::GetIO();
  if (io.WantTextInput || io.KeyCtrl || io.KeyAlt) return;
  // The empty sheet says "type a SMILES to load": typing one opens the field
  // with what was typed.
  if (!io.InputQueueCharacters.empty() && starts_entry(io.InputQueueCharacters[0]) && sheet_is_empty(app)) {
    open_field(q);
    keep_typed_for_field(q);
    q.awaiting_focus = true;
    return;
  }
  if (io.KeyShift) return;
  if (!ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Space), false)) return;
  const double t = ImGui::GetTime();
  if (t - q.last_space_time < 0.4) {
    open_field(q);
    io.InputQueueCharacters.resize(0);  // the second Space is not typed
  } else
    q.last_space_time = t;
}

}  // namespace

std::string trim_quick_entry(const std::string& text) {
  const char* blanks = " \t\r\n";
  const size_t b = text.find_first_not_of(blanks);
  if (b == std::string::npos) return {};
  return text.substr(b, text.find_last_not_of(blanks) - b + 1);
}

bool place_smiles(AppState& app, const std::string& smiles, const std::string& label) {
  SmilesPlacing how;
  how.done = "placed: " + (label.empty() ? smiles : label);
  return place_smiles_on_sheet(app, smiles, how).ok;
}

void draw_quick_smiles_entry(AppState& app) {
  QuickSmilesEntry& q = quick_smiles_of(app);
  if (!q.open) {
    watch_for_double_space(app);
    if (!q.open) return;
  }
  // Centred there every frame: a window sized to its content learns its size
  // only from its second frame, and placed once by its first frame's guess it
  // would hang above the window's top.
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.28f),
                          ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 14);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 9);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(16, 14));
  bool close = false;
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("##quick_input", nullptr, flags)) {
    if (q.focus_request) {
      ImGui::SetKeyboardFocusHere();
      q.focus_request = false;
    }
    if (q.awaiting_focus) keep_typed_for_field(q);
    ImGui::SetNextItemWidth(460);
    if (q.busy) ImGui::BeginDisabled();
    // The field's string grows with what is pasted: a SMILES of a large structure
    // runs to thousands of characters.
    const ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackAlways;
    const bool enter = ImGui::InputTextWithHint("##quick_field", "SMILES \xE2\x80\x94 Enter places it", &q.text,
                                                flags, caret_callback, &q);
    if (ImGui::IsItemActive()) q.awaiting_focus = false;
    if (q.busy) ImGui::EndDisabled();
    if (enter && !q.busy) {
      const std::string text = trim_quick_entry(q.text);
      if (!text.empty()) {
        q.message.clear();
        if (place_smiles(app, text, text)) {
          close = true;
        } else {
          q.message = kNotSmiles;
          q.focus_request = true;  // keep typing to correct it
        }
      }
    }
    if (!q.message.empty())
      ImGui::TextColored(ImVec4(1, 0.55f, 0.4f, 1), "%s", q.message.c_str());
    else {
      ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460);  // as wide as the field
      ImGui::TextWrapped("SMILES \xC2\xB7 Enter places it \xC2\xB7 Esc closes");
      ImGui::PopTextWrapPos();
    }
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) close = true;
  }
  ImGui::End();
  ImGui::PopStyleVar(3);
  if (close) {
    q.busy = false;
    q.open = false;
    q.awaiting_focus = false;
  }
}
