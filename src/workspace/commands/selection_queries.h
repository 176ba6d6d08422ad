// What "the selection" means, in one place: which atoms, bonds, arrows and other
// objects the Selection stands for (the current single items, dead ids and paired
// graphics treated the same way for every caller), where it lies on the screen,
// the switch that makes a selected placed structure the edited one, and the
// selection of one side of a bond. Canvas-local points are screen minus origin.
#pragma once

#include <vector>

#include "core/document_records.h"

struct AppState;

// (selected_live_atoms, selected_arrow_ids and selected_object_ids are the
// commands' own, gui/commands/command_targets.h.)
// The live atoms of the atom set in order, then both ends of every live bond of
// the bond set (repeats kept); the current single atom and bond do not count (the
// tool strip, context menus and arrangement read it so).
std::vector<int> selected_atoms_incl_bond_ends(const AppState& app);
// selected_arrow_ids, keeping only arrows of the active sheet.
std::vector<int> selected_sheet_arrow_ids(const AppState& app);
// selected_object_ids with each id's paired graphics, ascending; only objects of
// the active sheet that are neither arrows nor the edited structure.
std::vector<int> selected_sheet_object_ids(const AppState& app);
// Ascending: live atoms of the set plus the current atom; live bonds of the set plus
// the current bond plus every live bond whose ends are both in the atom list. The
// context menu's Highlight takes these and its Color is enabled by them.
void selection_atoms_and_bonds(const AppState& app, std::vector<int>& atoms, std::vector<int>& bonds);
bool selection_has_atoms_or_bonds(const AppState& app);

// With no atom or bond selected and exactly one selected object a placed structure of
// the active sheet: that structure becomes the edited one with all its atoms selected,
// keeping the other selected arrows and objects.
void enter_selected_fragment(AppState& app);
// Selects the atoms on the side of the bond nearer the canvas-local point, with
// the bonds among them; a ring bond has no sides and is reported.
void select_bond_side(AppState& app, int bond, float x, float y);
// The graphics of the active sheet the selection holds (its object set in order,
// then the current object); returns how many were appended.
int selected_graphics(AppState& app, std::vector<quorvane::PlacedGraphic*>& out);
