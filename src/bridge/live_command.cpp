// "command": the editor's menu commands by name, on the selection the request
// may set first. Saving and exporting choose the writer by the path's extension.
#include <algorithm>
#include <cmath>

#include "app/page_scenes.h"
#include "bridge/live_handlers.h"
#include "bridge/live_objects.h"
#include "bridge/live_structures.h"
#include "chem/stereo_perception.h"
#include "edit/structure_check.h"
#include "export/scene_raster.h"
#include "platform/files.h"
#include "workspace/state/app_records.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/commands/compound_number_commands.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/export_frame.h"
#include "workspace/state/status_line.h"
#include "workspace/files/file_types.h"
#include "workspace/headless_commands.h"
#include "workspace/commands/reaction_commands.h"
#include "workspace/state/view_state.h"
#include "workspace/sheets/view_zoom.h"

namespace quorvane::live {

namespace {

std::string done(const char* name) { return std::string("{\"done\":") + json_string(name) + "}"; }

std::string check_reply(AppState& app) {
  MoleculeGraph copy = editor_of(app).graph.copy_structure();
  mark_stereocentres(copy);
  std::vector<std::string> entries;
  for (const StructureIssue& issue : check_structure(copy)) {
    std::string e = "{\"message\":" + json_string(issue.message);
    if (editor_of(app).graph.is_atom_live(issue.atom))
      e += ",\"atom\":" +
           json_string("a" + std::to_string(uint32_t(editor_of(app).graph.atoms[size_t(issue.atom)].serial)));
    entries.push_back(e + "}");
  }
  return "{\"issues\":" + json_array(entries) + "}";
}

bool write_sheet_png(AppState& app, const std::string& path) {
  const VectorScene scene = active_sheet_scene(app);
  std::vector<uint8_t> png;
  if (!rasterize_scene_png(scene, 3.125f, default_font_file(false), png, 2, default_font_file(true))) return false;
  return platform::write_file_atomic(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

// `left_out` receives what the export says it left out ("1 image(s) could not be
// decoded"), empty when nothing.
bool write_sheet_vector(AppState& app, int format, const std::string& path, std::string& left_out) {
  const std::string kept = export_frame_of(app).sheet_export_path;
  export_frame_of(app).sheet_export_path = path;
  std::string message;
  const bool ok = export_sheet_file(app, format, message);
  export_frame_of(app).sheet_export_path = kept;
  // The window's note is " (...)".
  if (ok && message.size() > 3) left_out = message.substr(2, message.size() - 3);
  return ok;
}

// The native document and CDXML go through the Save / Export As table's writers.
// The page types have writers of their own here: the table's entries of those
// extensions write the working structure alone, or the PNG over later frames,
// where the assistant is promised the whole page, written before the reply.
const FileFormat* table_save_type(const std::string& ext) {
  if (ext != "qvd" && ext != "cdxml") return nullptr;
  for (const FileFormat& f : save_types())
    if (f.save && pattern_has_extension(f.pattern, ext)) return &f;
  return nullptr;
}

std::string save_or_export(AppState& app, const Json& request, bool save) {
  std::string path = string_arg(request, "path", "");
  if (path.empty()) path = document_state_of(app).document_path;
  if (path.empty()) throw LiveError("give 'path' (the document has never been saved)");
  const std::string ext = file_extension_lower(path);
  struct PageWriter {
    const char* ext;
    int format;  // the sheet export's code; 0 the PNG at 300 pixels per inch
  };
  static constexpr PageWriter kPageWriters[] = {{"svg", 4}, {"pdf", 3}, {"emf", 5}, {"png", 0}};
  const PageWriter* page = nullptr;
  for (const PageWriter& w : kPageWriters)
    if (ext == w.ext) page = &w;
  const FileFormat* type = table_save_type(ext);
  if (!page && !type) throw LiveError("save as .qvd, .cdxml, .svg, .pdf, .emf or .png");
  store_editor_to_sheet(app);
  platform::clear_last_write_error();
  bool ok = false;
  std::string left_out;
  if (type) {
    // Only "save" of a native file takes the path over and marks the document saved.
    const std::string kept_path = document_state_of(app).document_path;
    const int32_t kept_saved = document_state_of(app).saved_count;
    const FileStamp kept_file = document_state_of(app).document_file;
    const SaveOutcome outcome = type->save(app, path, *type, save_context(app));
    ok = outcome.ok;
    if (!(save && ext == "qvd")) {
      document_state_of(app).document_path = kept_path;
      document_state_of(app).saved_count = kept_saved;
      document_state_of(app).document_file = kept_file;
    }
    // A refusal the writer explained (the file changed on disk and was kept).
    if (!ok && outcome.reported) throw LiveError(status_text_of(app));
  } else {
    ok = page->format == 0 ? write_sheet_png(app, path) : write_sheet_vector(app, page->format, path, left_out);
  }
  // The cause in the words the window's message uses.
  if (!ok) throw LiveError("could not write " + path + platform::last_write_error_suffix());
  // What the file lacks is said, as the window's message says it.
  if (!left_out.empty()) return "{\"written\":" + json_string(path) + ",\"warning\":" + json_string(left_out) + "}";
  return "{\"written\":" + json_string(path) + "}";
}

std::string show(AppState& app, const Json& request) {
  SheetBox region;
  const std::vector<std::string> ids = id_list_arg(request, "ids");
  if (!ids.empty()) {
    region = targets_box(app, resolve_ids(app, ids));
  } else {
    if (const PlacedFragment* e = edited_placed_structure(app))
      for (const LiveStructure& s : live_structures(app))
        region = box_union(region, structure_box(*e, editor_of(app).graph, s));
    if (const Sheet* sheet = document_of(app).current_sheet())
      for (const SheetObject& o : sheet->objects)
        if (o.id() != edited_fragment_id_of(app)) region = box_union(region, object_box(app, o));
  }
  if (!region.valid) throw LiveError("nothing to show");
  if (view_of(app).canvas_size.x > 0 && view_of(app).canvas_size.y > 0)
    zoom_view_to_box(view_of(app), {region.x0 - 8, region.y0 - 8, region.x1 + 8, region.y1 + 8, true},
                     view_of(app).canvas_size);
  return "{\"shown\":" + box_json(region) + "}";
}

std::string switch_sheet_to(AppState& app, const Json& request) {
  int32_t index = -1;
  if (const Json* v = opt_member(request, "index"))
    if (v->kind == oc_json::kInt || v->kind == oc_json::kNumber) index = saturating_int(v->as_number(), -1);
  if (index < 0 || size_t(index) >= document_of(app).sheets.size()) throw LiveError("no sheet with that index");
  switch_sheet(app, index);
  return done("switch_sheet");
}

// The assistant's names of the editor's commands. A row with a command id runs
// that command through the command table's one entry, as a menu or a key does, and
// a command that is not available or fails is refused with the entry's message;
// its reply is "done", or a count taken before it ran. The others need what their
// function returns (counts, issues, the path or region given). Undo and redo with
// no step to take are refused, so that a client undoing until it fails stops.
struct NamedCommand {
  const char* name;
  const char* command_id;
  NamedCommandEffect effect;
  bool bump;  // the sheet-change counter goes up after it
  std::string (*run)(AppState&, const Json&);
  const char* count_key = nullptr;        // the reply's member for the count
  int (*count)(AppState&) = nullptr;      // the count, taken before the command runs
};

// What Group reports: the things it joins, 0 when it refuses fewer than two.
int grouped_count(AppState& app) {
  const int n = group_target_count(app);
  return n >= 2 ? n : 0;
}
int ungrouped_count(AppState& app) { return selected_group_count(app); }

constexpr NamedCommandEffect kChange{true, true}, kNoChange{false, false};

constexpr NamedCommand kNamedCommands[] = {
    {"undo", "edit.undo", kNoChange, false, nullptr},
    {"redo", "edit.redo", kNoChange, false, nullptr},
    {"check", nullptr, kNoChange, false, [](AppState& a, const Json&) { return check_reply(a); }},
    {"clean_up", "structure.clean_up", kChange, true, nullptr},
    {"number_compounds", nullptr, kChange, false,
     [](AppState& a, const Json&) { return "{\"numbered\":" + std::to_string(cmd_number_compounds(a)) + "}"; }},
    {"clear_numbers", nullptr, kChange, false,
     [](AppState& a, const Json&) { return "{\"cleared\":" + std::to_string(clear_compound_numbers(a)) + "}"; }},
    {"stoichiometry", "structure.stoichiometry", kChange, true, nullptr},
    {"group", "edit.group", kChange, false, nullptr, "group", grouped_count},
    {"ungroup", "edit.ungroup", kChange, false, nullptr, "ungrouped", ungrouped_count},
    {"save", nullptr, kNoChange, false, [](AppState& a, const Json& r) { return save_or_export(a, r, true); }},
    {"export", nullptr, kNoChange, false, [](AppState& a, const Json& r) { return save_or_export(a, r, false); }},
    {"show", nullptr, kNoChange, false, show},
    {"new_sheet", "file.add_sheet", kChange, true, nullptr},
    // A sheet switch is a step of its own but no edit of the document.
    {"switch_sheet", nullptr, {true, false}, true, switch_sheet_to},
};

const NamedCommand* named_command(const std::string& name) {
  for (const NamedCommand& c : kNamedCommands)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace

// An unknown name is refused as a change would be: whatever its "ids" selected
// goes back with the step.
NamedCommandEffect named_command_effect(const std::string& name) {
  const NamedCommand* c = named_command(name);
  return c ? c->effect : kChange;
}

std::string live_command(AppState& app, const Json& request) {
  const std::string name = string_arg(request, "name", "");
  const std::vector<std::string> ids = id_list_arg(request, "ids");
  if (!ids.empty()) select_targets(app, resolve_ids(app, ids));
  const NamedCommand* c = named_command(name);
  if (!c)
    throw LiveError("command '" + name +
                    "' unknown (undo, redo, check, clean_up, number_compounds, clear_numbers, stoichiometry, group, "
                    "ungroup, save, export, new_sheet, switch_sheet)");
  if (name == "undo" && document_state_of(app).undo_stack.empty()) throw LiveError("nothing to undo");
  if (name == "redo" && document_state_of(app).redo_stack.empty()) throw LiveError("nothing to redo");
  std::string body;
  if (c->command_id) {
    const int count = c->count ? c->count(app) : 0;
    const CommandResult result = run_command_by_id(app, c->command_id);
    if (!result.ok) throw LiveError(result.message.empty() ? "command '" + name + "' failed" : result.message);
    body = c->count ? "{" + json_string(c->count_key) + ":" + std::to_string(count) + "}" : done(c->name);
  } else {
    body = c->run(app, request);
  }
  if (c->bump) ++sheet_change_counter_of(app);
  return body;
}

}  // namespace quorvane::live
