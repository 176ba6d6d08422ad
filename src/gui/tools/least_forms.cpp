#include "gui/tools/least_forms.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "edit/display_records.h"
#include "edit/edit_frame.h"
#include "gui/canvas/sheet_geometry.h"
#include "gui/canvas/selection_helpers.h"
#include "gui/canvas/structure_helpers.h"
#include "gui/tools/selection_queries.h"
#include "workspace/app_state.h"
#include "workspace/status_line.h"
#include "workspace/undo_history.h"

using namespace quorvane;

#define QV_LEAST_FORM [[gnu::weak]]

QV_LEAST_FORM int handle_at(AppState&, ImVec2, float, float) { return 0; }
QV_LEAST_FORM void begin_handle_drag(AppState& app, int) { app.object_handle_drag = HandleDrag{}; }
QV_LEAST_FORM void drag_handle(AppState&, float, float) {}
QV_LEAST_FORM void end_object_drag(AppState& app) { app.object_handle_drag = HandleDrag{}; }
QV_LEAST_FORM int active_object_handle(const AppState& app) {
  return app.object_handle_drag.active ? app.object_handle_drag.handle : 0;
}

QV_LEAST_FORM bool rgroup_member_has_atoms(AppState& app, int number) {
  if (const Sheet* sheet = app.document.current_sheet())
    for (const SheetObject& o : sheet->objects)
      if (const PlacedFragment* f = o.as_fragment()) {
        const MoleculeGraph& g = f->id == app.edited_fragment_id ? app.editor.graph : f->graph;
        if (g.member == number && g.live_atom_count > 0) return true;
      }
  return false;
}
QV_LEAST_FORM void open_rgroup_prompt(AppState&, int, int, const std::string&) {}

QV_LEAST_FORM bool place_attachment_point(AppState&, int) { return false; }

QV_LEAST_FORM bool number_atom_by_hand(AppState& app, int atom) {
  if (!app.number_atoms_by_click || !app.editor.graph.is_atom_live(atom)) return false;
  push_undo(app);
  const std::string label = std::to_string(app.next_atom_number++);
  for (auto it = app.editor.graph.atom_numbers.begin(); it != app.editor.graph.atom_numbers.end();)
    it = it->second == label ? app.editor.graph.atom_numbers.erase(it) : std::next(it);
  app.editor.graph.atom_numbers[atom] = label;
  return true;
}

QV_LEAST_FORM void rotate_sheet_object(SheetObject& o, float cx, float cy, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  auto turn = [&](float& x, float& y) {
    const float dx = x - cx, dy = y - cy;
    x = cx + c * dx - s * dy;
    y = cy + s * dx + c * dy;
  };
  if (PlacedArrow* a = o.get_if<PlacedArrow>()) {
    a->transform(cx, cy, c, s, 1);
  } else if (PlacedGraphic* g = o.as_graphic()) {
    float mx = g->x + 0.5f * g->w, my = g->y + 0.5f * g->h;
    turn(mx, my);
    g->x = mx - 0.5f * g->w;
    g->y = my - 0.5f * g->h;
    g->rot += angle;
  } else {
    std::visit(
        [&](auto& v) {
          if constexpr (requires { v.x; v.y; }) turn(v.x, v.y);
        },
        o.value);
  }
}

QV_LEAST_FORM bool drag_charge_mark(AppState& app, ImVec2, bool, bool, bool, bool, bool) {
  app.charge_mark_drag = ChargeMarkDrag{};
  return false;
}

QV_LEAST_FORM int next_free_map_number(AppState& app) {
  std::set<int> used;
  auto scan = [&](const MoleculeGraph& g) {
    for (int32_t a : g.atom_slots())
      if (g.atoms[size_t(a)].atom_map > 0) used.insert(g.atoms[size_t(a)].atom_map);
  };
  scan(app.editor.graph);
  if (const Sheet* sheet = app.document.current_sheet())
    for (const SheetObject& o : sheet->objects)
      if (const PlacedFragment* f = o.as_fragment(); f && f->id != app.edited_fragment_id) scan(f->graph);
  int n = 1;
  while (used.count(n)) ++n;
  return n;
}

QV_LEAST_FORM bool set_atom_map_number(AppState& app, MoleculeGraph& graph, int atom, int number) {
  if (!graph.is_atom_live(atom)) return false;
  push_undo(app);
  bool changed = false;
  if (number > 0) {
    for (int32_t other : component_atoms(graph, atom))
      if (other != atom && graph.atoms[size_t(other)].atom_map == number) {
        graph.atoms[size_t(other)].atom_map = 0;
        changed = true;
      }
    if (graph.atoms[size_t(atom)].atom_map != number) {
      graph.atoms[size_t(atom)].atom_map = number;
      changed = true;
    }
    if (app.editor.style.atom_map_mode == 0) app.editor.style.atom_map_mode = 1;
  } else if (graph.atoms[size_t(atom)].atom_map != 0) {
    graph.atoms[size_t(atom)].atom_map = 0;
    changed = true;
  }
  if (changed) ++app.sheet_change_counter;
  return changed;
}

// The program's own clipboard takes the selected atoms and objects, so that a cut
// never loses what it removes.
QV_LEAST_FORM void cmd_copy(AppState& app) {
  InternalClipboard& clip = app.internal_clipboard;
  const std::vector<int> atoms = selected_atoms_incl_bond_ends(app);
  std::vector<int> ids = selected_object_ids(app);
  for (int id : selected_arrow_ids(app)) ids.push_back(id);
  if (atoms.empty() && ids.empty()) return;
  std::vector<int> unique(atoms);
  std::sort(unique.begin(), unique.end());
  unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
  clip.graph = extract_atoms_subgraph(app, unique);
  clip.style = app.editor.style;
  clip.objects.clear();
  if (const Sheet* sheet = app.document.current_sheet())
    for (int id : ids)
      if (const SheetObject* o = sheet->object_by_id(id)) clip.objects.push_back(*o);
  clip.has_content = true;
  ++clip.sequence_number;
  clip.paste_count = 0;
}

QV_LEAST_FORM void cmd_group(AppState&) {}
QV_LEAST_FORM void cmd_ungroup(AppState&) {}
QV_LEAST_FORM void cmd_reorder_crossing_bond(AppState&, bool, int) {}
QV_LEAST_FORM void cmd_save_export_as(AppState&) {}
QV_LEAST_FORM void cmd_print(AppState&) {}
QV_LEAST_FORM void quick_reaction_step(AppState&) {}
