/*
 * Puts number labels on the atoms of the working structure in three ways: a small prompt beside an
 * atom, a counter that successive clicks use up, and a command that has the naming code number
 * whole molecules. The prompt and the clicks both go through set_atom_number_label, which takes
 * the label from other atoms first, while the command writes g.atom_numbers itself. Each change
 * pushes one undo step before its first write and raises sheet_change_counter afterwards. The
 * prompt's state lives in AppState, where a negative number_prompt_atom means it is closed.
 */
#include "gui/commands/atom_number_labels.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string_view>
#include <vector>

#include "core/graph_components.h"
#include "core/graph_transfer.h"
#include "core/utf8_cut.h"
#include "edit/edit_frame.h"
#include "naming/oc/adapter/number_atoms.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/sheets/style_targets.h"
#include "workspace/state/app_state.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

namespace ik = quorvane::imgui_compat;

namespace {

// Strips spaces only, not tabs: "  3a " gives a = 2 and b = 3, so two characters from index 2,
// "3a". Text of nothing but spaces becomes "", which clears the number when committed.
std::string trimmed_spaces(const char* s) {
  std::string t(s);
  const size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
}

void close_prompt(AppState& app) {
  app.number_prompt_atom = -1;
  app.number_prompt_request = false;
  app.number_prompt_text[0] = 0;
}

// The label is stored before closing, because close_prompt resets the atom index and the text that
// the call reads.
void commit_prompt(AppState& app) {
  set_atom_number_label(app, app.number_prompt_atom, trimmed_spaces(app.number_prompt_text));
  close_prompt(app);
}

std::string plural(int n, const std::string& word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// Numbers show as the working structure's choice (the number when that is
// "nothing"), on each of its molecules, those drawn in a look of their own too.
void show_atom_numbers(AppState& app) {
  uint8_t& mode = app.editor.style.atom_number_mode;
  if (mode == 0) mode = 1;
  set_working_display_switch(app, &quorvane::Style::atom_number_mode, mode);
}

// The molecules of the working structure the selection touches, else all of them,
// each as its atoms in ascending order.
std::vector<std::vector<int32_t>> molecules_to_number(const AppState& app) {
  const quorvane::MoleculeGraph& g = app.editor.graph;
  std::vector<int32_t> starts = touched_molecule_atoms(app);
  if (starts.empty())
    for (int32_t a : g.atom_slots()) starts.push_back(a);
  // Several start atoms may lie in one molecule. The calls share seen and an empty answer is
  // skipped, so that each molecule is listed once.
  std::vector<std::vector<int32_t>> out;
  std::vector<uint8_t> seen;
  for (int32_t a : starts) {
    std::vector<int32_t> atoms = quorvane::component_atoms(g, a, seen);
    if (atoms.empty()) continue;
    std::sort(atoms.begin(), atoms.end());
    out.push_back(std::move(atoms));
  }
  return out;
}

}  // namespace

bool set_atom_number_label(AppState& app, int32_t atom, const std::string& label) {
  quorvane::MoleculeGraph& g = app.editor.graph;
  if (!g.is_atom_live(atom)) return false;
  const auto it = g.atom_numbers.find(atom);
  // Clearing an atom without a number, or giving it the label it has, returns before push_undo and
  // so leaves no empty undo step.
  if (label.empty() ? it == g.atom_numbers.end() : (it != g.atom_numbers.end() && it->second == label))
    return false;
  push_undo(app);
  if (label.empty()) {
    g.atom_numbers.erase(atom);
  } else {
    // Keeps the label unique: if atom 4 holds "2" and atom 7 is given "2", the entry of atom 4
    // goes first.
    g.atom_numbers.erase_if([&](const auto& e) { return e.first != atom && e.second == label; });
    g.atom_numbers[atom] = label;
    show_atom_numbers(app);
  }
  ++app.sheet_change_counter;
  return true;
}

void start_click_numbering(AppState& app, int next) {
  app.drawing.next_atom_number = next < 1 ? 1 : next;
  app.drawing.number_atoms_by_click = true;
  set_status(app, "numbering: click atoms in order from " + std::to_string(app.drawing.next_atom_number) + " (Esc to stop)",
             2.5);
}

void open_atom_number_prompt(AppState& app, int32_t atom) {
  const quorvane::MoleculeGraph& g = app.editor.graph;
  if (!g.is_atom_live(atom)) return;
  app.number_prompt_atom = atom;
  app.number_prompt_request = true;
  const auto it = g.atom_numbers.find(atom);
  const std::string_view locant =
      it == g.atom_numbers.end() ? std::string_view() : quorvane::utf8_prefix_bytes(it->second, 15);
  // The view is not zero-terminated where the locant was cut, so its length is passed with the
  // text.
  std::snprintf(app.number_prompt_text, sizeof app.number_prompt_text, "%.*s", int(locant.size()), locant.data());
}

void atom_number_prompt_window(AppState& app) {
  if (app.number_prompt_atom < 0) return;
  const quorvane::MoleculeGraph& g = app.editor.graph;
  // The atom can be deleted while the prompt is open, and its record must not be read after that.
  if (!g.is_atom_live(app.number_prompt_atom)) {
    close_prompt(app);
    return;
  }
  const quorvane::AtomRecord& a = g.atoms[size_t(app.number_prompt_atom)];
  // Screen position is canvas origin plus graph offset plus scaled coordinate, then 12 right and
  // 14 up. With origin 100, offset 20, scale 2 and a.x 30 the window starts at x = 192.
  ImGui::SetNextWindowPos(ImVec2(app.view.canvas_origin.x + app.view.graph_offset.x + app.view.graph_scale * a.x + 12,
                                 app.view.canvas_origin.y + app.view.graph_offset.y + app.view.graph_scale * a.y - 14));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(5, 4));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 5);
  if (ImGui::Begin("##atomnum", nullptr,
                   ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                       ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
    // Remembered before the request is cleared, since the field may not be active yet in its first
    // frame; without it the test for a click elsewhere could commit the prompt at once.
    const bool opening = app.number_prompt_request;
    if (opening) {
      ImGui::SetKeyboardFocusHere();
      app.number_prompt_request = false;
    }
    ImGui::SetNextItemWidth(62);
    const bool enter = ImGui::InputText("##loc", app.number_prompt_text, sizeof app.number_prompt_text,
                                        ImGuiInputTextFlags_EnterReturnsTrue);
    if (enter)
      commit_prompt(app);
    else if (ik::is_key_pressed(ik::Key::Escape, true))
      close_prompt(app);
    else if (!opening && !ImGui::IsItemActive() && !ImGui::IsWindowFocused())
      commit_prompt(app);  // a click elsewhere
  }
  // ImGui wants End after every Begin, also one that returned false, and the pop count must match
  // the two pushes above.
  ImGui::End();
  ImGui::PopStyleVar(2);
}

bool number_atom_by_hand(AppState& app, int32_t atom) {
  if (!app.drawing.number_atoms_by_click || !app.editor.graph.is_atom_live(atom)) return false;
  // The result is ignored on purpose of the count: an atom that already reads "3" still uses up 3,
  // and the next click gives 4.
  set_atom_number_label(app, atom, std::to_string(app.drawing.next_atom_number));
  ++app.drawing.next_atom_number;
  app.selection.current_atom = -1;
  return true;
}

int cmd_number_atoms(AppState& app) {
  quorvane::MoleculeGraph& g = app.editor.graph;
  if (g.live_atom_count <= 0) {
    set_status(app, "Number Atoms: nothing drawn", 2.5);
    return 0;
  }
  namespace oc = quorvane::naming::oc;
  oc::AtomNumberingOptions options;
  options.mode = uint8_t(app.settings.atom_number_scheme);
  options.all_heavy_atoms = !app.settings.atom_number_carbons;
  options.first_number = app.atom_number_first;
  // Each molecule is numbered on its own: a name, a skeleton and a canonical
  // order belong to one molecule, and the others folded into the working
  // structure would hide them.
  const std::vector<std::vector<int32_t>> molecules = molecules_to_number(app);
  oc::AtomNumbering result;
  std::vector<int32_t> numbered_atoms;
  int numbered = 0, declined = 0;
  std::string why_declined;
  for (const std::vector<int32_t>& atoms : molecules) {
    std::vector<int32_t> source;
    // The extracted molecule has atom indices of its own; source leads from each of them back to
    // the index in the working structure.
    quorvane::MoleculeGraph molecule = quorvane::extract_subgraph(g, atoms, &source);
    // Atom maps say which atom of a reaction is which; they are no part of the
    // structure its name reads back to.
    for (int32_t a : molecule.atom_slots()) molecule.atoms[size_t(a)].atom_map = 0;
    const oc::AtomNumbering one = oc::number_atoms_by_name(molecule, options);
    result.mode = one.mode;
    if (one.labels.empty()) {
      // Only the first refusal's reason is kept; it serves the status text for all declined
      // molecules.
      if (declined++ == 0) why_declined = one.message;
      continue;
    }
    ++numbered;
    numbered_atoms.insert(numbered_atoms.end(), atoms.begin(), atoms.end());
    for (const auto& [atom, locant] : one.labels) result.labels.emplace(source[size_t(atom)], locant);
  }
  result.message = why_declined;
  std::string status = oc::atom_numbering_status(result, options.all_heavy_atoms);
  if (numbered > 1) status.insert(status.rfind(" ("), " in " + plural(numbered, "molecule"));
  if (numbered > 0 && declined > 0)
    status += "; " + plural(declined, "molecule") + " not numbered: " + why_declined;
  set_status(app, status, 2.5);
  // When every molecule declined, the status has been shown and the old numbers stay, with no undo
  // step.
  if (result.labels.empty()) return 0;
  push_undo(app);
  // The numbered molecules' earlier numbers go; the others keep theirs.
  const std::set<int32_t> renumbered(numbered_atoms.begin(), numbered_atoms.end());
  // Whole molecules are cleared, so an atom that got no new locant loses its old one. Labels are
  // not made unique across molecules here: two of them may both carry a "1".
  g.atom_numbers.erase_if([&](const auto& e) { return renumbered.count(e.first) != 0; });
  for (const auto& [atom, locant] : result.labels) g.atom_numbers[atom] = locant;
  show_atom_numbers(app);
  ++app.sheet_change_counter;
  return int(result.labels.size());
}

int cmd_remove_atom_numbers(AppState& app) {
  quorvane::MoleculeGraph& g = app.editor.graph;
  if (g.atom_numbers.empty()) {
    set_status(app, "this molecule carries no atom numbers", 2.5);
    return 0;
  }
  push_undo(app);
  // Counted before the clear, for the status text and the return value.
  const int n = int(g.atom_numbers.size());
  g.atom_numbers.clear();
  set_working_display_switch(app, &quorvane::Style::atom_number_mode, 0);
  ++app.sheet_change_counter;
  set_status(app, "removed " + plural(n, "atom number"), 2.5);
  return n;
}
