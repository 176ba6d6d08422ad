// The in-place editor of atom labels and sheet texts: opening it on an atom, on a
// text object or at a sheet point, closing it, and committing what was typed. A
// typed atom label is read, in this order, as an element with an R-site suffix, an
// atom query, a group or abbreviation, and finally an element (by its symbol or
// its first letters), the text staying as the displayed label where it differs
// from what the atom would show by itself.
#pragma once

#include <string>

struct AppState;

// Opens the label editor on the atom; a contracted group's head is refused.
void begin_atom_label_edit(AppState& app, int atom);
// Opens the text editor on the text object text_id (-1: a new text at (x, y) mm).
void begin_text_edit(AppState& app, int text_id, float x, float y, const char* markup);
void begin_new_text_edit(AppState& app, float x, float y);
// Closes without applying anything; the Select tool becomes current.
void close_inplace_editor(AppState& app);
// Applies the editor's text (to the atom, or to the text object) and closes it.
void commit_atom_label_edit(AppState& app);
