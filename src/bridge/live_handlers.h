// The command handlers of the bridge. Each takes the editor and the request
// object and returns the reply body (a JSON object with at least one member) or
// throws LiveError; a handler that changes the document records its own undo step.
#pragma once

#include <string>

#include "bridge/live_args.h"

struct AppState;

namespace quorvane::live {

std::string live_status(AppState& app, const Json& request);
std::string live_list(AppState& app, const Json& request);
std::string live_select(AppState& app, const Json& request);
std::string live_view(AppState& app, const Json& request);
std::string live_add_structure(AppState& app, const Json& request);
std::string live_add_text(AppState& app, const Json& request);
std::string live_add_image(AppState& app, const Json& request);
std::string live_add_arrow(AppState& app, const Json& request);
std::string live_add_shape(AppState& app, const Json& request);
std::string live_modify(AppState& app, const Json& request);
std::string live_delete(AppState& app, const Json& request);
std::string live_arrange(AppState& app, const Json& request);
std::string live_edit_structure(AppState& app, const Json& request);
std::string live_command(AppState& app, const Json& request);

}  // namespace quorvane::live
