/*
 * Edits one atom through a form that is separate from the graph, and offers the stereo group menu.
 * open_atom_properties fills the form from the atom, atom_properties_window lets the user change
 * it frame by frame, and only apply_atom_properties writes it back. The form's atom index doubles
 * as the open flag: below 0 the window is closed. The menu has no form and runs its command at
 * once.
 */
#include "gui/commands/atom_dialogs.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "chem/query_labels.h"
#include "core/elements.h"
#include "edit/atom_edits.h"
#include "edit/display_records.h"
#include "edit/structure_transforms.h"
#include "gui/canvas/menu_trace.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_states.h"
#include "workspace/state/status_line.h"
#include "workspace/commands/structure_commands.h"

using quorvane::GraphWithStyle;
using quorvane::StereoGroupType;
namespace ik = quorvane::imgui_compat;

namespace {

// Numbers below 1 are raised to 1 before packing, which also keeps a negative one from wrapping
// round in the unsigned cast.
std::string group_label(uint8_t type, int number) {
  return quorvane::stereo_group_label(quorvane::pack_stereo_group(type, uint16_t(std::max(1, number))));
}

void stereo_type_menu(AppState& app, const char* title, const char* help, uint8_t type) {
  if (!menu_trace::begin_menu(title)) return;
  menu_trace::text_disabled(help);
  ImGui::Separator();
  // One entry for each group of this type already in the drawing, then one that starts a group
  // with the next number; with no groups only the latter appears.
  for (int n : quorvane::stereo_group_numbers(editor_of(app), type)) {
    const std::string label = "Join " + group_label(type, n);
    if (menu_trace::item(label.c_str())) cmd_set_stereo_group(app, StereoGroupType(type), n);
  }
  const int next = quorvane::next_stereo_group_number(editor_of(app), type);
  const std::string label = "New group " + group_label(type, next);
  if (menu_trace::item(label.c_str())) cmd_set_stereo_group(app, StereoGroupType(type), next);
  ImGui::EndMenu();
}

}  // namespace

// The match is exact, including case: "Cl" gives 17, while "CL" and "cl" give 0, the value for no
// element.
int exact_element_number(const char* symbol) {
  for (int z = 1; z <= 118; ++z)
    if (std::strcmp(quorvane::element_symbols[size_t(z)], symbol) == 0) return z;
  return 0;
}

void stereo_group_menu(AppState& app) {
  menu_trace::text_disabled("What the BOTTLE contains, not what is drawn");
  menu_trace::text_disabled("A centre with no wedge becomes a wavy bond");
  ImGui::Separator();
  // The last argument is the StereoGroupType value that stereo_type_menu casts back, so 1 and 2
  // must stay in step with that enum.
  stereo_type_menu(app, "Racemic (AND)", "this configuration AND its mirror image - a racemate", 1);
  stereo_type_menu(app, "Relative (OR)", "one of the two, which one unknown - (1R*,2S*)", 2);
  if (menu_trace::item("Absolute (clear the group)")) cmd_set_stereo_group(app, StereoGroupType::Absolute, 1);
}

void open_atom_properties(AppState& app, int32_t atom) {
  const quorvane::MoleculeGraph& g = editor_of(app).graph;
  // An atom that is not live leaves the form as it was, so a window open on another atom is not
  // disturbed.
  if (!g.is_atom_live(atom)) return;
  const quorvane::AtomRecord& r = g.atoms[size_t(atom)];
  AtomPropertiesForm& f = atom_properties_of(app);
  f.atom = atom;
  f.focus = true;
  // An element number outside 1 to 118 has no entry in the symbol table and leaves the field
  // empty, which applying takes as "keep the element".
  const std::string symbol = r.elem >= 1 && r.elem <= 118 ? quorvane::element_symbols[size_t(r.elem)] : "";
  std::snprintf(f.element, sizeof f.element, "%s", symbol.c_str());
  f.isotope = r.iso;
  f.charge = r.charge;
  f.radical = r.radical;
  // A negative explicit_h means an automatic count. The number field then starts from the implicit
  // count, so clearing the Automatic box begins at what the atom has now: a carbon with three
  // implicit hydrogens shows 3.
  f.auto_h = r.explicit_h < 0;
  f.hydrogens = r.explicit_h >= 0 ? r.explicit_h : g.implicit_hydrogens(atom);
  f.map = r.atom_map;
}

void apply_atom_properties(AppState& app) {
  AtomPropertiesForm& f = atom_properties_of(app);
  GraphWithStyle& ed = editor_of(app);
  const int32_t a = f.atom;
  if (!ed.graph.is_atom_live(a)) return;
  const std::string text = quorvane::trim_spaces(f.element);
  const int z = exact_element_number(text.c_str());
  // The element is written only when it differs. Empty text keeps it silently and unknown text
  // keeps it with a message; in both cases the other fields are still applied.
  if (z > 0) {
    if (z != ed.graph.atoms[size_t(a)].elem) quorvane::set_atom_element(ed, a, z);
  } else if (!text.empty()) {
    const int now = ed.graph.atoms[size_t(a)].elem;
    set_status(app,
               "unknown element \"" + text + "\" (kept " +
                   (now >= 1 && now <= 118 ? quorvane::element_symbols[size_t(now)] : "") + ")",
               2.5);
  }
  quorvane::set_atom_isotope(ed, a, f.isotope);
  quorvane::set_atom_charge(ed, a, f.charge);
  quorvane::set_atom_radical(ed, a, f.radical);
  // Runs after set_atom_radical, which may pin a hydrogen count of its own. A manual count
  // overrides that pin, so 2 typed by hand is stored as 2. On automatic, -1 is written only when
  // there is no radical; with one, the pinned count is left standing.
  if (!f.auto_h)
    quorvane::set_atom_explicit_h(ed, a, std::clamp(f.hydrogens, -1, 15));
  else if (f.radical == 0)
    quorvane::set_atom_explicit_h(ed, a, -1);
  quorvane::set_atom_map(ed, a, std::max(0, f.map));
}

void atom_properties_window(AppState& app) {
  AtomPropertiesForm& f = atom_properties_of(app);
  if (f.atom < 0) return;
  const quorvane::MoleculeGraph& g = editor_of(app).graph;
  // The atom may have been deleted while the window was open; this test closes the window before
  // the atom's index is used below.
  if (!g.is_atom_live(f.atom)) {
    f.atom = -1;
    return;
  }
  ImGui::SetNextWindowPos(ImVec2(380, 180), ImGuiCond_FirstUseEver, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
  bool open = true;
  // Begin returns false for a collapsed window, which still needs its End. The rounding is pushed
  // only around Begin, so it does not reach popups opened from the fields.
  const bool shown = ImGui::Begin("Atom Properties", &open,
                                  ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
  ImGui::PopStyleVar();
  if (!shown) {
    ImGui::End();
    if (!open) f.atom = -1;
    return;
  }
  if (f.focus) {
    // Focuses the widget that follows, the Element field, and only in the first frame after the
    // form is filled; repeated each frame, it would pull the focus back from the other fields.
    ImGui::SetKeyboardFocusHere();
    f.focus = false;
  }
  ImGui::SetNextItemWidth(60);
  ImGui::InputText("Element", f.element, sizeof f.element);
  menu_trace::note("Element", menu_trace::Kind::Widget);
  const std::string text = quorvane::trim_spaces(f.element);
  // Uses the same lookup as applying, so the mark shows just when non-empty text would be refused.
  if (!text.empty() && exact_element_number(text.c_str()) == 0) {
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(0.86f, 0.12f, 0.12f, 1.0f), "?");
    menu_trace::note("?", menu_trace::Kind::Text);
  }
  ImGui::SetNextItemWidth(90);
  // Clamped only on an edit, as are charge and map: a value from the graph outside the range stays
  // until the user changes that field.
  if (ImGui::InputInt("Isotope", &f.isotope, 1, 100)) f.isotope = std::clamp(f.isotope, 0, 350);
  ik::set_item_tooltip("Mass number; 0 = natural abundance");
  ImGui::SetNextItemWidth(90);
  if (ImGui::InputInt("Charge", &f.charge, 1, 100)) f.charge = std::clamp(f.charge, -4, 4);
  // The value serves as an index into the four names below, so anything outside 0 to 3 falls back
  // to "None".
  if (f.radical < 0 || f.radical > 3) f.radical = 0;
  const char* radicals[] = {"None", "Monoradical (1 e)", "Diradical (2 e)", "Triradical (3 e)"};
  ImGui::SetNextItemWidth(120);
  ImGui::Combo("Radical", &f.radical, radicals, 4);
  ik::set_item_tooltip(
      "Unpaired electrons. Applying pins the hydrogen count one\nlower per electron; clearing returns it to "
      "automatic.");
  ImGui::Checkbox("Automatic##h", &f.auto_h);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(90);
  if (f.auto_h) {
    const quorvane::AtomRecord& r = g.atoms[size_t(f.atom)];
    // The disabled field shows the graph's count through a local copy, so the number held in the
    // form is still there when Automatic is cleared.
    int present = r.explicit_h >= 0 ? r.explicit_h : g.implicit_hydrogens(f.atom);
    ImGui::BeginDisabled();
    ImGui::InputInt("Hydrogens", &present, 0, 0);
    ImGui::EndDisabled();
  } else if (ImGui::InputInt("Hydrogens", &f.hydrogens, 1, 100)) {
    f.hydrogens = std::clamp(f.hydrogens, 0, 15);
  }
  ImGui::SetNextItemWidth(90);
  if (ImGui::InputInt("Atom map", &f.map, 1, 100)) f.map = std::max(0, f.map);
  ik::set_item_tooltip("Reaction atom-atom map number; 0 = none");
  // Judges the atom as stored in the graph, so changes in the form do not affect it until they are
  // applied.
  if (g.exceeds_valence(f.atom)) ImGui::TextColored(ImVec4(0.86f, 0.12f, 0.12f, 1), "past the usual valence (drawn anyway)");
  ImGui::Separator();
  // Read before End, while this window is still the current one. Enter and Escape count only with
  // the focus here, so keys meant for another window neither apply nor close the form.
  const bool focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
  const bool apply = ImGui::Button("Apply");
  menu_trace::note("Apply", menu_trace::Kind::Widget);
  ImGui::SameLine();
  bool ok = ImGui::Button("OK");
  menu_trace::note("OK", menu_trace::Kind::Widget);
  ImGui::SameLine();
  bool cancel = ImGui::Button("Cancel");
  menu_trace::note("Cancel", menu_trace::Kind::Widget);
  if (focused) {
    ok = ok || ik::is_key_pressed(ik::Key::Enter, false) || ik::is_key_pressed(ik::Key::KeypadEnter, false);
    cancel = cancel || ik::is_key_pressed(ik::Key::Escape, false);
  }
  ImGui::End();
  // The graph is changed only after End, when nothing in the window reads it any more. Filling the
  // form again shows what was really stored, for example the kept symbol in place of an unknown
  // one, and puts the focus back on Element.
  if (apply) {
    apply_atom_properties(app);
    open_atom_properties(app, f.atom);
  } else if (ok) {
    apply_atom_properties(app);
    f.atom = -1;
  } else if (cancel || !open) {
    // Cancel, Escape and the title bar's close button drop the form's pending values; what an
    // earlier Apply wrote stays.
    f.atom = -1;
  }
}
