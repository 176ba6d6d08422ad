/*
 * Draws the canvas's right-click menu and the orbital popup, and applies what is chosen in them.
 * Other code asks for a popup by setting a flag in the shared state; draw_canvas_context_menu
 * turns the flag into an open popup and picks the menu by the kind of the context target. The
 * structure menu is put together from command-table entries, which run by id, and from submenus
 * that edit the graph directly. Its helpers first settle which atom, bond or ring an entry acts
 * on, with -1 for none, and entries without a target are disabled or left out.
 */
#include "gui/commands/context_menu.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "chem/smiles_writer.h"
#include "core/elements.h"
#include "core/graph_transfer.h"
#include "edit/atom_edits.h"
#include "edit/display_records.h"
#include "edit/edit_frame.h"
#include "edit/group_contraction.h"
#include "edit/rgroup_rows.h"
#include "gui/canvas/colour_menu.h"
#include "gui/canvas/input_events.h"
#include "gui/canvas/menu_trace.h"
#include "gui/canvas/text_display.h"
#include "gui/commands/atom_dialogs.h"
#include "gui/commands/atom_number_labels.h"
#include "gui/commands/command_table.h"
#include "gui/commands/cycle_menus.h"
#include "gui/commands/object_menus.h"
#include "gui/commands/orbital_panels.h"
#include "gui/commands/query_menus.h"
#include "gui/commands/rgroup_windows.h"
#include "gui/menus/condition_icon_menu.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/commands/bond_styles.h"
#include "workspace/commands/command_targets.h"
#include "workspace/state/document_state.h"
#include "workspace/state/drawing_choices.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/editor_settings.h"
#include "workspace/state/editor_states.h"
#include "workspace/commands/editor_stubs.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/status_line.h"
#include "workspace/commands/structure_helpers.h"
#include "workspace/state/undo_history.h"

using quorvane::MoleculeGraph;
namespace ik = quorvane::imgui_compat;

namespace {

// The index of the fill recorded for this ring; callers take a negative result as no fill.
int ring_fill_index(const MoleculeGraph& g, const std::vector<int32_t>& ring) {
  return quorvane::find_ring_color_record(g.ring_fills, ring);
}

int32_t live_or(const MoleculeGraph& g, int32_t atom) { return g.is_atom_live(atom) ? atom : -1; }

int32_t only_selected_atom(const AppState& app) {
  return selection_of(app).atoms.size() == 1 ? live_or(editor_of(app).graph, selection_of(app).atoms.order[0]) : -1;
}

// A live current bond wins over the selection. With several bonds selected and no live current
// bond the answer is -1, as no single bond is meant.
int32_t query_bond_target(const AppState& app) {
  const MoleculeGraph& g = editor_of(app).graph;
  if (g.is_bond_live(selection_of(app).current_bond)) return selection_of(app).current_bond;
  if (selection_of(app).bonds.size() == 1 && g.is_bond_live(selection_of(app).bonds.order[0]))
    return selection_of(app).bonds.order[0];
  return -1;
}

// The atom under the context target comes first, then a sole selected atom. The current atom
// counts only when no atom is selected, so two selected atoms with no live context atom give -1
// and the Orbitals submenu is disabled.
int32_t orbital_target(const AppState& app) {
  const MoleculeGraph& g = editor_of(app).graph;
  if (g.is_atom_live(context_target_of(app).atom)) return context_target_of(app).atom;
  if (const int32_t a = only_selected_atom(app); a >= 0) return a;
  if (selection_of(app).atoms.empty()) return live_or(g, selection_of(app).current_atom);
  return -1;
}

void ring_colour_menus(AppState& app) {
  const std::vector<std::vector<int32_t>>& rings = context_target_of(app).rings;
  for (size_t i = 0; i < rings.size(); ++i) {
    const std::vector<int32_t> ring = rings[i];
    std::string label = "Ring Color";
    // The size is added only when there is a choice: rings of 5 and 6 atoms give "Ring Color
    // (5-membered)" and "Ring Color (6-membered)", a lone ring just "Ring Color".
    if (rings.size() != 1) label += " (" + std::to_string(ring.size()) + "-membered)";
    // Two rings of the same size have the same label, so the index is pushed to keep their ImGui
    // ids apart.
    ImGui::PushID(int(i));
    if (menu_trace::begin_menu(label.c_str())) {
      uint32_t colour = 0;
      if (color_picker_menu(settings_of(app), &colour)) {
        set_ring_colour(app, ring, colour);
        ImGui::CloseCurrentPopup();
      }
      // Looked up after the picker has been handled, so the index matches the fills as they are
      // now and can be used for the erase below.
      const int fill = ring_fill_index(editor_of(app).graph, ring);
      if (fill >= 0) {
        ImGui::Separator();
        if (menu_trace::item("Remove Ring Color")) {
          push_undo(app);
          editor_of(app).graph.ring_fills.erase(editor_of(app).graph.ring_fills.begin() + fill);
          ImGui::CloseCurrentPopup();
        }
      }
      ImGui::EndMenu();
    }
    ImGui::PopID();
  }
}

void atom_number_menu(AppState& app, int32_t t) {
  if (!menu_trace::begin_menu("Atom Number", t >= 0)) return;
  const auto it = editor_of(app).graph.atom_numbers.find(t);
  // An empty stored text counts as no number, which matches "Clear number" below, where the label
  // is set to an empty text.
  const bool has = it != editor_of(app).graph.atom_numbers.end() && !it->second.empty();
  if (has) {
    const std::string line = "this atom is " + it->second;
    menu_trace::text_disabled(line.c_str());
  }
  if (menu_trace::item(has ? "Change number..." : "Set number...")) {
    open_atom_number_prompt(app, t);
    ImGui::CloseCurrentPopup();
  }
  if (menu_trace::item("Clear number", nullptr, false, has)) set_atom_number_label(app, t, "");
  ImGui::Separator();
  if (menu_trace::item("Number from here (click atoms)")) {
    // If the next number is 5, this atom becomes "5" at once and the clicks go on from 6.
    const int n = drawing_of(app).next_atom_number;
    set_atom_number_label(app, t, std::to_string(n));
    start_click_numbering(app, n + 1);
    ImGui::CloseCurrentPopup();
  }
  ik::set_item_tooltip("Numbers this atom, then each atom you click after it.\nEscape stops. Every stamp is its own undo step.");
  ImGui::EndMenu();
}

// Indexes the atom list with t unchecked, so the caller must pass a valid atom; structure_menu
// calls it only for t >= 0.
void isotope_menu(AppState& app, int32_t t) {
  if (!menu_trace::begin_menu("Isotope")) return;
  const quorvane::AtomRecord& r = editor_of(app).graph.atoms[size_t(t)];
  if (menu_trace::item("Natural abundance", nullptr, r.iso == 0)) {
    quorvane::set_atom_isotope(editor_of(app), t, 0);
    ImGui::CloseCurrentPopup();
  }
  const std::vector<int> masses = listed_isotopes(r.elem);
  for (int mass : masses) {
    char label[48];
    // Hydrogen's isotopes are shown by their own letters: mass 2 is D and any other listed mass is
    // T. Other elements put the mass before the symbol, so mass 13 of carbon reads "13C".
    if (r.elem == 1)
      std::snprintf(label, sizeof label, "%s (%s)", mass == 2 ? "D" : "T", mass == 2 ? "deuterium" : "tritium");
    else
      std::snprintf(label, sizeof label, "%d%s", mass, quorvane::element_symbol(r.elem).c_str());
    if (menu_trace::item(label, nullptr, r.iso == mass)) {
      quorvane::set_atom_isotope(editor_of(app), t, mass);
      ImGui::CloseCurrentPopup();
    }
  }
  if (masses.empty()) menu_trace::text_disabled("no common labelled nuclide listed");
  ImGui::Separator();
  // A mass that is not listed is entered in the Atom Properties dialog, opened here for the same
  // atom.
  if (menu_trace::item("Other mass number...")) {
    open_atom_properties(app, t);
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndMenu();
}

void highlight_menu(AppState& app) {
  // Atoms selected one by one take the bonds between them along.
  std::vector<int32_t> atoms, bonds;
  selection_atoms_and_bonds(app, atoms, bonds);
  // With nothing selected, the first ring of the context target is highlighted instead, leaving
  // out atoms that are no longer live.
  if (atoms.empty() && bonds.empty() && !context_target_of(app).rings.empty()) {
    for (int32_t a : context_target_of(app).rings[0])
      if (editor_of(app).graph.is_atom_live(a)) atoms.push_back(a);
  }
  const bool targets = !atoms.empty() || !bonds.empty();
  if (!menu_trace::begin_menu("Highlight", targets)) return;
  // The controls start from the first highlight found on a target atom, or failing that on a
  // target bond. Without one they start from the current brush settings.
  const quorvane::Highlight* existing = nullptr;
  for (int32_t a : atoms)
    if ((existing = quorvane::highlight_with_atom(editor_of(app), a))) break;
  if (!existing)
    for (int32_t b : bonds)
      if ((existing = quorvane::highlight_with_bond(editor_of(app), b))) break;
  const HighlightSettings& brush = drawing_of(app).highlight_settings;
  uint32_t colour = existing ? uint32_t(existing->color_rgb) : brush.colour;
  float width = existing ? existing->width : brush.size;
  float scale = existing ? existing->atom_scale : brush.mark_factor;
  bool front = existing ? existing->in_front != 0 : brush.in_front;
  // The values are copied out and `had` is fixed here, so nothing below reads `existing` after
  // apply() may have changed the highlights.
  const bool had = existing != nullptr;
  // Captures the locals by reference and sends all of them each time, so changing one control
  // keeps the other three values.
  auto apply = [&] {
    quorvane::add_highlight(editor_of(app), atoms, bonds, int32_t(colour), width, scale, front, 0, false);
  };
  if (menu_trace::begin_menu("Color")) {
    uint32_t picked = 0;
    if (color_picker_menu(settings_of(app), &picked)) {
      colour = picked;
      apply();
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndMenu();
  }
  // The sliders work in percent and the record in factors: a width of 4 shows as 400%, and the
  // range 100 to 1600 stands for widths 1 to 16. Atom marks run from 0.5 to 4 in the same way.
  float thickness = width * 100;
  ImGui::SetNextItemWidth(190);
  if (ImGui::SliderFloat("Thickness", &thickness, 100, 1600, "%.0f%% of bond")) {
    width = thickness / 100;
    apply();
  }
  float marks = scale * 100;
  ImGui::SetNextItemWidth(190);
  if (ImGui::SliderFloat("Atom marks", &marks, 50, 400, "%.0f%% of stroke")) {
    scale = marks / 100;
    apply();
  }
  if (menu_trace::begin_menu("Depth")) {
    if (menu_trace::item("Behind the structure", nullptr, !front)) {
      front = false;
      apply();
    }
    if (menu_trace::item("In front (covers it)", nullptr, front)) {
      front = true;
      apply();
    }
    ImGui::EndMenu();
  }
  ImGui::Separator();
  // Lets the user take the brush settings as they are, without touching a control; it is enabled
  // only while no target has a highlight.
  if (menu_trace::item("Apply", nullptr, false, !had))
    quorvane::add_highlight(editor_of(app), atoms, bonds, int32_t(brush.colour), brush.size, brush.mark_factor,
                            brush.in_front, 0, false);
  if (menu_trace::item("Remove Highlight", nullptr, false, had)) {
    if (quorvane::remove_highlight(editor_of(app), atoms, bonds) > 0) set_status(app, "highlight removed", 2.5);
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndMenu();
}

// The atoms as a polymer repeat unit subscripted "n"; connectivity 0 head-to-tail,
// 1 head-to-head, 2 either. Says on the status line how it went.
void bracket_repeat_unit(AppState& app, const std::vector<int32_t>& atoms, int connectivity) {
  std::string message;
  if (quorvane::bracket_repeat_unit(editor_of(app), atoms, "n", connectivity, &message))
    set_status(app, "Repeat unit bracketed", 2.5);
  else
    set_status(app, "No repeat unit: " + message, 4);
}

void polymer_menu(AppState& app) {
  std::vector<int32_t> atoms, bonds;
  selected_atoms_and_bonds(app, atoms, bonds);
  if (!menu_trace::begin_menu("Polymer", !atoms.empty())) return;
  const char* kinds[] = {"Repeat Unit [ ]n (head-to-tail)", "Repeat Unit, head-to-head", "Repeat Unit, either / unknown"};
  // The position in `kinds` is passed on as the connectivity, so the order of the three texts must
  // stay 0, 1, 2.
  for (int c = 0; c < 3; ++c)
    if (menu_trace::item(kinds[c])) bracket_repeat_unit(app, atoms, c);
  ik::set_item_tooltip("The selected atoms become the repeat unit. Bare\nterminal carbons just outside become open chain ends.");
  const std::set<int32_t> chosen(atoms.begin(), atoms.end());
  // One selected atom inside a repeat unit is enough to offer Subscript and Remove; the selection
  // need not cover the whole unit.
  bool in_group = false;
  for (const quorvane::PolymerSGroup& sg : editor_of(app).graph.polymer_sgroups)
    for (int32_t a : sg.atoms) in_group = in_group || chosen.count(a);
  if (in_group) {
    ImGui::Separator();
    if (menu_trace::begin_menu("Subscript")) {
      for (const char* s : {"n", "m", "x", "y", "10", "20", "50", "100"})
        if (menu_trace::item(s)) quorvane::set_polymer_sgroup_label(editor_of(app), atoms, s);
      ImGui::EndMenu();
    }
    if (menu_trace::item("Remove Repeat Unit")) quorvane::remove_polymer_sgroups(editor_of(app), atoms);
  }
  ImGui::EndMenu();
}

void contraction_item(AppState& app) {
  const int32_t atom = selection_of(app).current_atom;
  if (atom < 0) return;
  const quorvane::Contraction* c = editor_of(app).graph.find_contraction(atom);
  // Expanding is offered only on the head atom of a contraction. On any other current atom the
  // entry is Contract, which reports on the status line when it finds no group.
  if (c && c->head == atom) {
    const std::string label = "Expand \"" + c->label + "\"";
    if (menu_trace::item(label.c_str())) quorvane::expand_contracted_group(editor_of(app), atom);
  } else if (menu_trace::item("Contract Group Here")) {
    if (!quorvane::contract_group_at_atom(editor_of(app), atom))
      set_status(app, "no known group at this atom (OAc, OBn, OTBS, NHBoc, Ph, Me, ...)", 2.5);
  }
}

void find_online_item(AppState& app, const std::vector<int32_t>& atoms) {
  if (!menu_trace::item("Find CAS Number Online", nullptr, false, !atoms.empty())) return;
  MoleculeGraph sub = extract_atoms_subgraph(app, atoms);
  // `sub` is a separate graph, so clearing the map numbers for the SMILES leaves the drawing's own
  // numbers alone.
  for (int32_t a : sub.atom_slots()) sub.atoms[size_t(a)].atom_map = 0;
  std::string smiles;
  try {
    smiles = quorvane::write_smiles(sub);
  } catch (const std::exception&) {
    // A structure that cannot be written ends as an empty string, which skips the lookup; the menu
    // closes either way.
    smiles.clear();
  }
  // The lookup stub of this build only reports that it is not available.
  if (!smiles.empty()) stub_online_lookup(app);
  ImGui::CloseCurrentPopup();
}

void structure_menu(AppState& app) {
  const std::vector<int32_t> atoms = command_atoms(app);
  command_menu_item(app, "context.copy_smiles");
  command_menu_item(app, "context.copy_smarts");
  find_online_item(app, atoms);
  command_menu_item(app, "context.paste");
  ImGui::Separator();
  for (const char* id : {"context.flip_horizontal", "context.flip_vertical", "context.rotate_vertical_axis",
                         "context.rotate_horizontal_axis"})
    command_menu_item(app, id);
  if (menu_trace::begin_menu("Color", selection_has_atoms_or_bonds(app))) {
    uint32_t colour = 0;
    if (color_picker_menu(settings_of(app), &colour)) {
      apply_color_to_selection(app, colour);
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndMenu();
  }
  ring_colour_menus(app);
  command_menu_item(app, "context.group");
  const bool grouped = selection_has_groups(app);
  command_menu_item(app, "context.ungroup");
  if (menu_trace::begin_menu("Insert Condition Icon")) {
    draw_condition_icon_menu(app);
    ImGui::EndMenu();
  }
  // The count is tested first, so the submenu is left out entirely, not greyed, when no text is
  // selected.
  if (selected_text_count(app) > 0 && menu_trace::begin_menu("Frame Text")) {
    const char* shapes[] = {"Box", "Rounded Box", "Circle"};
    for (int k = 0; k < 3; ++k)
      if (menu_trace::item(shapes[k])) frame_selected_texts(app, k, 1.2f);
    ImGui::EndMenu();
  }
  if (grouped) {
    for (int32_t a : atoms) {
      // Only the first grouped atom gives a summary line. The break below ends the search even
      // when group_summary returns false, so a selection over two groups shows at most one line.
      const int g = editor_of(app).graph.atoms[size_t(a)].group;
      if (g == 0) continue;
      std::string composition;
      double mass = 0;
      if (group_summary(app, g, composition, mass)) {
        char line[160];
        std::snprintf(line, sizeof line, "Group: %s  (%.2f g/mol)", composition.c_str(), mass);
        menu_trace::text_disabled(line);
      }
      break;
    }
  }
  ImGui::Separator();
  // One target is settled here and shared by the number, isotope, properties and query atom
  // entries, so they all act on the same atom.
  const int32_t t = command_target_atom(app, context_target_of(app).atom, true);
  atom_number_menu(app, t);
  if (drawing_of(app).number_atoms_by_click && menu_trace::item("Stop numbering (Esc)"))
    drawing_of(app).number_atoms_by_click = false;
  if (t >= 0) isotope_menu(app, t);
  if (menu_trace::item("Atom Properties...", nullptr, false, t >= 0)) {
    open_atom_properties(app, t);
    ImGui::CloseCurrentPopup();
  }
  query_atom_menu(app, t);
  query_bond_menu(app, query_bond_target(app));
  rgroup_menu(app);
  ImGui::Separator();
  highlight_menu(app);
  const int32_t orbital_atom = orbital_target(app);
  if (menu_trace::begin_menu("Orbitals", orbital_atom >= 0)) {
    orbital_atom_panel(app, orbital_atom);
    ImGui::EndMenu();
  }
  const bool crossing = selected_bond_crosses(app);
  if (menu_trace::begin_menu("Crossing", crossing)) {
    command_menu_item(app, "context.bond_in_front");
    command_menu_item(app, "context.bond_behind");
    ImGui::EndMenu();
  }
  // The hover test refers to the last item drawn, so it must directly follow the Crossing submenu.
  // ImGui does not report a disabled item as hovered unless the flag asks for it, and this hint is
  // for the disabled state.
  if (!crossing && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip(
        "Select a bond that crosses another one.\nBy default the bond drawn LATER passes in\nfront and the one "
        "behind is broken.");
  polymer_menu(app);
  if (menu_trace::begin_menu("Catalytic Cycle")) {
    cycle_menu(app);
    ImGui::EndMenu();
  }
  if (menu_trace::begin_menu("Enhanced Stereochemistry")) {
    stereo_group_menu(app);
    ImGui::EndMenu();
  }
  contraction_item(app);
  ImGui::Separator();
  // Delete is the last entry, so nothing drawn after it uses the atom indices gathered above.
  command_menu_item(app, "context.delete");
}

}  // namespace

// Entries of zero or less in a row's masses are skipped, so they can pad a shorter list. An
// element without a row gives an empty result, which the Isotope submenu shows as a disabled line.
std::vector<int> listed_isotopes(int element) {
  std::vector<int> out;
  for (const IsotopeMenuRow& row : kIsotopeMenuRows)
    if (row.element == element)
      for (int m : row.masses)
        if (m > 0) out.push_back(m);
  return out;
}

void apply_color_to_selection(AppState& app, uint32_t colour) { apply_color(app, colour); }

void set_ring_colour(AppState& app, const std::vector<int32_t>& ring, uint32_t colour) {
  // The undo state is pushed before the graph is touched, so it holds the old colour. A ring that
  // already has a fill is recoloured in place, so setting a colour twice does not stack two fills
  // on it.
  push_undo(app);
  MoleculeGraph& g = editor_of(app).graph;
  const int fill = ring_fill_index(g, ring);
  if (fill >= 0) {
    g.ring_fills[size_t(fill)].color_rgb = int32_t(colour);
  } else {
    quorvane::RingFill f;
    f.atoms = ring;
    f.color_rgb = int32_t(colour);
    g.ring_fills.push_back(std::move(f));
  }
}

void draw_canvas_context_menu(AppState& app) {
  // A choice in the menu's panels is made by a press or a release: one step for it.
  std::optional<UndoStep> step;
  // The optional is declared outside this test so that the step lasts until the function returns
  // and spans both popups. On frames without a press or release no step is opened.
  if (button_went_down_or_up()) step.emplace(app);
  if (orbital_tool(app).orbital_editor_open) {
    ImGui::OpenPopup("##orbitaltool");
    // The request is cleared as soon as it is served; left set, it would open the popup again on
    // every frame.
    orbital_tool(app).orbital_editor_open = false;
  }
  if (ImGui::BeginPopup("##orbitaltool")) {
    if (!orbital_tool(app).orbital_apply_to_selection) {
      orbital_atom_panel(app, orbital_tool(app).orbital_target_atom);
    } else {
      std::vector<int32_t> atoms = selected_atoms_incl_bond_ends(app);
      // An atom may be listed twice, for instance as selected and as a bond end. unique drops only
      // neighbouring repeats, so the sort must come first: 7, 4, 7 becomes 4, 7.
      std::sort(atoms.begin(), atoms.end());
      atoms.erase(std::unique(atoms.begin(), atoms.end()), atoms.end());
      // A single atom is handed over as an empty list, so the panel gets either no atoms or at
      // least two.
      if (atoms.size() == 1) atoms.clear();
      orbital_selection_panel(app, atoms);
    }
    ImGui::EndPopup();
  }
  if (context_target_of(app).menu_request) {
    ImGui::OpenPopup("##canvasctx");
    context_target_of(app).menu_request = false;
  }
  if (ImGui::BeginPopup("##canvasctx")) {
    switch (context_target_of(app).kind) {
      case 2: arrow_context_menu(app); break;
      case 3: object_context_menu(app); break;
      case 4: sheet_context_menu(app); break;
      case 5: cycle_context_menu(app); break;
      // Every kind other than 2 to 5 ends here, so the structure menu is also what an unset or new
      // kind shows.
      default: structure_menu(app); break;
    }
    ImGui::EndPopup();
  }
}
