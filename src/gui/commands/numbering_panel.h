// The "Numbering" window: compound numbers of the sheet, atom numbers of the
// structure in the editor, and atom-atom mapping with reaction centres.
#pragma once

struct AppState;

// Drawn every frame by the canvas window while numbering_panel_open is set.
void draw_numbering_panel(AppState& app);
