// "command": the editor's menu commands by name, on the selection the request
// may set first. Saving and exporting choose the writer by the path's extension.
#include <algorithm>
#include <cmath>

#include "bridge/live_handlers.h"
#include "bridge/live_objects.h"
#include "bridge/live_structures.h"
#include "chem/stereo_perception.h"
#include "document/qvd_writer.h"
#include "edit/structure_check.h"
#include "export/scene_raster.h"
#include "gui/canvas/canvas_navigation.h"
#include "gui/commands/arrange_commands.h"
#include "gui/commands/compound_numbers.h"
#include "gui/commands/reaction_commands.h"
#include "gui/menus/save_export.h"
#include "gui/menus/sheet_export.h"
#include "gui/menus/sheet_scenes.h"
#include "platform/files.h"
#include "workspace/editor_document.h"
#include "workspace/placement.h"
#include "workspace/undo_history.h"

namespace quorvane::live {

namespace {

std::string done(const char* name) { return std::string("{\"done\":") + json_string(name) + "}"; }

std::string check_reply(AppState& app) {
  MoleculeGraph copy = app.editor.graph.copy_structure();
  mark_stereocentres(copy);
  std::vector<std::string> entries;
  for (const StructureIssue& issue : check_structure(copy)) {
    std::string e = "{\"message\":" + json_string(issue.message);
    if (app.editor.graph.is_atom_live(issue.atom))
      e += ",\"atom\":" + json_string("a" + std::to_string(uint32_t(app.editor.graph.atoms[size_t(issue.atom)].serial)));
    entries.push_back(e + "}");
  }
  return "{\"issues\":" + json_array(entries) + "}";
}

std::string lower_extension(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return "";
  std::string ext = path.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}

bool write_sheet_png(AppState& app, const std::string& path) {
  const VectorScene scene = active_sheet_scene(app);
  std::vector<uint8_t> png;
  if (!rasterize_scene_png(scene, 3.125f, default_font_file(false), png, 2, default_font_file(true))) return false;
  return platform::write_file_atomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

bool write_sheet_vector(AppState& app, int format, const std::string& path) {
  const std::string kept = app.sheet_export_path;
  app.sheet_export_path = path;
  std::string message;
  const bool ok = export_sheet_file(app, format, message);
  app.sheet_export_path = kept;
  return ok;
}

std::string save_or_export(AppState& app, const Json& request, bool save) {
  std::string path = string_arg(request, "path", "");
  if (path.empty()) path = app.document_path;
  if (path.empty()) throw LiveError("give 'path' (the document has never been saved)");
  const std::string ext = lower_extension(path);
  struct Writer {
    const char* ext;
    int format;  // 0 native, 1 CDXML, 2 PNG, else the sheet export's code
  };
  static constexpr Writer kWriters[] = {{".qvd", 0}, {".cdxml", 1}, {".svg", 4}, {".pdf", 3}, {".emf", 5}, {".png", 2}};
  const Writer* w = nullptr;
  for (const Writer& c : kWriters)
    if (ext == c.ext) w = &c;
  if (!w) throw LiveError("save as .qvd, .cdxml, .svg, .pdf, .emf or .png");
  store_editor_to_sheet(app);
  bool ok = false;
  std::string error;
  switch (w->format) {
    case 0: ok = save_document(app.document, path); break;
    case 1: ok = save_cdxml_file(app.document, path, error); break;
    case 2: ok = write_sheet_png(app, path); break;
    default: ok = write_sheet_vector(app, w->format, path); break;
  }
  if (!ok) throw LiveError("could not write " + path);
  if (save && w->format == 0) {
    app.document_path = path;
    app.saved_count = app.edit_count;
  }
  return "{\"written\":" + json_string(path) + "}";
}

std::string show(AppState& app, const Json& request) {
  SheetBox region;
  const std::vector<std::string> ids = id_list_arg(request, "ids");
  if (!ids.empty()) {
    region = targets_box(app, resolve_ids(app, ids));
  } else {
    if (const PlacedFragment* e = edited_placed_structure(app))
      for (const LiveStructure& s : live_structures(app)) region = box_union(region, structure_box(*e, app.editor.graph, s));
    if (const Sheet* sheet = app.document.current_sheet())
      for (const SheetObject& o : sheet->objects)
        if (o.id() != app.edited_fragment_id) region = box_union(region, object_box(app, o));
  }
  if (!region.valid) throw LiveError("nothing to show");
  if (app.canvas_size.x > 0 && app.canvas_size.y > 0)
    fit_view_to_rect(app, {region.x0 - 8, region.y0 - 8, region.x1 + 8, region.y1 + 8, true},
                     ImVec2(app.canvas_size.x, app.canvas_size.y));
  return "{\"shown\":" + box_json(region) + "}";
}

std::string switch_sheet_to(AppState& app, const Json& request) {
  int32_t index = -1;
  if (const Json* v = opt_member(request, "index"))
    if (v->kind == oc_json::kInt || v->kind == oc_json::kNumber) index = saturating_int(v->as_number(), -1);
  if (index < 0 || size_t(index) >= app.document.sheets.size()) throw LiveError("no sheet with that index");
  switch_sheet(app, index);
  return done("switch_sheet");
}

// The named commands; bump: the sheet-change counter goes up after the run.
struct NamedCommand {
  const char* name;
  bool bump;
  std::string (*run)(AppState&, const Json&);
};

constexpr NamedCommand kNamedCommands[] = {
    {"clean_up", true, [](AppState& a, const Json&) { return clean_up_structures(a), done("clean_up"); }},
    {"number_compounds", false,
     [](AppState& a, const Json&) { return "{\"numbered\":" + std::to_string(cmd_number_compounds(a)) + "}"; }},
    {"clear_numbers", false,
     [](AppState& a, const Json&) { return "{\"cleared\":" + std::to_string(clear_compound_numbers(a)) + "}"; }},
    {"stoichiometry", true, [](AppState& a, const Json&) { return cmd_analyze_stoichiometry(a), done("stoichiometry"); }},
    {"group", false, [](AppState& a, const Json&) { return "{\"group\":" + std::to_string(cmd_group(a)) + "}"; }},
    {"ungroup", false, [](AppState& a, const Json&) { return "{\"ungrouped\":" + std::to_string(cmd_ungroup(a)) + "}"; }},
    {"save", false, [](AppState& a, const Json& r) { return save_or_export(a, r, true); }},
    {"export", false, [](AppState& a, const Json& r) { return save_or_export(a, r, false); }},
    {"show", false, show},
    {"new_sheet", true, [](AppState& a, const Json&) { return add_sheet(a), done("new_sheet"); }},
    {"switch_sheet", true, switch_sheet_to},
};

}  // namespace

std::string live_command(AppState& app, const Json& request) {
  const std::string name = string_arg(request, "name", "");
  const std::vector<std::string> ids = id_list_arg(request, "ids");
  if (!ids.empty()) select_targets(app, resolve_ids(app, ids));
  if (name == "undo") return undo(app), done("undo");
  if (name == "redo") return redo(app), done("redo");
  if (name == "check") return check_reply(app);
  if (name != "show" && name != "save" && name != "export") push_undo(app);
  for (const NamedCommand& c : kNamedCommands) {
    if (name != c.name) continue;
    std::string body = c.run(app, request);
    if (c.bump) ++app.sheet_change_counter;
    return body;
  }
  throw LiveError("command '" + name +
                  "' unknown (undo, redo, check, clean_up, number_compounds, clear_numbers, stoichiometry, group, "
                  "ungroup, save, export, new_sheet, switch_sheet)");
}

}  // namespace quorvane::live
