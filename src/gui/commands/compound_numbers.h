// Compound numbers on the active sheet: Number Compounds puts a bold caption
// under every structure (reading or reaction order) and recomputes them on a
// re-run, "Remove numbers" deletes them, and "Key the selected structure" gives a
// structure a "[[cpd n]]" caption whose number comes from the field renumbering.
#pragma once

#include "workspace/app_state.h"

// The number of compounds numbered (captions updated plus created).
int cmd_number_compounds(AppState& app);
// The number of captions removed.
int cmd_remove_compound_numbers(AppState& app);
inline int clear_compound_numbers(AppState& app) { return cmd_remove_compound_numbers(app); }
void cmd_key_structure(AppState& app);
