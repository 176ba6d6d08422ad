/*
 * Draws the command windows and popups in a fixed order, all on the shared app state. The canvas
 * origin goes only to the two calls that take a position, draw_stoich_cell_editor and
 * rgroup_prompt_window; the others get the state alone.
 */
#include "gui/commands/command_windows.h"

#include "gui/canvas/stoich_canvas.h"
#include "gui/commands/atom_dialogs.h"
#include "gui/commands/atom_number_labels.h"
#include "gui/commands/context_menu.h"
#include "gui/commands/numbering_panel.h"
#include "gui/commands/rgroup_windows.h"
#include "gui/objects/align_toolbox.h"
#include "gui/objects/energy_diagram_editor.h"
#include "gui/objects/reaction_panel.h"

void draw_canvas_command_windows(AppState& app, quorvane::VecPt origin) {
  draw_canvas_context_menu(app);
  draw_reaction_panel(app);
  draw_numbering_panel(app);
  draw_stoich_cell_editor(app, ImVec2(origin.x, origin.y));
  atom_properties_window(app);
  atom_number_prompt_window(app);
  rgroup_prompt_window(app, origin.x, origin.y);
  substituent_table_window(app);
  draw_energy_diagram_editor(app);
  draw_align_toolbox(app);
}
