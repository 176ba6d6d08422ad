#include "gui/commands/quick_reaction_step.h"

#include "depict/arrow_presets.h"
#include "depict/object_bounds.h"
#include "workspace/editor_document.h"
#include "workspace/placement.h"
#include "workspace/reaction_commands.h"
#include "workspace/status_line.h"
#include "workspace/undo_history.h"

using namespace quorvane;

int cmd_quick_reaction_step(AppState& app) {
  Sheet* sheet = app.document.current_sheet();
  if (!sheet) return -1;
  const PlacedFragment* source = nullptr;
  const MoleculeGraph* graph = nullptr;
  const Style* style = nullptr;
  if (app.editor.graph.live_atom_count > 0)
    if (const SheetObject* o = sheet->object_by_id(app.edited_fragment_id); o && o->as_fragment()) {
      source = o->as_fragment();
      graph = &app.editor.graph;
      style = &app.editor.style;
    }
  if (!source)
    for (int32_t id : app.selection.objects.order) {
      const SheetObject* o = sheet->object_by_id(id);
      const PlacedFragment* f = o ? o->as_fragment() : nullptr;
      if (f && f->graph.live_atom_count > 0) {
        source = f, graph = &f->graph, style = &f->style;
        break;
      }
    }
  if (!source) {
    set_status(app, "Ctrl+Right: draw or select a structure first", 2.5);
    return -1;
  }
  const SheetObject source_object(*source);
  const ObjectBounds box = sheet_object_bounds(&source_object, graph);
  if (!box.valid) return -1;
  // Taken before the sheet grows, which moves its objects.
  PlacedFragment copy;
  copy.graph = graph->copy_structure();
  copy.style = *style;
  copy.x = source->x + (box.x1 + 37 - box.x0);
  copy.y = source->y;
  copy.scale = source->scale;
  push_undo(app);

  int kind = app.settings.arrow_kind;
  if (kind == ARROW_RESONANCE || kind == ARROW_FISHHOOK || kind == ARROW_MECH2E || kind == ARROW_MECH1E)
    kind = ARROW_SIMPLE;
  const int32_t arrow_id =
      add_arrow_to_sheet(app, make_default_arrow(1, kind, box.x1 + 6 + 12.5f, (box.y0 + box.y1) / 2, app.settings.arrow_width, 1));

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
