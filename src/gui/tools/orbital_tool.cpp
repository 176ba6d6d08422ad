// The Orbitals tool: a click on an atom asks the canvas menus for the orbital
// popup of that atom, or of the whole selection when the atom is part of it.
#include <algorithm>

#include "gui/canvas/picking.h"
#include "gui/commands/orbital_panels.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_records.h"
#include "workspace/state/editor_ids.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/state/status_line.h"

bool orbital_tool_frame(quorvane::ToolContext& ctx) {
  AppState& app = *ctx.app;
  if (!ctx.hovered || !ctx.left_pressed) return true;
  const int atom = pick_atom_or_bond(app, ctx.local.x, ctx.local.y, 18, 0).atom;
  if (atom < 0) {
    set_status(app, "Orbitals: click an atom", 2.5);
    return true;
  }
  const std::vector<int> atoms = multi_selected_atoms(app);
  if (std::find(atoms.begin(), atoms.end(), atom) != atoms.end()) {
    orbital_tool(app).orbital_apply_to_selection = true;
  } else {
    orbital_tool(app).orbital_apply_to_selection = false;
    selection_of(app).clear();
    selection_of(app).current_atom = atom;
  }
  orbital_tool(app).orbital_target_atom = atom;
  orbital_tool(app).orbital_editor_open = true;
  return true;
}
