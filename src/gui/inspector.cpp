/*
 * Shows the editor's molecule as read-only tables of atoms, bonds and rings. The row builders turn
 * the graph into strings without touching ImGui, and draw_table prints whatever rows it is given.
 * draw_inspector joins the two and builds the rows of the open tab anew each frame, so edits show
 * without any cache to refresh. The cell order in a builder must match the header list beside its
 * call, as nothing else ties them together.
 */
#include "gui/inspector.h"

#include <imgui.h>

#include <exception>

#include "chem/sssr.h"
#include "core/elements.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"

namespace quorvane {

namespace {

const char* bond_type_name(uint8_t type) {
  // Indexed by the type value itself, so the order of the names matters: 1 gives "DOUBLE". A value
  // past the table that is not BT_HYDROGEN shows as "?".
  static const char* const kNames[] = {"SINGLE", "DOUBLE", "TRIPLE", "AROM", "DATIV"};
  if (type < std::size(kNames)) return kNames[type];
  return type == BT_HYDROGEN ? "HBOND" : "?";
}

const char* yes_no(bool b) { return b ? "yes" : "no"; }

void draw_table(const char* id, const char* const* headers, int columns,
                const std::vector<InspectorRow>& rows, ImGuiTableFlags flags) {
  // EndTable may be called only after BeginTable returned true, hence the early return.
  if (!ImGui::BeginTable(id, columns, flags)) return;
  for (int c = 0; c < columns; ++c) ImGui::TableSetupColumn(headers[c]);
  ImGui::TableHeadersRow();
  for (const InspectorRow& row : rows) {
    ImGui::TableNextRow();
    // A row shorter than the header leaves its last cells blank; surplus cells are not drawn.
    for (int c = 0; c < columns && c < int(row.size()); ++c) {
      ImGui::TableSetColumnIndex(c);
      ImGui::TextUnformatted(row[size_t(c)].c_str());
    }
  }
  ImGui::EndTable();
}

}  // namespace

std::vector<InspectorRow> inspector_atom_rows(const MoleculeGraph& g) {
  std::vector<InspectorRow> rows;
  for (int32_t id : g.atom_slots()) {
    const AtomRecord& a = g.atoms[size_t(id)];
    // The stored count as it is (-1: automatic), and beside an automatic one the count it gives.
    std::string h = std::to_string(int(a.explicit_h));
    // An automatic count that works out to 3 reads "-1 (3)"; a stored count of 2 reads just "2".
    if (a.explicit_h < 0) h += " (" + std::to_string(g.implicit_hydrogens(id)) + ")";
    rows.push_back({std::to_string(id), element_symbol(a.elem), std::to_string(int(a.charge)), h, yes_no(a.aromatic),
                    std::to_string(g.incident_bonds(id, false).size())});
  }
  return rows;
}

std::vector<InspectorRow> inspector_bond_rows(const MoleculeGraph& g) {
  std::vector<InspectorRow> rows;
  for (int32_t id : g.bond_slots()) {
    const BondRecord& b = g.bonds[size_t(id)];
    // Order, type and the aromatic flag are separate fields, printed as stored, so a disagreement
    // between them stays visible.
    rows.push_back({std::to_string(id), std::to_string(b.atom1), std::to_string(b.atom2),
                    std::to_string(int(b.order)), bond_type_name(b.bond_type), yes_no(b.aromatic)});
  }
  return rows;
}

std::vector<InspectorRow> inspector_ring_rows(const MoleculeGraph& g) {
  std::vector<InspectorRow> rows;
  RingSet rings;
  try {
    rings = find_sssr(g);
  } catch (const std::exception&) {
    return rows;  // a diagnostic view shows no rings rather than failing the frame
  }
  for (size_t i = 0; i < rings.size(); ++i) {
    // Judged by the atoms' flags, not the bonds': a six-membered ring with five flagged atoms
    // reads "no".
    bool aromatic = true;
    for (int32_t a : rings[i])
      if (!g.is_atom_live(a) || !g.atoms[size_t(a)].aromatic) aromatic = false;
    // The first cell is the ring's position in this find_sssr result, counted from 0, not an id
    // kept in the graph.
    rows.push_back({std::to_string(i), std::to_string(rings[i].size()), yes_no(aromatic)});
  }
  return rows;
}

}  // namespace quorvane

void draw_inspector(AppState& app) {
  using namespace quorvane;
  if (!show_inspector_of(app)) return;
  // The window's close button clears the flag through this pointer, so the next call returns
  // early.
  if (ImGui::Begin("Inspector", &show_inspector_of(app), ImGuiWindowFlags_NoBringToFrontOnFocus)) {
    if (ImGui::BeginTabBar("##tabs")) {
      const ImGuiTableFlags scrolled =
          ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY;
      const MoleculeGraph& g = editor_of(app).graph;
      // BeginTabItem returns true for the selected tab alone, so the ring search runs just while
      // "Rings" is open.
      if (ImGui::BeginTabItem("Atoms")) {
        static const char* const kHeaders[] = {"ID", "Sym", "Chg", "H", "Arom", "Deg"};
        draw_table("atoms", kHeaders, 6, inspector_atom_rows(g), scrolled);
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("Bonds")) {
        static const char* const kHeaders[] = {"ID", "A1", "A2", "Ord", "Type", "Arom"};
        draw_table("bonds", kHeaders, 6, inspector_bond_rows(g), scrolled);
        ImGui::EndTabItem();
      }
      if (ImGui::BeginTabItem("Rings")) {
        static const char* const kHeaders[] = {"#", "Size", "Aromatic"};
        draw_table("rings", kHeaders, 3, inspector_ring_rows(g),
                   ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders);
        ImGui::EndTabItem();
      }
      ImGui::EndTabBar();
    }
  }
  // Unlike the tab and table calls, End must follow Begin even when Begin returned false.
  ImGui::End();
}
