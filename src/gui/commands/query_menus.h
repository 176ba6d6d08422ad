// The "Query Atom" and "Query Bond" sub-menus of the canvas context menu: R-group
// sites, generic atoms, element lists and SMARTS atoms, attachment points, and
// bond-type and ring-topology queries.
#pragma once

#include <cstdint>
#include <string>

struct AppState;

void query_atom_menu(AppState& app, int32_t atom);
void query_bond_menu(AppState& app, int32_t bond);

// Reads the typed label as a query and stores it on the atom; false when it is no
// query label.
bool apply_atom_query_label(AppState& app, int32_t atom, const std::string& label);
// Compiles "[" + text + "]" and gives the atom the first pattern atom's query or
// element. False with the compiler's message in error when it does not compile.
bool apply_atom_smarts(AppState& app, int32_t atom, const std::string& text, std::string& error);
// The inside of one SMARTS atom for the atom: its query, "#" and its element
// number, or "*".
std::string atom_smarts_field_text(const AppState& app, int32_t atom);
