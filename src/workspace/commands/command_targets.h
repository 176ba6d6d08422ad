// What the commands act on: the selection read as atoms, bonds, molecules,
// objects and arrows of the working structure and the active sheet, and the
// targets of the arrangement commands. All read only.
#pragma once

#include <cstdint>
#include <vector>

#include "document/sheet_arrangement.h"
#include "workspace/commands/selection_helpers.h"  // selected_atoms_incl_bond_ends, component_atoms
#include "workspace/commands/structure_helpers.h"  // ArrangeItem, transform_target_atoms, selection_molecule_items

struct AppState;

// The Selection's atom set in selection order, else the live current atom, else
// empty (the whole structure). Not filtered for liveness.
std::vector<int32_t> selection_scope_atoms(const AppState& app);
// Live selected atoms (set and current) and live selected bonds (set and current),
// each sorted without duplicates.
void selected_atoms_and_bonds(const AppState& app, std::vector<int32_t>& atoms,
                              std::vector<int32_t>& bonds);
// Live atoms of the atom set, in selection order.
std::vector<int32_t> selected_live_atoms(const AppState& app);
// Live bonds of the bond set in set order; else the current bond when live.
std::vector<int32_t> selected_bond_ids(const AppState& app);
// Arrow set plus current arrow, sorted without duplicates.
std::vector<int32_t> selected_arrow_ids(const AppState& app);
// Object set plus current object, extended to every object of the active sheet
// sharing a non-zero group with one of them; no duplicates.
std::vector<int32_t> selected_object_ids(const AppState& app);
// One atom list per molecule, in the order of the first listed atom of each.
std::vector<std::vector<int32_t>> molecules_of_atoms(const AppState& app,
                                                     const std::vector<int32_t>& atoms);
// Selected live atoms; else the molecule of the current atom, else of the current
// bond; else every live atom.
std::vector<int32_t> command_atoms(const AppState& app);
// Widens both lists by every atom and object sharing a non-zero group with them.
void widen_by_groups(const AppState& app, std::vector<int32_t>& atoms,
                     std::vector<int32_t>& objects);

// The placed structure being edited on the active sheet, or null.
const quorvane::PlacedFragment* edited_placement(const AppState& app);
quorvane::PlacedFragment* edited_placement(AppState& app);
// Its scale when above 0, else 1.
float edited_scale(const AppState& app);
quorvane::ArrangeBox arrange_box(const quorvane::ObjectBounds& b);

// The selected objects (whole groups), then the selected arrows, each once and
// with a valid box, then the molecules the selection touches.
std::vector<ArrangeItem> arrangement_items(const AppState& app);
std::vector<int32_t> arrange_target_ids(const AppState& app);
// Anything at all selected (a set not empty or a current item set).
bool anything_selected(const AppState& app);
