// The command handlers of the bridge. Each takes the editor and the request
// object and returns the reply body (a JSON object with at least one member) or
// throws LiveError. The dispatcher takes the one undo step of a changing request
// before the handler runs (the handler's own edits record none) and takes the
// change back with it when the handler throws.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "bridge/live_args.h"

struct AppState;

namespace quorvane::live {

std::string live_status(AppState& app, const Json& request);
std::string live_list(AppState& app, const Json& request);
std::string live_select(AppState& app, const Json& request);
std::string live_view(AppState& app, const Json& request);
// The part of a request that makes its change and returns the body, or throws.
using LiveWork = std::function<std::string(AppState&)>;
// Finishes a request that was read on one frame and changes the document on a
// later one: the dispatcher takes the undo step then, runs the work and replies.
// A copy may travel (with a layout); the request is answered once, and with an
// error when every copy is let go without finishing.
class LiveFinish {
 public:
  struct Pending;  // live_dispatch.cpp
  explicit LiveFinish(std::shared_ptr<Pending> pending) : pending_(std::move(pending)) {}
  void operator()(AppState& app, const LiveWork& work) const;

 private:
  std::shared_ptr<Pending> pending_;
};

// add_structure: reads and checks the request, lays the structure out (off the
// frame when large) and finishes on the frame where it is laid out.
void live_add_structure(AppState& app, const Json& request, const LiveFinish& finish);
std::string live_add_text(AppState& app, const Json& request);
std::string live_add_image(AppState& app, const Json& request);
std::string live_add_arrow(AppState& app, const Json& request);
std::string live_add_shape(AppState& app, const Json& request);
std::string live_modify(AppState& app, const Json& request);
std::string live_delete(AppState& app, const Json& request);
std::string live_arrange(AppState& app, const Json& request);
std::string live_edit_structure(AppState& app, const Json& request);
std::string live_command(AppState& app, const Json& request);

// What a name of "command" does to the document: whether it is one undo step
// and whether it counts as an edit (undo and redo move through the history,
// switching sheets counts as no edit).
struct NamedCommandEffect {
  bool undo_step = false;
  bool counted = false;
};
NamedCommandEffect named_command_effect(const std::string& name);

}  // namespace quorvane::live
