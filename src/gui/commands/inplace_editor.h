// The floating in-place editor of the canvas window, over an atom label or a text
// object. Opening, closing and committing it are the label editing's
// (gui/commands/label_editing.h).
#pragma once

#include "gui/commands/label_editing.h"

struct AppState;

// Drawn while inline_edit_active is set; Escape closes it, Enter (Ctrl+Enter for a
// text) commits, and its screen rectangle goes into inline_edit_rect.
void draw_inplace_editor(AppState& app);
