// Atom numbers of the working structure: "Number atoms" after the structure's
// own name, a natural-product skeleton or canonical order, "Remove atom numbers",
// one locant typed in the editor beside its atom (the context menu opens it), and
// numbering by clicks (the canvas stamps the clicked atoms while it is on).
#pragma once

#include <cstdint>
#include <string>

struct AppState;

// One undo step: a text is taken from any other atom that had it; "" clears the
// atom's number. False when the atom is not live or nothing changes.
bool set_atom_number_label(AppState& app, int32_t atom, const std::string& label);
// Each atom clicked from now on takes the next number, starting at next (at least 1).
void start_click_numbering(AppState& app, int next);

// The editor in which an atom's number is typed, prefilled with its locant (cut
// to 15 bytes on a character boundary); it closes when the atom goes.
void open_atom_number_prompt(AppState& app, int32_t atom);
// Drawn every frame by the canvas window beside the atom; nothing while closed.
// Enter or a click elsewhere stores the typed locant (blanks trimmed, "" clears),
// Escape keeps the old one.
void atom_number_prompt_window(AppState& app);
// While click numbering is on, a click on a live atom gives it the next number
// (one undo step), counts on and clears the current atom; true when it used the click.
bool number_atom_by_hand(AppState& app, int32_t atom);

// "Number atoms" with the Numbering window's scheme; the number of atoms numbered.
int cmd_number_atoms(AppState& app);
// "Remove atom numbers"; the number of entries removed.
int cmd_remove_atom_numbers(AppState& app);
