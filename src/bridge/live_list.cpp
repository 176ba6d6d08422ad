// "status", "list" and "select": what the assistant reads of the document, and
// the selection it sets to show the user what it means.
#include <set>

#include "bridge/live_handlers.h"
#include "bridge/live_objects.h"
#include "bridge/live_structures.h"
#include "core/style_preset.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_settings.h"

namespace quorvane::live {

// With no current sheet the page size is left out and the object counts stay zero, but the reply
// keeps its shape. Index and count of sheets come from the document, so they are given either way.
std::string live_status(AppState& app, const Json&) {
  const Document& doc = document_of(app);
  const Sheet* sheet = doc.current_sheet();
  // Indexed directly by kind(), so the array must have a slot for each kind value a sheet object
  // can return; a new kind needs a larger array.
  int counts[7] = {};
  if (sheet)
    for (const SheetObject& o : sheet->objects) ++counts[o.kind()];
  std::vector<std::string> presets;
  for (const std::string& name : list_builtin_style_presets()) presets.push_back(json_string(name));
  std::string out =
      "{\"document\":" +
      json_string(document_state_of(app).document_path.empty() ? "(unsaved)" : document_state_of(app).document_path) +
      ",\"unsaved_changes\":" +
      (document_state_of(app).edit_count != document_state_of(app).saved_count ? "true" : "false") +
      ",\"sheet\":{\"index\":" + std::to_string(doc.active_sheet) + ",\"count\":" + std::to_string(doc.sheets.size());
  if (sheet)
    out += ",\"width_mm\":" + json_number(sheet->page_width) + ",\"height_mm\":" + json_number(sheet->page_height);
  // Structures are counted through live_structures, not from the kind counters, because one
  // fragment object on the sheet is not the same thing as one structure.
  out += "},\"counts\":{\"structures\":" + std::to_string(live_structures(app).size()) +
         ",\"texts\":" + std::to_string(counts[SheetObject::TEXT]) +
         ",\"arrows\":" + std::to_string(counts[SheetObject::ARROW]) +
         ",\"shapes\":" + std::to_string(counts[SheetObject::GRAPHIC]) +
         ",\"images\":" + std::to_string(counts[SheetObject::IMAGE]) +
         ",\"tables\":" + std::to_string(counts[SheetObject::STOICH_TABLE]) + "}";
  out += ",\"default_bond_length_mm\":" + json_number(document_state_of(app).new_fragment_scale) +
         ",\"assistants_allowed\":" + (settings_of(app).allow_assistants ? "true" : "false") +
         ",\"selection\":" + json_array(selection_ids(app)) + ",\"style_presets\":" + json_array(presets) + "}";
  return out;
}

std::string live_list(AppState& app, const Json& request) {
  const Json* atoms_member = opt_member(request, "atoms");
  // Atom detail needs the JSON boolean true; a number or the string "true" leaves it off.
  const bool with_atoms = atoms_member && atoms_member->kind == oc_json::kBool && atoms_member->flag;
  const std::vector<std::string> ids = id_list_arg(request, "ids");
  // An empty filter means the whole sheet. Structure ids and "o" ids share this one set, and an id
  // that matches nothing simply adds nothing to the reply.
  const std::set<std::string> filter(ids.begin(), ids.end());
  std::vector<std::string> structures, objects;
  for (const LiveStructure& s : live_structures(app))
    if (filter.empty() || filter.count(structure_id_text(s))) structures.push_back(structure_json(app, s, with_atoms));
  const Sheet* sheet = document_of(app).current_sheet();
  if (sheet)
    for (const SheetObject& o : sheet->objects) {
      // The fragment being edited is what the structure list already describes, so giving it again
      // as an object would report the same drawing twice.
      if (o.id() == edited_fragment_id_of(app)) continue;
      if (filter.empty() || filter.count("o" + std::to_string(o.id()))) objects.push_back(object_json(app, o));
    }
  return "{\"page_mm\":[" + json_number(sheet ? sheet->page_width : 0) + "," +
         json_number(sheet ? sheet->page_height : 0) + "],\"structures\":" + json_array(structures) +
         ",\"objects\":" + json_array(objects) + ",\"selection\":" + json_array(selection_ids(app)) + "}";
}

// The reply reads the selection back from the app instead of echoing the request, so a selected
// atom or bond appears as the id of the structure it belongs to.
std::string live_select(AppState& app, const Json& request) {
  const std::vector<LiveTarget> targets = resolve_ids(app, id_list_arg(request, "ids"));
  select_targets(app, targets);
  return "{\"selection\":" + json_array(selection_ids(app)) + "}";
}

}  // namespace quorvane::live
