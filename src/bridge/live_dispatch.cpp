#include "bridge/live_dispatch.h"

#include <cstring>
#include <exception>

#include "bridge/live_handlers.h"
#include "bridge/live_json.h"
#include "workspace/editor_document.h"

namespace quorvane::live {

namespace {

using Handler = std::string (*)(AppState&, const Json&);

struct Command {
  const char* word;
  Handler handler;
  bool read_only;
};

constexpr Command kCommands[] = {
    {"status", live_status, true},           {"list", live_list, true},
    {"view", live_view, true},               {"add_structure", live_add_structure, false},
    {"add_text", live_add_text, false},      {"add_image", live_add_image, false},
    {"add_arrow", live_add_arrow, false},    {"add_shape", live_add_shape, false},
    {"modify", live_modify, false},          {"delete", live_delete, false},
    {"arrange", live_arrange, false},        {"select", live_select, true},
    {"edit_structure", live_edit_structure, false}, {"command", live_command, false},
};

// Names of "command" that change nothing the document counts as edited.
constexpr const char* kUncountedCommandNames[] = {"save", "export", "check", "undo", "redo", "switch_sheet", "show"};

bool counts_as_change(const Command& c, const Json& request) {
  if (c.read_only) return false;
  if (std::strcmp(c.word, "command") != 0) return true;
  const std::string name = string_arg(request, "name", "");
  for (const char* n : kUncountedCommandNames)
    if (name == n) return false;
  return true;
}

std::string dispatch(AppState& app, const std::string& text, std::string& done_cmd) {
  const Json request = oc_json::parse(text);
  if (request.kind != oc_json::kObject) throw LiveError("request must be a JSON object");
  const Json* cmd_member = request.find("cmd");
  const std::string cmd = cmd_member && cmd_member->kind == oc_json::kString ? cmd_member->text : "";
  const Document& doc = app.document;
  if (doc.sheets.empty() || doc.active_sheet < 0 || size_t(doc.active_sheet) >= doc.sheets.size())
    throw LiveError("no document open");
  if (!app.settings.allow_assistants && cmd != "status")
    throw LiveError("the user has switched assistant access off (Quorvane Preferences > General > Assistants)");
  if (const Json* sheet = opt_member(request, "sheet")) {
    int32_t n = -1;
    if (sheet->kind == oc_json::kInt || sheet->kind == oc_json::kNumber) n = saturating_int(sheet->as_number(), -1);
    if (n < 0 || size_t(n) >= doc.sheets.size())
      throw LiveError("no sheet " + std::to_string(n) + " (doc_status lists them)");
    if (n != doc.active_sheet) switch_sheet(app, n);
  }
  for (const Command& c : kCommands) {
    if (cmd != c.word) continue;
    const std::string body = c.handler(app, request);
    if (counts_as_change(c, request)) ++app.edit_count;
    done_cmd = cmd;
    return "{\"ok\":true," + body.substr(1);
  }
  throw LiveError("unknown cmd '" + cmd + "'");
}

}  // namespace

std::string error_reply(const std::string& message) {
  return "{\"ok\":false,\"error\":" + json_string(message) + "}";
}

std::string dispatch_live_request(AppState& app, const std::string& request) {
  std::string cmd;
  return dispatch_live_request(app, request, cmd);
}

std::string dispatch_live_request(AppState& app, const std::string& request, std::string& done_cmd) {
  done_cmd.clear();
  try {
    return dispatch(app, request, done_cmd);
  } catch (const std::exception& e) {
    done_cmd.clear();
    return error_reply(e.what());
  } catch (...) {
    done_cmd.clear();
    return error_reply("internal error");
  }
}

}  // namespace quorvane::live
