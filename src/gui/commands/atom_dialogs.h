// Per-atom chemistry editors: the "Enhanced Stereochemistry" menu body and the
// "Atom Properties" dialog (element, isotope, charge, radical, hydrogens, map).
#pragma once

#include <cstdint>

struct AppState;

void stereo_group_menu(AppState& app);

// Fills the dialog's fields from a live atom and opens it.
void open_atom_properties(AppState& app, int32_t atom);
// Writes the fields to the atom, each through its edit operation.
void apply_atom_properties(AppState& app);
// Drawn every frame by the canvas window; nothing while closed.
void atom_properties_window(AppState& app);
// The element number of an exact, case-sensitive symbol; 0 for none.
int exact_element_number(const char* symbol);
