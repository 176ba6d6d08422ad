#include "gui/tools/canvas_commands.h"

#include "chem/query_labels.h"
#include "edit/bond_edits.h"
#include "edit/display_records.h"
#include "edit/edit_frame.h"
#include "edit/rgroup_rows.h"
#include "edit/ring_builder.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/drawing_choices.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/state/status_line.h"
#include "workspace/commands/structure_helpers.h"

using namespace quorvane;

void set_bond_order_command(AppState& app, int bond, int order) {
  GraphWithStyle& ed = editor_of(app);
  if (!ed.graph.is_bond_live(bond)) return;
  const int mark = ed.graph.bonds[size_t(bond)].stereo == BS_BOLD ? BS_BOLD : BS_NONE;
  if (set_bond_order(ed, bond, order, mark) == 0) {
    set_status(app, "could not change that bond's order", 2.5);
    return;
  }
  if (ed.graph.is_bond_live(bond))
    warn_if_over_valence(app, ed.graph.bonds[size_t(bond)].atom1, ed.graph.bonds[size_t(bond)].atom2);
}

void fuse_ring_command(AppState& app, int bond, int ring_size, bool aromatic) {
  if (!fuse_ring_on_bond(editor_of(app), bond, ring_size, aromatic))
    set_status(app, "could not fuse a ring onto that bond", 2.5);
}

void bracket_repeat_unit(AppState& app, const std::vector<int>& atoms, int connectivity) {
  std::string message;
  if (bracket_repeat_unit(editor_of(app), std::vector<int32_t>(atoms.begin(), atoms.end()), "n", connectivity,
                          &message))
    set_status(app, "Repeat unit bracketed", 2.5);
  else
    set_status(app, "No repeat unit: " + message, 4);
}

void apply_query_label(AppState& app, int atom, const std::string& label) {
  AtomQuery q;
  if (parse_atom_query_text(label, q)) set_atom_query(editor_of(app), atom, q);
}

void choose_shape_kind(AppState& app, int kind) {
  end_tool_strokes(app);
  current_tool_of(app) = TOOL_SHAPE;
  drawing_of(app).shape_settings.kind = uint8_t(kind);
}

void append_rgroup_members(MoleculeGraph& graph, const std::vector<MoleculeGraph>& members, int number) {
  GraphWithStyle work;
  work.graph = std::move(graph);
  MoleculeGraph& g = work.graph;
  float y = 0;
  bool found = false;
  for (const auto& [atom, bits] : g.attachment_points)
    if (bits != 0 && g.is_atom_live(atom)) {
      y = g.atoms[size_t(atom)].y;
      found = true;
      break;
    }
  if (!found && g.live_atom_count > 0) {
    float x0, y0, x1, y1;
    g.bounding_box(x0, y0, x1, y1);
    y = 0.5f * (y0 + y1);
  }
  float x = g.live_atom_count > 0 ? right_edge(g) + 0.8f : 0;
  for (const MoleculeGraph& m : members) {
    merge_graph_into_editor(work, m, x + 0.8f, y, 1.0f);
    x = right_edge(work.graph) + 0.8f;
  }
  graph = std::move(work.graph);
  graph.member = number;
}
