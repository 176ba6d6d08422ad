// Deleting: one atom or bond of the working structure with the editor's records
// kept in step, the whole selection as one undo step (cut is the clipboard's), and joining two atoms
// with the Draw tool's bond style.
#pragma once

struct AppState;

// Removes the atom with its bonds; its bonds leave the bond selection.
void delete_atom(AppState& app, int atom);
// Removes the bond; it leaves the bond selection.
void delete_bond(AppState& app, int bond);
// Everything selected (atoms, bonds, arrows and other objects) as one undo step;
// nothing and no undo step when nothing is selected.
void cmd_delete_selection(AppState& app);
// Bonds a to b in draw_bond_style, or restyles the bond that joins them.
void connect_atoms(AppState& app, int a, int b);
