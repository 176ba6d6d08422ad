// Which atom or bond of a structure lies under a canvas-local point: the working
// structure (through its grid), the other placed structures of the active sheet,
// and the drop target of a dragged atom. Radii are screen pixels, so picking feels
// the same at every zoom. A structure maps to the canvas as s * coordinate + offset.
#pragma once

#include <imgui.h>

#include <vector>

#include "core/graph.h"

struct AppState;

struct AtomBondPick {
  int atom = -1;
  int bond = -1;
};
struct StructurePick {
  int object = -1;  // -1 for the working structure and for no hit
  int atom = -1;
  int bond = -1;
};

namespace quorvane {

// The candidate rules: the middle half of a bond beats an atom circle reaching
// there; near a bond's end, outside the close atom zone, the end atom wins; of two
// near-equal candidates the one drawn on top wins.
AtomBondPick score_pick_candidates(const MoleculeGraph& graph, const std::vector<int32_t>& bonds,
                                   const std::vector<int32_t>& atoms, float ox, float oy, float s, float x, float y,
                                   float atom_radius, float bond_radius);
// Every live atom and bond as candidates.
AtomBondPick pick_in_placed_structure(const MoleculeGraph& graph, float ox, float oy, float s, float x, float y,
                                      float atom_radius, float bond_radius);

}  // namespace quorvane

AtomBondPick pick_atom_or_bond(AppState& app, float x, float y, float atom_radius, float bond_radius);
StructurePick pick_structure_item(AppState& app, float x, float y, float atom_radius, float bond_radius,
                                  bool skip_working);
// The nearest live atom of the working structure strictly within radius, -1 for none.
int nearest_atom_within(AppState& app, float x, float y, int excluded_atom, float radius);
// The sheet point (mm) under a screen point; false outside the canvas or without a fitted view.
bool canvas_point_to_sheet(const AppState& app, const ImVec2* screen, float& x_mm, float& y_mm);
