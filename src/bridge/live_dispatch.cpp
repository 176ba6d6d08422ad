#include "bridge/live_dispatch.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "bridge/live_handlers.h"
#include "bridge/live_json.h"
#include "workspace/background_layout.h"
#include "workspace/editor_document.h"
#include "workspace/undo_history.h"

namespace quorvane::live {

// One request on its way to its reply: what the dispatcher decided before the
// handler ran, and who takes the reply. A request let go unanswered (a layout
// dropped before it finished) answers with an error.
struct LiveFinish::Pending {
  std::string cmd;
  bool undo_step = false;  // the request changes the document: one undo step
  bool counted = false;    // ... and counts as an edit
  LiveReply reply;
  std::atomic<bool> answered{false};

  void answer(const std::string& text, const std::string& done_cmd) {
    if (!answered.exchange(true)) reply(text, done_cmd);
  }
  ~Pending() {
    if (!answered) reply(error_reply("the structure was not placed (another layout took its place)"), "");
  }
};

namespace {

using Handler = std::string (*)(AppState&, const Json&);
using Starter = void (*)(AppState&, const Json&, const LiveFinish&);

struct Command {
  const char* word;
  Handler handler;  // runs inside the request's undo step
  bool read_only;
  Starter start = nullptr;  // instead of a handler: reads the request, finishes on a later frame
};

constexpr Command kCommands[] = {
    {"status", live_status, true},           {"list", live_list, true},
    {"view", live_view, true},               {"add_structure", nullptr, false, live_add_structure},
    {"add_text", live_add_text, false},      {"add_image", live_add_image, false},
    {"add_arrow", live_add_arrow, false},    {"add_shape", live_add_shape, false},
    {"modify", live_modify, false},          {"delete", live_delete, false},
    {"arrange", live_arrange, false},        {"select", live_select, true},
    {"edit_structure", live_edit_structure, false}, {"command", live_command, false},
};

// The edits the handler makes record no steps of their own while it runs.
struct NestedStepsSuppressed {
  AppState& app;
  explicit NestedStepsSuppressed(AppState& a) : app(a) { ++app.undo_suppression; }
  ~NestedStepsSuppressed() { --app.undo_suppression; }
};

const Command& command_of(AppState& app, const Json& request, std::string& cmd) {
  if (request.kind != oc_json::kObject) throw LiveError("request must be a JSON object");
  const Json* cmd_member = request.find("cmd");
  cmd = cmd_member && cmd_member->kind == oc_json::kString ? cmd_member->text : "";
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
  for (const Command& c : kCommands)
    if (cmd == c.word) return c;
  throw LiveError("unknown cmd '" + cmd + "'");
}

std::string failure_text(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "internal error";
  }
}

}  // namespace

void LiveFinish::operator()(AppState& app, const LiveWork& work) const {
  Pending& p = *pending_;
  if (p.answered) return;
  std::string reply, done_cmd;
  try {
    std::optional<UndoStepTaken> step;
    if (p.undo_step) step = take_undo_step(app);
    std::string body;
    {
      NestedStepsSuppressed quiet(app);
      try {
        body = work(app);
      } catch (...) {
        if (step) drop_undo_step(app, std::move(*step));
        throw;
      }
    }
    if (p.counted) ++app.edit_count;
    reply = "{\"ok\":true," + body.substr(1);
    done_cmd = p.cmd;
  } catch (...) {
    reply = error_reply(failure_text(std::current_exception()));
  }
  p.answer(reply, done_cmd);
}

std::string error_reply(const std::string& message) {
  return "{\"ok\":false,\"error\":" + json_string(message) + "}";
}

bool serve_live_request(AppState& app, const std::string& text, LiveReply reply) {
  auto pending = std::make_shared<LiveFinish::Pending>();
  pending->reply = std::move(reply);
  try {
    const Json request = oc_json::parse(text);
    const Command& c = command_of(app, request, pending->cmd);
    if (!c.read_only) {
      const NamedCommandEffect effect = pending->cmd == "command"
                                            ? named_command_effect(string_arg(request, "name", ""))
                                            : NamedCommandEffect{true, true};
      pending->undo_step = effect.undo_step;
      pending->counted = effect.counted;
    }
    const LiveFinish finish(pending);
    if (c.start)
      c.start(app, request, finish);
    else
      finish(app, [&](AppState& a) { return c.handler(a, request); });
  } catch (...) {
    pending->answer(error_reply(failure_text(std::current_exception())), "");
  }
  return pending->answered;
}

std::string dispatch_live_request(AppState& app, const std::string& request) {
  std::string cmd;
  return dispatch_live_request(app, request, cmd);
}

std::string dispatch_live_request(AppState& app, const std::string& request, std::string& done_cmd) {
  struct Box {
    std::mutex mutex;
    bool done = false;
    std::string reply, cmd;
  };
  auto box = std::make_shared<Box>();
  serve_live_request(app, request, [box](const std::string& reply, const std::string& cmd) {
    std::lock_guard<std::mutex> lock(box->mutex);
    box->reply = reply;
    box->cmd = cmd;
    box->done = true;
  });
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(box->mutex);
      if (box->done) {
        done_cmd = box->cmd;
        return box->reply;
      }
    }
    pump_background_layout(app);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace quorvane::live
