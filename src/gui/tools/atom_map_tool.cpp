// The Atom map tool: two clicks, one in each structure, give a pair of atoms one
// map number; Alt+click tags one atom alone and a right click unmaps an atom.
#include <algorithm>
#include <string>

#include "gui/canvas/picking.h"
#include "gui/tools/pointer_gestures.h"
#include "gui/tools/tool_frames.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_states.h"
#include "workspace/commands/reaction_commands.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/state/status_line.h"
#include "workspace/state/view_state.h"

using namespace quorvane;

namespace {

constexpr ImU32 kPurple = IM_COL32(123, 31, 162, 255);
constexpr ImU32 kFaintPurple = IM_COL32(123, 31, 162, 150);

// The edited structure is looked up in the editor, which holds its working graph, and other ids go
// to the placed fragments. Null when no such structure exists, so the caller has to test the
// result.
MoleculeGraph* structure_graph(AppState& app, int id) {
  if (id > 0 && id == edited_fragment_id_of(app)) return &editor_of(app).graph;
  PlacedFragment* f = find_placed_fragment(app, id);
  return f ? &f->graph : nullptr;
}

void cancel(AppState& app, const char* message) {
  reset_map_pick(app);
  set_status(app, message, 2.5);
}

// Rings the picked atom strongly and the atom under the pointer faintly. The pick outlives the
// frame that made it, so its atom is tested for being live before it is indexed, and it may sit in
// the edited structure or in a placed one, which map to the screen differently.
void paint_overlay(ToolContext& ctx, int hovered_atom) {
  AppState& app = *ctx.app;
  if (!ctx.draw_list) return;
  const MapPick& pick = map_pick_of(app);
  if (pick.atom >= 0) {
    if (pick.structure == edited_fragment_id_of(app) && editor_of(app).graph.is_atom_live(pick.atom)) {
      const AtomRecord& a = editor_of(app).graph.atoms[size_t(pick.atom)];
      ctx.draw_list->AddCircle(ImVec2(ctx.origin.x + view_of(app).graph_offset.x + view_of(app).graph_scale * a.x,
                                      ctx.origin.y + view_of(app).graph_offset.y + view_of(app).graph_scale * a.y),
                               11, kPurple, 20, 2.2f);
    } else if (const PlacedFragment* f = find_placed_fragment(app, pick.structure);
               f && f->graph.is_atom_live(pick.atom)) {
      ctx.draw_list->AddCircle(placed_atom_screen_point(app, ctx.origin, *f, pick.atom), 11, kPurple, 20, 2.2f);
    }
  }
  // The hovered atom comes from the edited graph, so the editor's offset and scale place it; -1
  // marks a miss.
  if (ctx.hovered && editor_of(app).graph.is_atom_live(hovered_atom)) {
    const AtomRecord& a = editor_of(app).graph.atoms[size_t(hovered_atom)];
    ctx.draw_list->AddCircle(ImVec2(ctx.origin.x + view_of(app).graph_offset.x + view_of(app).graph_scale * a.x,
                                    ctx.origin.y + view_of(app).graph_offset.y + view_of(app).graph_scale * a.y),
                             9, kFaintPurple, 20, 1.6f);
  }
}

}  // namespace

void reset_map_pick(AppState& app) { map_pick_of(app) = MapPick{}; }

// Works as a small state machine over the stored pick: while its atom is negative a click starts a
// pair, otherwise the click completes or cancels it. The first click writes nothing to the graph,
// so a cancelled pair leaves the atoms' numbers as they were.
bool atom_map_tool_frame(ToolContext& ctx) {
  AppState& app = *ctx.app;
  MoleculeGraph& g = editor_of(app).graph;
  MapPick& pick = map_pick_of(app);
  const int atom = ctx.hovered ? pick_atom_or_bond(app, ctx.local.x, ctx.local.y, 18, 0).atom : -1;
  if (ctx.hovered && ctx.right_pressed) {
    if (atom >= 0) {
      // Read before the number is cleared, because the status line reports the old one. Zero or
      // less means unmapped.
      const int n = g.atoms[size_t(atom)].atom_map;
      if (n <= 0) {
        set_status(app, "that atom is not mapped", 2.5);
      } else {
        set_atom_map_number(app, g, atom, 0);
        set_status(app, "unmapped atom (was " + std::to_string(n) + ")", 2.5);
      }
    }
    // Any right click on the canvas drops a half-made pair too, even one that misses the atoms.
    reset_map_pick(app);
    return true;
  }
  // Has to come before the plain left click, whose condition an Alt+click also meets. A miss here
  // keeps a pending pick, while a hit drops it.
  if (ctx.hovered && ctx.left_pressed && ctx.alt) {
    if (atom >= 0) {
      reset_map_pick(app);
      int n = g.atoms[size_t(atom)].atom_map;
      auto used = [&](int k) {
        for (int32_t a : g.atom_slots())
          if (g.atoms[size_t(a)].atom_map == k) return true;
        return false;
      };
      // An atom that already has a number keeps it; otherwise it gets the smallest one unused in
      // this graph. With 1, 2 and 4 taken, the loop passes 1 and 2 and stops at 3.
      if (n <= 0)
        for (n = 1; used(n);) ++n;
      set_atom_map_number(app, g, atom, n);
      set_status(app,
                 "tagged this atom :" + std::to_string(n) + " (site tag, no partner) - Copy carries it in the SMILES",
                 2.5);
    }
    return true;
  }
  if (ctx.hovered && ctx.left_pressed) {
    if (atom < 0) {
      if (pick.atom >= 0) cancel(app, "mapping cancelled");
    } else if (pick.atom < 0) {
      // A first atom that is already mapped lends its number to the pair: starting on an atom
      // numbered 3 makes the partner 3 as well.
      const int n = g.atoms[size_t(atom)].atom_map > 0 ? g.atoms[size_t(atom)].atom_map : next_free_map_number(app);
      pick = {atom, edited_fragment_id_of(app), n};
      set_status(app,
                 "map " + std::to_string(n) +
                     ": now click the matching atom (Esc cancels, right-click unmaps, Alt+click tags one atom alone)",
                 2.5);
    } else if (pick.atom == atom && pick.structure == edited_fragment_id_of(app)) {
      // Atom and structure were both compared, since an atom index has a meaning only within its
      // own graph.
      cancel(app, "mapping cancelled");
    } else {
      // The first atom is looked up afresh, as its structure may have been changed or removed
      // between the two clicks.
      MoleculeGraph* first = structure_graph(app, pick.structure);
      if (!first || !first->is_atom_live(pick.atom)) {
        cancel(app, "mapping cancelled: the first atom is gone");
      } else {
        // One graph can hold several separate molecules, so sharing a graph is no bar to pairing;
        // sharing a connected component is. For different graphs the list stays empty and the
        // search finds nothing.
        const std::vector<int32_t> mol = first == &g ? component_atoms(g, pick.atom) : std::vector<int32_t>{};
        if (std::find(mol.begin(), mol.end(), atom) != mol.end()) {
          cancel(app, "both atoms are in the SAME molecule - click the matching atom in the other structure");
        } else {
          // Copied because the reset below clears the record that pick refers to, and the message
          // still needs the number.
          const int n = pick.number;
          set_atom_map_number(app, *first, pick.atom, n);
          set_atom_map_number(app, g, atom, n);
          reset_map_pick(app);
          set_status(app, "mapped both atoms as " + std::to_string(n), 2.5);
        }
      }
    }
  }
  paint_overlay(ctx, atom);
  return true;
}
