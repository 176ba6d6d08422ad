/*
 * Each command edits the working structure or the tool choice directly and puts a message on the
 * status line when an edit is refused.
 */
#include "gui/tools/canvas_commands.h"

#include "edit/bond_edits.h"
#include "edit/edit_frame.h"
#include "edit/ring_builder.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_records.h"
#include "workspace/state/drawing_choices.h"
#include "workspace/state/status_line.h"
#include "workspace/commands/structure_helpers.h"

using namespace quorvane;

void set_bond_order_command(AppState& app, int bond, int order) {
  GraphWithStyle& ed = editor_of(app);
  if (!ed.graph.is_bond_live(bond)) return;
  // Bold is the one mark carried over; a bond with any other stereo mark is passed on with
  // BS_NONE.
  const int mark = ed.graph.bonds[size_t(bond)].stereo == BS_BOLD ? BS_BOLD : BS_NONE;
  if (set_bond_order(ed, bond, order, mark) == 0) {
    set_status(app, "could not change that bond's order", 2.5);
    return;
  }
  // Checked again after the edit, before the bond's two ends are read for the valence warning.
  if (ed.graph.is_bond_live(bond))
    warn_if_over_valence(app, ed.graph.bonds[size_t(bond)].atom1, ed.graph.bonds[size_t(bond)].atom2);
}

void fuse_ring_command(AppState& app, int bond, int ring_size, bool aromatic) {
  if (!fuse_ring_on_bond(editor_of(app), bond, ring_size, aromatic))
    set_status(app, "could not fuse a ring onto that bond", 2.5);
}

void choose_shape_kind(AppState& app, int kind) {
  // Runs before the tool changes, so the strokes end while the old tool is still current.
  end_tool_strokes(app);
  current_tool_of(app) = TOOL_SHAPE;
  drawing_of(app).shape_settings.kind = uint8_t(kind);
}
