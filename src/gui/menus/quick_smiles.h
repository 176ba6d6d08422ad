// Quick SMILES entry: Space pressed twice over the editor opens a small field;
// Enter places the typed structure on the active sheet, Escape closes it.
#pragma once

#include <string>

struct AppState;

// Every frame: watches for the double Space and, while open, draws the field.
void draw_quick_smiles_entry(AppState& app);
// Parses, lays out and places the SMILES, reporting "placed: " + label (the SMILES
// when the label is empty); false, with nothing placed, when it gives no atoms.
bool place_smiles(AppState& app, const std::string& smiles, const std::string& label);
// The text between leading and trailing spaces, tabs, carriage returns and line feeds.
std::string trim_quick_entry(const std::string& text);
