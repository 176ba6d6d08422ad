// The floating in-place editor of the canvas window, over an atom label or a text
// object, with the least form of applying what was typed: a label becomes the
// atom's typed label, a text replaces the text object's text or places a new one.
// (Reading a typed label as an element, group or query is the label commit's job.)
#pragma once

struct AppState;

// Applies the editor's text with one undo step and closes the editor.
void commit_atom_label_edit(AppState& app);
// Closes the editor without applying anything.
void close_inplace_editor(AppState& app);
// Drawn while inline_edit_active is set; Escape closes it, Enter (Ctrl+Enter for a
// text) commits, and its screen rectangle goes into inline_edit_rect.
void draw_inplace_editor(AppState& app);
