// One request line to one reply line: the checks every command shares (a JSON
// object, an open document, the access switch, the sheet to work on), the
// command table, the edit counter, and the reply envelope. Never throws.
#pragma once

#include <string>

struct AppState;

namespace quorvane::live {

std::string dispatch_live_request(AppState& app, const std::string& request);
// The same, also giving the command word of a request that succeeded ("" when it failed).
std::string dispatch_live_request(AppState& app, const std::string& request, std::string& done_cmd);

// The reply envelope of a refusal.
std::string error_reply(const std::string& message);

}  // namespace quorvane::live
