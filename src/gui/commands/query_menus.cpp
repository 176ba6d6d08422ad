/*
 * Builds the sub-menus that show and replace the query of one atom or bond in the working graph.
 * Labels from the menu and typed SMARTS text are both parsed into an AtomQuery before the atom is
 * touched, while a SMARTS atom that is a plain element changes the element instead. The typed text
 * is kept in a field of the app between frames, together with the atom it was filled for. Bond
 * entries rebuild the whole BondQuery from the current one and the clicked part.
 */
#include "gui/commands/query_menus.h"

#include <imgui.h>

#include <cstdio>
#include <stdexcept>

#include "chem/query_labels.h"
#include "chem/smarts_writer.h"
#include "edit/atom_edits.h"
#include "edit/display_records.h"
#include "gui/canvas/menu_trace.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_states.h"
#include "workspace/state/status_line.h"

using quorvane::AtomQuery;
using quorvane::BondQuery;
using quorvane::MoleculeGraph;

namespace {

struct GenericAtom {
  const char* label;
  const char* description;
};
// The label is more than display text: a click sends it through parse_atom_query_text, so a new
// entry must be a label that parser accepts.
constexpr GenericAtom kGenericAtoms[] = {
    {"A", "any atom except H"}, {"AH", "any atom"},    {"Q", "heteroatom (not C, not H)"},
    {"QH", "heteroatom or H"},  {"X", "halogen"},      {"XH", "halogen or H"},
    {"M", "metal"},             {"MH", "metal or H"},
};

const AtomQuery* query_of(const MoleculeGraph& g, int32_t atom) {
  const auto it = g.atom_queries.find(atom);
  return it == g.atom_queries.end() ? nullptr : &it->second;
}

void store_bond_query(AppState& app, int32_t bond, uint8_t kind, uint8_t topology, const std::string& smarts) {
  // The stored query is replaced as a whole, so a caller has to pass along the parts it wants to
  // keep.
  BondQuery q;
  q.kind = kind;
  q.topology = topology;
  q.smarts = smarts;
  quorvane::set_bond_query(editor_of(app), bond, q);
}

}  // namespace

bool apply_atom_query_label(AppState& app, int32_t atom, const std::string& label) {
  AtomQuery q;
  // Parsing fills a local query, so a label that does not parse leaves the atom unchanged.
  if (!quorvane::parse_atom_query_text(label, q)) return false;
  return quorvane::set_atom_query(editor_of(app), atom, q);
}

bool apply_atom_smarts(AppState& app, int32_t atom, const std::string& text, std::string& error) {
  MoleculeGraph pattern;
  try {
    // The brackets turn the text into a single SMARTS atom: "#6;R2" becomes "[#6;R2]". It is
    // compiled into a separate graph, so an exception leaves the working graph as it was.
    pattern = quorvane::smarts_to_query_graph("[" + text + "]");
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  // The loop serves only to reach the first atom slot; the break ends it after one pass.
  for (int32_t a : pattern.atom_slots()) {
    if (const AtomQuery* q = query_of(pattern, a))
      quorvane::set_atom_query(editor_of(app), atom, *q);
    else if (pattern.atoms[size_t(a)].elem > 0)
      quorvane::set_atom_element(editor_of(app), atom, pattern.atoms[size_t(a)].elem);
    break;
  }
  return true;
}

std::string atom_smarts_field_text(const AppState& app, int32_t atom) {
  const MoleculeGraph& g = editor_of(app).graph;
  // A query goes before the element. An oxygen without a query gives "#8", which apply_atom_smarts
  // can read back as "[#8]".
  if (const AtomQuery* q = query_of(g, atom)) return quorvane::atom_query_smarts(*q);
  if (g.is_atom_live(atom) && g.atoms[size_t(atom)].elem > 0) return "#" + std::to_string(g.atoms[size_t(atom)].elem);
  return "*";
}

void query_atom_menu(AppState& app, int32_t atom) {
  const MoleculeGraph& g = editor_of(app).graph;
  // A dead atom disables the entry; the indexing of g.atoms in the body relies on the atom being
  // live.
  if (!menu_trace::begin_menu("Query Atom", g.is_atom_live(atom))) return;
  if (query_of(g, atom) || g.atoms[size_t(atom)].elem == 0) {
    const std::string text = "this atom is " + quorvane::query_atom_label(g, atom);
    menu_trace::text_disabled(text.c_str());
  }
  auto apply = [&](const std::string& label) {
    apply_atom_query_label(app, atom, label);
    ImGui::CloseCurrentPopup();
  };
  if (menu_trace::begin_menu("R-group site")) {
    if (menu_trace::item("R  (unnumbered)")) apply("R");
    for (int r = 1; r <= 9; ++r) {
      const std::string label = "R" + std::to_string(r);
      if (menu_trace::item(label.c_str())) apply(label);
    }
    menu_trace::text_disabled("R10-R32: type the label (Enter)");
    ImGui::EndMenu();
  }
  if (menu_trace::begin_menu("Generic atom")) {
    for (const GenericAtom& ga : kGenericAtoms)
      if (menu_trace::item(ga.label, ga.description)) apply(ga.label);
    ImGui::EndMenu();
  }
  menu_trace::text_disabled("Lists / SMARTS: type [Cl,Br,I], [NOT N,O], [#6;R2]");
  QuerySmartsField& field = query_smarts_of(app);
  // Refilled only when the target atom changes. Filling it each frame would overwrite what the
  // user is typing.
  if (field.atom != atom) {
    std::snprintf(field.text, sizeof field.text, "%s", atom_smarts_field_text(app, atom).c_str());
    field.atom = atom;
  }
  ImGui::SetNextItemWidth(180);
  const bool entered =
      ImGui::InputText("SMARTS##qatom", field.text, sizeof field.text, ImGuiInputTextFlags_EnterReturnsTrue);
  menu_trace::note("SMARTS##qatom", menu_trace::Kind::Widget);
  if (entered) {
    std::string error;
    if (apply_atom_smarts(app, atom, field.text, error)) {
      // -2 matches no atom index, so the next time the menu is drawn the field is filled from the
      // query just stored.
      field.atom = -2;
      ImGui::CloseCurrentPopup();
    } else {
      // The popup and field.atom stay as they are, so the rejected text remains there to be
      // corrected.
      set_status(app, "SMARTS: " + error, 5);
    }
  }
  ImGui::Separator();
  if (menu_trace::begin_menu("Attachment Point")) {
    const auto it = g.attachment_points.find(atom);
    // The menu index is the bit value itself: 1 is the first point, 2 the second, 3 both, and 0
    // none.
    const int bits = it == g.attachment_points.end() ? 0 : it->second;
    const char* labels[] = {"None", "First", "Second", "First and second"};
    for (int v = 0; v < 4; ++v)
      if (menu_trace::item(labels[v], nullptr, bits == v)) quorvane::set_attachment_points(editor_of(app), atom, v);
    ImGui::EndMenu();
  }
  // The query test comes first, so the entry is drawn only for an atom that has a query.
  if (query_of(g, atom) && menu_trace::item("Clear Query (make carbon)")) {
    quorvane::set_atom_element(editor_of(app), atom, 6);
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndMenu();
}

void query_bond_menu(AppState& app, int32_t bond) {
  const MoleculeGraph& g = editor_of(app).graph;
  if (!menu_trace::begin_menu("Query Bond", g.is_bond_live(bond))) return;
  // A bond without a stored query is shown with the defaults of BondQuery.
  BondQuery now;
  if (const auto it = g.bond_queries.find(bond); it != g.bond_queries.end()) now = it->second;
  const char* kinds[] = {"As drawn", "Single or double (S/D)", "Single or aromatic (S/A)",
                         "Double or aromatic (D/A)", "Any"};
  for (uint8_t k = 0; k < 5; ++k)
    if (menu_trace::item(kinds[k], nullptr, now.kind == k)) store_bond_query(app, bond, k, now.topology, "");
  ImGui::Separator();
  const char* topologies[] = {"Ring or chain", "Ring only", "Chain only"};
  for (uint8_t t = 0; t < 3; ++t)
    if (menu_trace::item(topologies[t], nullptr, now.topology == t))
      store_bond_query(app, bond, now.kind, t, now.smarts);
  ImGui::EndMenu();
}
