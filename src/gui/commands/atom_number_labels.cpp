#include "gui/commands/atom_number_labels.h"

#include <imgui.h>

#include <cstdio>

#include "edit/edit_frame.h"

namespace {

constexpr const char* kPromptTitle = "Atom Number";

std::string trimmed(const char* s) {
  std::string t(s);
  const size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

void close_prompt(AppState& app) {
  app.number_prompt_atom = -1;
  app.number_prompt_request = false;
  app.number_prompt_text[0] = 0;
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
  const quorvane::MoleculeGraph& g = app.editor.graph;
  if (!g.is_atom_live(atom)) return;
  app.number_prompt_atom = atom;
  app.number_prompt_request = true;
  const auto it = g.atom_numbers.find(atom);
  std::snprintf(app.number_prompt_text, sizeof app.number_prompt_text, "%s",
                it == g.atom_numbers.end() ? "" : it->second.c_str());
}

int32_t atom_number_prompt_atom(const AppState& app) { return app.number_prompt_atom; }

void atom_number_prompt_window(AppState& app) {
  if (app.number_prompt_atom < 0) return;
  if (!app.editor.graph.is_atom_live(app.number_prompt_atom)) {
    close_prompt(app);
    return;
  }
  if (app.number_prompt_request) {
    ImGui::OpenPopup(kPromptTitle);
    app.number_prompt_request = false;
  }
  if (!ImGui::BeginPopupModal(kPromptTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    close_prompt(app);  // closed from outside
    return;
  }
  ImGui::TextUnformatted("Number of this atom (empty clears it):");
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::SetNextItemWidth(160);
  bool ok = ImGui::InputText("##atom_number", app.number_prompt_text, sizeof app.number_prompt_text,
                             ImGuiInputTextFlags_EnterReturnsTrue);
  ok = ImGui::Button("OK", ImVec2(80, 0)) || ok;
  ImGui::SameLine();
  const bool cancel = ImGui::Button("Cancel", ImVec2(80, 0));
  if (ok) set_atom_number_label(app, app.number_prompt_atom, trimmed(app.number_prompt_text));
  if (ok || cancel) {
    close_prompt(app);
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

bool number_atom_by_hand(AppState& app, int32_t atom) {
  if (!app.number_atoms_by_click || !app.editor.graph.is_atom_live(atom)) return false;
  set_atom_number_label(app, atom, std::to_string(app.next_atom_number));
  ++app.next_atom_number;
  app.selection.current_atom = -1;
  return true;
}
