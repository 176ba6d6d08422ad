// Ctrl+Right: the structure being drawn becomes the starting material of a new
// step; an arrow goes to its right, a copy past the arrow's head becomes the
// structure in the editor, and Analyze Stoichiometry places the step's table.
#pragma once

struct AppState;

// The new arrow's id, or -1 when nothing was made.
int cmd_quick_reaction_step(AppState& app);
inline void quick_reaction_step(AppState& app) { cmd_quick_reaction_step(app); }
