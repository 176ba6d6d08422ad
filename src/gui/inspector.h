// The inspector: the working structure's raw atom, bond and ring records as three
// read-only tables, a diagnostic view.
#pragma once

#include <string>
#include <vector>

#include "core/graph.h"

struct AppState;

namespace quorvane {

using InspectorRow = std::vector<std::string>;

// The rows of the three tables, in the order they are shown.
std::vector<InspectorRow> inspector_atom_rows(const MoleculeGraph& graph);
std::vector<InspectorRow> inspector_bond_rows(const MoleculeGraph& graph);
// Rings of the smallest set of smallest rings; empty when ring perception fails.
std::vector<InspectorRow> inspector_ring_rows(const MoleculeGraph& graph);

}  // namespace quorvane

// Draws the "Inspector" window while the show_inspector setting is on; its close
// button clears the setting.
void draw_inspector(AppState& app);
