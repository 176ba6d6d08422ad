#include "gui/commands/command_windows.h"

#include "gui/commands/atom_dialogs.h"
#include "gui/commands/atom_number_labels.h"
#include "gui/commands/charge_mark_handles.h"
#include "gui/commands/context_menu.h"
#include "gui/commands/rgroup_windows.h"
#include "gui/objects/align_toolbox.h"
#include "gui/objects/energy_diagram_editor.h"

bool draw_canvas_command_windows(AppState& app, const CanvasCommandInput& in) {
  const bool taken =
      drag_charge_mark(app, in.mouse, in.hovered, in.clicked, in.down, in.double_clicked, in.shift);
  draw_canvas_context_menu(app);
  atom_properties_window(app);
  atom_number_prompt_window(app);
  rgroup_prompt_window(app, in.origin.x, in.origin.y);
  substituent_table_window(app);
  draw_energy_diagram_editor(app);
  draw_align_toolbox(app);
  return taken;
}
