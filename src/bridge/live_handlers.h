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
// A reply body, or one that still waits for work off the frame (the name of the
// structure it describes, which the document's name cache did not have):
// `off_frame` runs on a worker and touches only what it owns, then `finish`
// makes the body on a later frame and the request is answered with it. Should
// that wait be let go (a layout of the user's takes its turn), `text` answers.
struct LiveBody {
  std::string text;
  std::function<void()> off_frame;
  std::function<std::string(AppState&)> finish;
  std::string warning;  // what the reply warns of, said on the status line too
  LiveBody(std::string body = {}) : text(std::move(body)) {}  // a plain body converts
};
// The part of a request that makes its change and returns the body, or throws.
using LiveWork = std::function<LiveBody(AppState&)>;
// Finishes a request that was read on one frame and changes the document on a
// later one: the dispatcher takes the undo step then, runs the work and replies
// (from a later frame still when the body waits for work off the frame). A copy
// may travel (with a layout); the request is answered once, and with an error
// when every copy is let go without finishing.
class LiveFinish {
 public:
  struct Pending;  // live_dispatch.cpp
  explicit LiveFinish(std::shared_ptr<Pending> pending) : pending_(std::move(pending)) {}
  void operator()(AppState& app, const LiveWork& work) const;
  // Answers with the refusal, before anything changed (no undo step is taken).
  void fail(const std::string& message) const;

 private:
  std::shared_ptr<Pending> pending_;
};

// add_structure: reads and checks the request, reads and lays the structure out
// off the frame and finishes on the frame that takes the result.
void live_add_structure(AppState& app, const Json& request, const LiveFinish& finish);
// edit_structure: the SMILES of its "replace" operations are read and laid out off
// the frame first; the operations then run in order on the frame that takes them.
void live_edit_structure(AppState& app, const Json& request, const LiveFinish& finish);
std::string live_add_text(AppState& app, const Json& request);
std::string live_add_image(AppState& app, const Json& request);
std::string live_add_arrow(AppState& app, const Json& request);
std::string live_add_shape(AppState& app, const Json& request);
std::string live_modify(AppState& app, const Json& request);
std::string live_delete(AppState& app, const Json& request);
std::string live_arrange(AppState& app, const Json& request);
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
