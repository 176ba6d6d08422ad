/*
 * Draws the orbital menu bodies over the working graph in the editor. Both panels ask
 * describe_atom_orbitals what an atom can carry, look the offers up among the stored records to
 * set the check marks, and hand changes to the edit functions. The look controls work on atoms
 * that already carry a record. A hybridisation picked for an atom without a record of its own
 * waits in OrbitalToolState and steers the next description of that atom.
 */
#include "gui/commands/orbital_panels.h"

#include <imgui.h>

#include <cstdio>
#include <string>

#include "edit/display_records.h"
#include "edit/edit_frame.h"
#include "edit/orbital_records.h"
#include "gui/canvas/colour_menu.h"
#include "gui/canvas/menu_trace.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_settings.h"
#include "workspace/state/status_line.h"
#include "workspace/state/tool_records.h"
#include "workspace/state/undo_history.h"

using quorvane::OrbitalChoice;
using quorvane::OrbitalRecord;

OrbitalToolState& orbital_tool(const AppState& app) { return tools_of(app).get<OrbitalToolState>(); }

namespace {

constexpr double kStatusSeconds = 2.5;

// Kinds 5 and 6 span a double bond, so one record belongs to two atoms: atom and ref_atom.
bool is_pi(uint8_t kind) { return kind == 5 || kind == 6; }

bool on_atom(const OrbitalRecord& o, int32_t atom) {
  return o.atom == atom || (is_pi(o.kind) && o.ref_atom == atom);
}

bool carries_orbitals(const quorvane::MoleculeGraph& g, int32_t atom) {
  for (const OrbitalRecord& o : g.orbitals)
    if (on_atom(o, atom)) return true;
  return false;
}

// The override of the atom's first own record, or 0.
int recorded_hybridisation(const quorvane::MoleculeGraph& g, int32_t atom, bool* found = nullptr) {
  // Only the owning atom is compared, unlike in on_atom, so an atom that is just the ref_atom of a
  // pi record reports found = false. That flag also separates a stored override of 0 from having
  // no record.
  for (const OrbitalRecord& o : g.orbitals)
    if (o.atom == atom) {
      if (found) *found = true;
      return o.hyb_override;
    }
  if (found) *found = false;
  return 0;
}

void report(AppState& app, int count, const char* what) {
  set_status(app, std::to_string(count) + what, kStatusSeconds);
}

void text(const char* line) {
  ImGui::TextUnformatted(line);
  menu_trace::note(line, menu_trace::Kind::Text);
}

const char* hybridisation_name(int h) { return h == 1 ? "sp" : h == 2 ? "sp2" : "sp3"; }

void colour_submenu(AppState& app, const std::vector<int32_t>& atoms, bool enabled) {
  if (!menu_trace::begin_menu("Color", enabled)) return;
  uint32_t colour = 0;
  if (color_picker_menu(settings_of(app), &colour)) {
    for (int32_t a : atoms) quorvane::set_atom_orbital_color(editor_of(app), a, int32_t(colour));
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndMenu();
}

// One slider of the shared controls; the first change of a drag records the step.
void orbital_slider(AppState& app, const std::vector<int32_t>& atoms, const char* label, float value, float lo,
                    float hi, bool scale) {
  // The factor this slider does not control is passed as 0: Size at 1.5 sends (1.5, 0), Length at
  // 1.5 sends (0, 1.5).
  ImGui::SetNextItemWidth(150);
  const bool changed = ImGui::SliderFloat(label, &value, lo, hi, "%.2fx");
  menu_trace::note(label, menu_trace::Kind::Widget);
  // Activation comes once per drag, and the step is pushed before the loop below writes, so undo
  // returns to the sizes before the drag.
  if (ImGui::IsItemActivated()) push_undo(app);
  if (!changed) return;
  for (int32_t a : atoms) quorvane::scale_atom_orbitals(editor_of(app), a, scale ? value : 0, scale ? 0 : value);
}

}  // namespace


std::vector<OrbitalChoice> orbital_choices_for_atoms(const AppState& app, const std::vector<int32_t>& atoms,
                                                     uint8_t kind, int& count, bool& all_present) {
  const quorvane::MoleculeGraph& g = editor_of(app).graph;
  std::vector<OrbitalChoice> out;
  count = 0;
  all_present = true;
  for (int32_t a : atoms) {
    if (!g.is_atom_live(a)) continue;
    bool offers = false;
    // Each atom is described with its own recorded override, so two atoms of one selection can be
    // modelled with different hybridisations.
    for (OrbitalChoice& c : quorvane::describe_atom_orbitals(g, a, uint8_t(recorded_hybridisation(g, a)))) {
      if (c.record.kind != kind) continue;
      offers = true;
      bool seen = false;
      // A matching offer is listed once, yet its atom still counts. If both ends of a double bond
      // offer the same pi orbital, the list grows by one and count by two.
      for (const OrbitalChoice& o : out) seen = seen || quorvane::orbitals_match(o.record, c.record);
      if (seen) continue;
      // The lookup has to come before the push below, which moves c away.
      if (!quorvane::find_orbital(editor_of(app), c.record)) all_present = false;
      out.push_back(std::move(c));
    }
    count += offers ? 1 : 0;
  }
  // all_present starts as true, so with no offers at all it would stay true and the menu row would
  // look checked.
  all_present = all_present && count > 0;
  return out;
}

int apply_orbital_choices(AppState& app, const std::vector<OrbitalChoice>& choices, bool add) {
  UndoStep step(app);
  std::vector<OrbitalRecord> records;
  records.reserve(choices.size());
  for (const OrbitalChoice& c : choices) records.push_back(c.record);
  return quorvane::set_orbitals_present(editor_of(app), records, add);
}

void orbital_size_controls(AppState& app, const std::vector<int32_t>& atoms) {
  if (atoms.empty()) return;
  // The first atom's first record supplies the values shown, but each edit goes to the whole list.
  // With the first atom at 1.0 and the second at 2.0, dragging Size to 1.2 passes 1.2 for both.
  const OrbitalRecord* ref = nullptr;
  for (const OrbitalRecord& o : editor_of(app).graph.orbitals)
    if (on_atom(o, atoms.front())) {
      ref = &o;
      break;
    }
  if (!ref) return;
  // Copied out for the same reason as the layer: ref must not be read after a slider has edited
  // the records.
  const float scale = ref->scale, stretch = ref->stretch;
  const int layer = ref->layer;  // the record may move once the sliders change the list
  orbital_slider(app, atoms, "Size", scale, 0.3f, 3.0f, true);
  orbital_slider(app, atoms, "Length", stretch, 0.5f, 2.5f, false);
  if (menu_trace::item("Reset size and length", nullptr, false, scale != 1 || stretch != 1)) {
    push_undo(app);
    for (int32_t a : atoms) quorvane::scale_atom_orbitals(editor_of(app), a, 1, 1);
  }
  if (menu_trace::begin_menu("Depth")) {
    constexpr const char* kLayers[] = {"Automatic (by lobe direction)", "Behind the structure",
                                       "In front (covers it)"};
    for (int l = 0; l < 3; ++l)
      if (menu_trace::item(kLayers[l], nullptr, layer == l))
        for (int32_t a : atoms) quorvane::set_atom_orbital_layer(editor_of(app), a, uint8_t(l));
    ImGui::EndMenu();
  }
}

void orbital_selection_panel(AppState& app, const std::vector<int32_t>& atoms) {
  if (atoms.empty()) {
    text("Select atoms or a molecule first");
    return;
  }
  char line[96];
  std::snprintf(line, sizeof line, "Show on %d selected atoms", int(atoms.size()));
  text(line);
  for (const OrbitalKindRow& row : kOrbitalKindRows) {
    int n = 0;
    bool all = false;
    const std::vector<OrbitalChoice> choices = orbital_choices_for_atoms(app, atoms, row.kind, n, all);
    const std::string label = std::string(row.label) + "  (" + std::to_string(n) + (n == 1 ? " atom)" : " atoms)");
    // The check mark means that every offer exists, and a click moves towards that state first.
    // With two of three offers stored the row is unchecked and a click adds the third; the next
    // click removes all three.
    if (menu_trace::item(label.c_str(), nullptr, all, n >= 1)) {
      const int changed = apply_orbital_choices(app, choices, !all);
      report(app, changed, all ? " orbital(s) removed" : " orbital(s) added");
    }
  }
  // Gathered after the kind rows, so orbitals added or removed by a click in this frame already
  // decide what is enabled below. For a pi orbital the atom at either end qualifies.
  std::vector<int32_t> styled;
  for (int32_t a : atoms)
    if (carries_orbitals(editor_of(app).graph, a)) styled.push_back(a);
  ImGui::Separator();
  colour_submenu(app, styled, !styled.empty());
  if (!styled.empty()) orbital_size_controls(app, styled);
  if (menu_trace::item("Flip phase (swap the shaded lobes)", nullptr, false, !styled.empty()))
    quorvane::flip_orbital_phases(editor_of(app), styled);
  if (menu_trace::item("Remove orbitals on the selection", nullptr, false, !styled.empty())) {
    int removed = 0;
    for (int32_t a : styled) removed += quorvane::remove_atom_orbitals(editor_of(app), a);
    report(app, removed, " orbital(s) removed");
  }
}

void orbital_atom_panel(AppState& app, int32_t atom) {
  const quorvane::MoleculeGraph& g = editor_of(app).graph;
  if (!g.is_atom_live(atom)) {
    text("Click or right-click ONE atom first");
    return;
  }
  // The pending choice belongs to one atom; for another atom it is ignored and the hybridisation
  // falls back to 0, as perceived.
  const bool waiting = orbital_tool(app).orbital_pending_atom == atom;
  bool recorded = false;
  // A stored override wins over a pending one, which is used only while the atom owns no record.
  int h = recorded_hybridisation(g, atom, &recorded);
  if (!recorded) h = waiting ? orbital_tool(app).orbital_pending_hybrid : 0;
  // Element numbers above 118 get no atom label; the one-based index stands in, so atom 4 is shown
  // as "5".
  const std::string name = g.atoms[size_t(atom)].elem > 118 ? std::to_string(atom + 1) : quorvane::atom_ref_label(g, atom);
  text(name.c_str());
  const quorvane::AtomOrbitalModel model = quorvane::atom_orbital_model(g, atom, h);
  if (model.hybridisation > 0) {
    char line[128];
    std::snprintf(line, sizeof line, "%s centre%s, %d lone pair%s%s", hybridisation_name(model.hybridisation),
                  h != 0 ? " (assumed)" : "", model.lone_pairs, model.lone_pairs == 1 ? "" : "s",
                  model.empty_p ? ", empty p" : "");
    text(line);
    const std::vector<OrbitalChoice> choices = quorvane::describe_atom_orbitals(g, atom, uint8_t(h));
    for (size_t i = 0; i < choices.size(); ++i) {
      const OrbitalChoice& c = choices[i];
      const OrbitalRecord* have = quorvane::find_orbital(editor_of(app), c.record);
      // The index serves as the ImGui id, which keeps rows with equal labels apart.
      ImGui::PushID(int(i));
      if (menu_trace::item(c.label.c_str(), nullptr, have != nullptr)) {
        if (quorvane::toggle_orbital(editor_of(app), c.record) && waiting) orbital_tool(app).orbital_pending_atom = -1;
        // The toggle can add or remove the record, so the earlier pointer is out of date and the
        // flag row below needs a fresh lookup.
        have = quorvane::find_orbital(editor_of(app), c.record);
      }
      // The approach guide is bit 1 of the flags and is offered only below a stored pi* orbital.
      if (have && have->kind == 6) {
        const bool guide = (have->flags & 1) != 0;
        if (menu_trace::item("    B\xC3\xBCrgi\xE2\x80\x93" "Dunitz approach (107\xC2\xB0)", nullptr, guide))
          quorvane::set_orbital_flags(editor_of(app), c.record, 1, !guide);
      }
      ImGui::PopID();
    }
  } else {
    text("No orbital model for this atom");
  }
  ImGui::Separator();
  if (menu_trace::begin_menu("Hybridisation")) {
    constexpr const char* kOverrides[] = {"As perceived", "sp", "sp2", "sp3"};
    for (int v = 0; v < 4; ++v)
      if (menu_trace::item(kOverrides[v], nullptr, h == v)) {
        // Without an own record there is nothing to write the override to, so only the pending
        // pair below keeps it. The pair is set in both cases and takes effect again if the records
        // are later removed.
        if (recorded) quorvane::set_atom_orbital_hybrid(editor_of(app), atom, v);
        orbital_tool(app).orbital_pending_atom = atom;
        orbital_tool(app).orbital_pending_hybrid = v;
      }
    ImGui::EndMenu();
  }
  // Asked again after the rows above, because a toggle in this frame may have created or removed
  // the atom's last orbital.
  const bool carries = carries_orbitals(editor_of(app).graph, atom);
  colour_submenu(app, {atom}, carries);
  if (carries) orbital_size_controls(app, {atom});
  if (menu_trace::item("Flip phase (swap the shaded lobe)", nullptr, false, carries))
    quorvane::flip_atom_orbital_phases(editor_of(app), atom);
  if (menu_trace::item("Remove orbitals on this atom", nullptr, false, carries))
    report(app, quorvane::remove_atom_orbitals(editor_of(app), atom), " orbital(s) removed");
  if (menu_trace::item("Remove all orbitals", nullptr, false, !editor_of(app).graph.orbitals.empty()))
    report(app, quorvane::remove_all_orbitals(editor_of(app)), " orbital(s) removed");
}
