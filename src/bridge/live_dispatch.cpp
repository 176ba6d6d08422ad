#include "bridge/live_dispatch.h"

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "app/dialogs.h"
#include "bridge/live_handlers.h"
#include "bridge/live_json.h"
#include "workspace/state/app_records.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/editor_settings.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

namespace quorvane::live {

// One request on its way to its reply: what the dispatcher decided before the
// handler ran, and who takes the reply. A request let go unanswered (a layout
// dropped before it finished) answers with an error.
struct LiveFinish::Pending {
  std::string cmd;
  std::string shown;       // the request on the status line: its command word, and a named command's name
  bool undo_step = false;  // the request changes the document: one undo step
  bool counted = false;    // ... and counts as an edit
  LiveReply reply;
  LiveBegin begin;
  std::atomic<bool> answered{false};
  // Once the change is made and only its body waits: what answers should that
  // wait be let go.
  std::string let_go_reply;

  // False when the client had its answer already (the request was taken out).
  bool answer(const std::string& text, const std::string& status) {
    return !answered.exchange(true) && reply(text, status);
  }
  // What the status line says after the request succeeded: Undo is promised
  // only for a request that took an undo step.
  std::string done_status() const {
    if (cmd == "status" || cmd == "list" || cmd == "view") return "";
    return "assistant: " + shown + (undo_step ? " (Ctrl+Z undoes it)" : "");
  }
  // Let go unanswered: from the thread that lets it go, so with no status.
  ~Pending() {
    if (answered) return;
    reply(let_go_reply.empty() ? error_reply("the structure was not placed (another layout took its place)")
                               : let_go_reply,
          "");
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
  bool during_question = false;  // answered while a dialog waits for the user: it only reads
};

constexpr Command kCommands[] = {
    {"status", live_status, true, nullptr, true}, {"list", live_list, true, nullptr, true},
    {"view", live_view, true, nullptr, true},     {"add_structure", nullptr, false, live_add_structure},
    {"add_text", live_add_text, false},      {"add_image", live_add_image, false},
    {"add_arrow", live_add_arrow, false},    {"add_shape", live_add_shape, false},
    {"modify", live_modify, false},          {"delete", live_delete, false},
    {"arrange", live_arrange, false},        {"select", live_select, true},
    {"edit_structure", nullptr, false, live_edit_structure}, {"command", live_command, false},
};

const Command& command_of(AppState& app, const Json& request, std::string& cmd, LiveServe mode) {
  if (request.kind != oc_json::kObject) throw LiveError("request must be a JSON object");
  const Json* cmd_member = request.find("cmd");
  cmd = cmd_member && cmd_member->kind == oc_json::kString ? cmd_member->text : "";
  const Document& doc = document_of(app);
  if (doc.sheets.empty() || doc.active_sheet < 0 || size_t(doc.active_sheet) >= doc.sheets.size())
    throw LiveError("no document open");
  if (!settings_of(app).allow_assistants && cmd != "status")
    throw LiveError("the user has switched assistant access off (Quorvane Preferences > General > Assistants)");
  if (const Json* sheet = opt_member(request, "sheet")) {
    int32_t n = -1;
    if (sheet->kind == oc_json::kInt || sheet->kind == oc_json::kNumber) n = saturating_int(sheet->as_number(), -1);
    if (n < 0 || size_t(n) >= doc.sheets.size())
      throw LiveError("no sheet " + std::to_string(n) + " (status lists them)");
    if (n != doc.active_sheet) {
      if (mode == LiveServe::question_open) throw LiveError(kQuestionOpenError);
      switch_sheet(app, n);
    }
  }
  for (const Command& c : kCommands)
    if (cmd == c.word) {
      if (mode == LiveServe::question_open && !c.during_question) throw LiveError(kQuestionOpenError);
      return c;
    }
  throw LiveError("unknown cmd '" + cmd + "'");
}

// A request is text: bytes that are no UTF-8, raw or through a lone surrogate
// escape ("\ud800"), are refused rather than stored as something else.
void refuse_non_utf8(const std::string& text) {
  if (const size_t bad = first_invalid_utf8(text); bad != std::string::npos)
    throw LiveError("the request is not valid UTF-8 (byte " + std::to_string(bad) + ")");
}

void refuse_non_utf8_texts(const Json& v) {
  if (v.kind == oc_json::kString && first_invalid_utf8(v.text) != std::string::npos)
    throw LiveError("the request holds a text that is not valid UTF-8 (a lone surrogate escape)");
  for (const Json& e : v.elements) refuse_non_utf8_texts(e);
  for (const oc_json::Member& m : v.members) {
    if (first_invalid_utf8(m.key) != std::string::npos)
      throw LiveError("the request holds a key that is not valid UTF-8 (a lone surrogate escape)");
    refuse_non_utf8_texts(m.value);
  }
}

std::string ok_reply(const std::string& body) { return "{\"ok\":true," + body.substr(1); }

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
  if (p.begin && !p.begin()) {
    // Its client has its answer already: the request ends here, unanswered again.
    p.answered = true;
    return;
  }
  std::string reply, status;
  std::optional<UndoStepTaken> step;
  LiveBody body;
  try {
    if (p.undo_step) step = take_undo_step(app);
    {
      // The edits the handler makes record no steps of their own: the request's
      // step is taken above, or the request changes nothing.
      UndoStep inside(app, UndoStep::taken);
      // A question would wait in the window for an answer the assistant cannot
      // give: none is asked, and a request that needed one is refused.
      QuestionsRefused unasked;
      try {
        body = work(app);
        if (const std::string question = unasked.first_refused(); !question.empty())
          throw LiveError("this needs the user's answer to a question (" + question +
                          "), which the editor does not ask for a request: nothing was done");
      } catch (...) {
        if (step) drop_undo_step(app, *std::exchange(step, std::nullopt));
        throw;
      }
    }
    if (p.counted) ++document_state_of(app).edit_count;
    reply = ok_reply(body.text);
    status = p.done_status();
    if (!status.empty() && !body.warning.empty()) status += "  (" + body.warning + ")";
  } catch (...) {
    reply = error_reply(failure_text(std::current_exception()));
    body = LiveBody{};
  }
  if (!body.off_frame) {
    if (!p.answer(reply, status)) {
      // Its client was told meanwhile that it was taken out: it changes nothing.
      if (step) drop_undo_step(app, std::move(*step));
      set_status(app, kTakenOutStatus, 4.0);
    }
    return;
  }
  // The change is made; its body follows from the frame that takes the rest.
  // Taken out meanwhile, the change goes again, unless the document has changed
  // since (its step is then no longer the last one).
  p.let_go_reply = reply;
  auto kept = std::make_shared<std::optional<UndoStepTaken>>(std::move(step));
  const int32_t edits = document_state_of(app).edit_count;
  run_off_frame_then(
      app, "the assistant's structure", 0, std::move(body.off_frame),
      [pending = pending_, finish = std::move(body.finish), status, kept, edits](AppState& a) {
        std::string text = pending->let_go_reply;
        try {
          text = ok_reply(finish(a));
        } catch (...) {
          // The body made when the change was: the change stays.
        }
        if (!pending->answer(text, status)) {
          if (*kept && document_state_of(a).edit_count == edits) drop_undo_step(a, std::move(**kept));
          set_status(a, kTakenOutStatus, 4.0);
        }
      },
      "naming");
}

void LiveFinish::fail(const std::string& message) const { pending_->answer(error_reply(message), ""); }

std::string error_reply(const std::string& message) {
  return "{\"ok\":false,\"error\":" + json_string(message) + "}";
}

LiveServed serve_live_request(AppState& app, const std::string& text, LiveReply reply, LiveBegin begin,
                              LiveServe mode) {
  auto pending = std::make_shared<LiveFinish::Pending>();
  pending->reply = std::move(reply);
  pending->begin = std::move(begin);
  try {
    refuse_non_utf8(text);
    const Json request = oc_json::parse(text, kMaxRequestValues);
    refuse_non_utf8_texts(request);
    const Command& c = command_of(app, request, pending->cmd, mode);
    pending->shown = pending->cmd;
    if (pending->cmd == "command") pending->shown += " " + string_arg(request, "name", "");
    if (!c.read_only) {
      const NamedCommandEffect effect = pending->cmd == "command"
                                            ? named_command_effect(string_arg(request, "name", ""))
                                            : NamedCommandEffect{true, true};
      pending->undo_step = effect.undo_step;
      pending->counted = effect.counted;
    }
    const LiveFinish finish(pending);
    const QuestionsRefused unasked;  // what a starter does asks nothing either
    if (c.start)
      c.start(app, request, finish);
    else
      finish(app, [&](AppState& a) { return c.handler(a, request); });
  } catch (...) {
    const std::string why = failure_text(std::current_exception());
    if (pending->answer(error_reply(why), "") && why == kQuestionOpenError) return LiveServed::refused_for_question;
  }
  return pending->answered ? LiveServed::answered : LiveServed::later;
}

}  // namespace quorvane::live
