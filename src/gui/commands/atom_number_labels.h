// The atom-number labels of the working structure as the context menu sets them,
// and numbering by clicks (the canvas stamps the clicked atoms while it is on).
#pragma once

#include <cstdint>
#include <string>

#include "workspace/app_state.h"

// Sets, or with "" clears, the label with a graph undo step; false when nothing
// changed or the atom is not live.
bool set_atom_number_label(AppState& app, int32_t atom, const std::string& label);
// Each atom clicked from now on takes the next number, starting at next.
void start_click_numbering(AppState& app, int next);

// The prompt in which an atom's number is typed, prefilled with its label; it
// closes when the atom goes.
void open_atom_number_prompt(AppState& app, int32_t atom);
// Drawn every frame by the canvas window; nothing while closed. Enter or "OK"
// sets the typed label (an empty text clears it), Escape or "Cancel" keeps it.
void atom_number_prompt_window(AppState& app);
// The atom the prompt is open for in this editor, or -1.
int32_t atom_number_prompt_atom(const AppState& app);
// While click numbering is on, a click on a live atom gives it the next number
// (one undo step), counts on and clears the current atom; true when it used the click.
bool number_atom_by_hand(AppState& app, int32_t atom);
