#include "gui/commands/atom_number_labels.h"

#include <imgui.h>

#include <cstdio>

#include "edit/edit_frame.h"

namespace {

constexpr const char* kPromptTitle = "Atom Number";

// The one prompt of the program: a modal that only one editor shows at a time.
struct NumberPrompt {
  const AppState* owner = nullptr;
  int32_t atom = -1;
  bool open_request = false;
  char text[64] = {};
};

NumberPrompt& prompt() {
  static NumberPrompt p;
  return p;
}

std::string trimmed(const char* s) {
  std::string t(s);
  const size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

}  // namespace

bool set_atom_number_label(AppState& app, int32_t atom, const std::string& label) {
  quorvane::MoleculeGraph& g = app.editor.graph;
  if (!g.is_atom_live(atom)) return false;
  const auto it = g.atom_numbers.find(atom);
  if (label.empty() ? it == g.atom_numbers.end() : (it != g.atom_numbers.end() && it->second == label))
    return false;
  quorvane::push_undo_snapshot(app.editor);
  if (label.empty())
    g.atom_numbers.erase(atom);
  else
    g.atom_numbers[atom] = label;
  return true;
}

void start_click_numbering(AppState& app, int next) {
  app.next_atom_number = next;
  app.number_atoms_by_click = true;
}

void open_atom_number_prompt(AppState& app, int32_t atom) {
  if (!app.editor.graph.is_atom_live(atom)) return;
  NumberPrompt& p = prompt();
  p.owner = &app;
  p.atom = atom;
  p.open_request = true;
  const auto it = app.editor.graph.atom_numbers.find(atom);
  std::snprintf(p.text, sizeof p.text, "%s", it == app.editor.graph.atom_numbers.end() ? "" : it->second.c_str());
}

int32_t atom_number_prompt_atom(const AppState& app) {
  const NumberPrompt& p = prompt();
  return p.owner == &app ? p.atom : -1;
}

void atom_number_prompt_window(AppState& app) {
  NumberPrompt& p = prompt();
  if (p.owner != &app || p.atom < 0) return;
  if (!app.editor.graph.is_atom_live(p.atom)) {
    p = NumberPrompt{};
    return;
  }
  if (p.open_request) {
    ImGui::OpenPopup(kPromptTitle);
    p.open_request = false;
  }
  if (!ImGui::BeginPopupModal(kPromptTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    p = NumberPrompt{};  // closed from outside (Escape)
    return;
  }
  ImGui::TextUnformatted("Number of this atom (empty clears it):");
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::SetNextItemWidth(160);
  bool ok = ImGui::InputText("##atom_number", p.text, sizeof p.text, ImGuiInputTextFlags_EnterReturnsTrue);
  ok = ImGui::Button("OK", ImVec2(80, 0)) || ok;
  ImGui::SameLine();
  const bool cancel = ImGui::Button("Cancel", ImVec2(80, 0));
  if (ok) set_atom_number_label(app, p.atom, trimmed(p.text));
  if (ok || cancel) {
    p = NumberPrompt{};
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}
