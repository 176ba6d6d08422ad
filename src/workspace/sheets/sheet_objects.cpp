/*
 * Looks up, moves and removes objects of a sheet by id. The functions taking the app work on the
 * current sheet and give an empty or fallback result when there is none. Pairs are found in two
 * steps, from an id to its pair number and from that number to the graphics sharing it, with 0
 * standing for unpaired throughout. Removing an arrow also clears the selection, drag and press
 * state that names it.
 */
#include "workspace/sheets/sheet_objects.h"

#include <type_traits>
#include <variant>

#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/editor_states.h"

using namespace quorvane;

void translate_sheet_object(SheetObject& o, float dx, float dy) {
  std::visit(
      [&](auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, PlacedArrow>) {
          v.x1 += dx, v.y1 += dy, v.x2 += dx, v.y2 += dy, v.cx += dx, v.cy += dy;
          // These lists are flat x, y runs, so the loop steps by two; a trailing value without a
          // partner stays as it is, and a list of 5 floats has 2 points moved.
          for (std::vector<float>* list : {&v.spline, &v.nodes, &v.tails})
            for (size_t i = 0; i + 1 < list->size(); i += 2) (*list)[i] += dx, (*list)[i + 1] += dy;
        } else {
          v.x += dx;
          v.y += dy;
        }
      },
      o.value);
}

std::vector<int> arrow_object_ids(const AppState& app) {
  std::vector<int> ids;
  if (const Sheet* s = document_of(app).current_sheet())
    for (const SheetObject& o : s->objects)
      if (o.kind() == SheetObject::ARROW) ids.push_back(o.id());
  return ids;
}

int graphic_pair_of(const Sheet& sheet, int id) {
  const SheetObject* o = sheet.object_by_id(id);
  const PlacedGraphic* g = o ? o->as_graphic() : nullptr;
  return g ? g->pair : 0;
}

std::vector<int> graphic_ids_in_pair(const Sheet& sheet, int pair) {
  std::vector<int> ids;
  // Unpaired graphics all carry 0, so a search for it would lump them together as one pair.
  if (pair == 0) return ids;
  for (const SheetObject& o : sheet.objects)
    if (const PlacedGraphic* g = o.as_graphic(); g && g->pair == pair) ids.push_back(g->id);
  return ids;
}

std::vector<int> pair_member_ids(const AppState& app, int id) {
  if (const Sheet* s = document_of(app).current_sheet()) {
    // With graphics 4 and 9 both in pair 2, either id gives both. An id that is unpaired, no
    // graphic or not on the sheet gives an empty list here and falls through to {id}.
    const std::vector<int> ids = graphic_ids_in_pair(*s, graphic_pair_of(*s, id));
    if (!ids.empty()) return ids;
  }
  return {id};
}

bool delete_arrow_object(AppState& app, int id) {
  Sheet* sheet = document_of(app).current_sheet();
  if (!sheet || id <= 0) return false;
  const int index = sheet->object_index(id);
  if (index < 0 || sheet->objects[size_t(index)].kind() != SheetObject::ARROW) return false;
  sheet->objects.erase(sheet->objects.begin() + index);
  // From here the id names nothing, so each place that may still hold it is cleared; otherwise a
  // running drag or press would go on with a removed arrow.
  Selection& s = selection_of(app);
  s.arrows.remove(id);
  s.objects.remove(id);
  if (s.current_arrow == id) s.current_arrow = -1;
  if (s.current_object == id) s.current_object = -1;
  if (arrow_handle_drag_of(app).arrow == id) {
    arrow_handle_drag_of(app).arrow = -1;
    arrow_handle_drag_of(app).handle = 0;
  }
  if (pressed_arrow_of(app) == id) pressed_arrow_of(app) = -1;
  if (object_press_of(app).object == id) object_press_of(app) = ObjectPress{};
  // Reached only after a removal; the refusals above leave the counter unchanged.
  ++sheet_object_generation_of(app);
  return true;
}
