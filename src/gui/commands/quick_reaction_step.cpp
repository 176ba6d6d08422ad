#include "gui/commands/quick_reaction_step.h"

#include <algorithm>
#include <set>

#include "core/graph_components.h"
#include "depict/arrow_presets.h"
#include "depict/object_bounds.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/reaction_commands.h"
#include "workspace/state/status_line.h"
#include "workspace/commands/structure_helpers.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

namespace {

constexpr float kPageMargin = 5;  // mm the new step keeps from the page's edges

// The molecules of the working structure the step starts from: the sheet's free
// structures share one working graph, so a scheme drawn in a row is one graph
// and copying it whole would copy every molecule of the scheme. The molecules
// with selected atoms, else the one under the pointer, else the one drawn
// furthest to the right (the last product of a row); atoms grouped with them
// (the ions of a salt) go along. Empty when the graph holds a single molecule.
std::vector<int> chosen_molecules(const AppState& app) {
  const MoleculeGraph& g = app.editor.graph;
  std::vector<uint8_t> seen;
  std::vector<std::vector<int32_t>> parts;
  for (int32_t a : g.atom_slots()) {
    std::vector<int32_t> part = component_atoms(g, a, seen);
    if (!part.empty()) parts.push_back(std::move(part));
  }
  if (parts.size() < 2) return {};
  std::set<size_t> picked;
  for (size_t i = 0; i < parts.size(); ++i)
    for (int32_t a : parts[i])
      if (app.selection.atoms.contains(a)) picked.insert(i);
  if (picked.empty())
    for (size_t i = 0; i < parts.size(); ++i)
      if (std::find(parts[i].begin(), parts[i].end(), app.hovered_atom) != parts[i].end()) picked.insert(i);
  if (picked.empty()) {
    size_t right = 0;
    float best = -1e30f;
    for (size_t i = 0; i < parts.size(); ++i)
      for (int32_t a : parts[i])
        if (g.atoms[size_t(a)].x > best) best = g.atoms[size_t(a)].x, right = i;
    picked.insert(right);
  }
  std::set<uint16_t> groups;
  for (size_t i : picked)
    for (int32_t a : parts[i])
      if (g.atoms[size_t(a)].group != 0) groups.insert(g.atoms[size_t(a)].group);
  for (size_t i = 0; i < parts.size(); ++i)
    for (int32_t a : parts[i])
      if (groups.count(g.atoms[size_t(a)].group)) picked.insert(i);
  std::vector<int> atoms;
  for (size_t i : picked) atoms.insert(atoms.end(), parts[i].begin(), parts[i].end());
  std::sort(atoms.begin(), atoms.end());
  return atoms;
}

}  // namespace

int cmd_quick_reaction_step(AppState& app) {
  Sheet* sheet = app.document.current_sheet();
  if (!sheet) return -1;
  const PlacedFragment* source = nullptr;
  MoleculeGraph graph;
  const Style* style = nullptr;
  if (app.editor.graph.live_atom_count > 0)
    if (const SheetObject* o = sheet->object_by_id(app.edited_fragment_id); o && o->as_fragment()) {
      source = o->as_fragment();
      const std::vector<int> part = chosen_molecules(app);
      graph = part.empty() ? app.editor.graph.copy_structure() : extract_atoms_subgraph(app, part);
      style = &app.editor.style;
    }
  if (!source)
    for (int32_t id : app.selection.objects.order) {
      const SheetObject* o = sheet->object_by_id(id);
      const PlacedFragment* f = o ? o->as_fragment() : nullptr;
      if (f && f->graph.live_atom_count > 0) {
        source = f, graph = f->graph.copy_structure(), style = &f->style;
        break;
      }
    }
  if (!source) {
    set_status(app, "Ctrl+Right: draw or select a structure first", 2.5);
    return -1;
  }
  const SheetObject source_object(*source);
  const ObjectBounds box = sheet_object_bounds(&source_object, &graph, app.text_measurer);
  if (!box.valid) return -1;
  // The step goes to the right; where the page ends before the copy does, it goes
  // down instead (an arrow pointing down, the copy under it), when that fits.
  const float w = box.x1 - box.x0, h = box.y1 - box.y0;
  const bool down = box.x1 + 37 + w > sheet->page_width - kPageMargin &&
                    box.y1 + 37 + h <= sheet->page_height - kPageMargin;
  // Taken before the sheet grows, which moves its objects.
  PlacedFragment copy;
  copy.graph = std::move(graph);
  copy.style = *style;
  copy.x = source->x + (down ? 0 : box.x1 + 37 - box.x0);
  copy.y = source->y + (down ? box.y1 + 37 - box.y0 : 0);
  copy.scale = source->scale;
  push_undo(app);

  int kind = app.settings.arrow_kind;
  if (kind == ARROW_RESONANCE || kind == ARROW_FISHHOOK || kind == ARROW_MECH2E || kind == ARROW_MECH1E)
    kind = ARROW_SIMPLE;
  PlacedArrow arrow;
  if (down) {
    const float cx = (box.x0 + box.x1) / 2, cy = box.y1 + 6 + 12.5f;
    arrow = make_default_arrow(1, kind, cx, cy, app.settings.arrow_width, 1);
    arrow.transform(cx, cy, 0, 1, 1);  // a quarter turn: pointing down the page
  } else {
    arrow = make_default_arrow(1, kind, box.x1 + 6 + 12.5f, (box.y0 + box.y1) / 2, app.settings.arrow_width, 1);
  }
  const int32_t arrow_id = add_arrow_to_sheet(app, arrow);

  copy.id = app.document.take_next_object_id();
  const int32_t copy_id = copy.id;
  app.document.current_sheet()->objects.emplace_back(std::move(copy));
  set_edited_fragment(app, copy_id);
  app.selection.clear();
  ++app.sheet_change_counter;
  ++app.sheet_object_generation;
  cmd_analyze_stoichiometry(app);
  return arrow_id;
}
