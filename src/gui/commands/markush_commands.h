// Generic (Markush) structures turned into concrete compounds on new sheets: the
// enumeration of the working structure's R sites over the members drawn on the
// sheet, and one compound per row of its substituent table.
#pragma once

#include "chem/rgroup_enumeration.h"
#include "workspace/commands/structure_helpers.h"  // has_rgroup_atoms

struct AppState;

inline constexpr size_t kEnumerationLimit = 200;
inline constexpr size_t kStructuresPerSheet = 24;

// The alternatives of every R number on the active sheet (each connected piece
// of every member structure, in sheet order); empty without an active sheet.
quorvane::RGroupMembers rgroup_alternatives(const AppState& app);
void enumerate_markush(AppState& app);
// The number of compounds drawn.
int draw_substituent_table_compounds(AppState& app);
