// The "Reaction" window: for every reaction perceived on the active sheet its
// summary, balance, a hint about missing "+" signs, the reagents and conditions
// with what was recognised in them, and the editable table of the reaction's
// placed stoichiometry table or, before one exists, a quick amounts table.
#pragma once

#include <string>

#include "reaction/stoich_model.h"

struct AppState;

// Drawn every frame by the canvas window while the reaction_panel setting is on.
void draw_reaction_panel(AppState& app);
void draw_stoich_table_editor(AppState& app, quorvane::PlacedStoichTable& table);
// An amount input whose edit is one undo step; a value not above 0 becomes
// not_above_zero (the cell's default). True when the value changed.
bool input_amount(AppState& app, const char* label, double* value, float width, const char* format,
                  double not_above_zero);
void draw_formula_text(const std::string& text);
void draw_reagent_readout(AppState& app, const std::string& label);
