#include "bridge/live_bridge.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "bridge/live_dispatch.h"
#include "chem/smiles_reader.h"
#include "gui/commands/command_table.h"
#include "support/test_app.h"
#include "workspace/headless_commands.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/state/undo_history.h"

namespace {

// A request line as the socket server hands it on: to the bridge's handler, or
// queued with a wait of its own; the client's reply comes through the future.
std::future<std::string> handed_on(const std::string& request) {
  auto promise = std::make_shared<std::promise<std::string>>();
  std::future<std::string> reply = promise->get_future();
  live_pipe_handler()(request, [promise](std::string r) { promise->set_value(std::move(r)); });
  return reply;
}
std::future<std::string> handed_on(const std::string& request, LiveClock::time_point deadline,
                                   std::chrono::milliseconds wait) {
  auto promise = std::make_shared<std::promise<std::string>>();
  std::future<std::string> reply = promise->get_future();
  submit_live_request(request, [promise](std::string r) { promise->set_value(std::move(r)); }, deadline, wait);
  return reply;
}

// Serves frames until the request handed to the queue has its reply.
std::string served(qvtest::TestApp& app, const std::string& request) {
  std::future<std::string> reply = handed_on(request);
  while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    ++app.frame_count;
    pump_live_requests(app);
    pump_background_layout(app);
  }
  return reply.get();
}

std::string busy(const std::string& why) {
  return "{\"ok\":false,\"error\":\"the editor is busy (" + why +
         ") \xE2\x80\x94 try again in a moment\",\"dropped\":true}";
}

const char* const kAddText = "{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"late\"}";

bool ready(std::future<std::string>& reply) {
  return reply.wait_for(std::chrono::seconds::zero()) == std::future_status::ready;
}

// While the user is in the middle of something an edit waits in the queue, and a
// status or list is answered all the same (it changes nothing under their hands).
TEST(LiveBridge, WhileTheEditorIsBusyEditsWaitAndStatusAndListAreAnswered) {
  const struct {
    const char* busy;
    void (*set)(qvtest::TestApp&, bool);
  } cases[] = {
      {"a drag", [](qvtest::TestApp& a, bool on) { a.selection_drag_active = on; }},
      {"the text editor", [](qvtest::TestApp& a, bool on) { a.inplace.inline_edit_active = on; }},
      {"an atom label", [](qvtest::TestApp& a, bool on) { a.label_edit_atom = on ? 3 : -1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.busy);
    qvtest::TestApp app;
    EXPECT_EQ(served(app, "{\"cmd\":\"doc_info\"}"), "{\"ok\":false,\"error\":\"unknown cmd 'doc_info'\"}");
    c.set(app, true);
    std::future<std::string> edit = handed_on(kAddText);
    std::future<std::string> status = handed_on("{\"cmd\":\"status\"}");
    std::future<std::string> list = handed_on("{\"cmd\":\"list\",\"ids\":[]}");
    // Only a pump answers them, so the edit cannot be ready while the editor is busy.
    for (int i = 0; i < 20; ++i) pump_live_requests(app);
    ASSERT_TRUE(ready(status));
    ASSERT_TRUE(ready(list));
    EXPECT_EQ(status.get().rfind("{\"ok\":true,\"document\":", 0), 0u);
    EXPECT_EQ(list.get().rfind("{\"ok\":true,\"page_mm\":", 0), 0u);
    EXPECT_FALSE(ready(edit));
    c.set(app, false);
    while (!ready(edit)) pump_live_requests(app);
    EXPECT_EQ(edit.get().rfind("{\"ok\":true,\"text\":", 0), 0u);
  }
}

// A request taken out at its deadline is answered once, told what held it, and
// never carried out: later watch passes do not answer it again (its client would
// read that as the reply to its next request) and later frames do not serve it.
TEST(LiveBridge, ARequestTakenOutIsAnsweredOnceWithWhatHeldIt) {
  const struct {
    const char* why;
    void (*hold)(qvtest::TestApp&);
    bool framed;  // frames look at the queue while it waits
  } cases[] = {
      {"a long task, which drew no frame while the request waited", [](qvtest::TestApp&) {}, false},
      {"a drag", [](qvtest::TestApp& a) { a.rubber_band.active = true; }, true},
      {"a text being typed", [](qvtest::TestApp& a) { a.inplace.inline_edit_active = true; }, true},
      {"a text being typed", [](qvtest::TestApp& a) { a.label_edit_atom = 3; }, true},
      {"laying out a structure",
       [](qvtest::TestApp& a) {
         lay_out_then(a, quorvane::parse_smiles(std::string(400, 'C')), "the user's",
                      [](AppState&, quorvane::MoleculeGraph&&) {});
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    qvtest::TestApp app;
    c.hold(app);
    const LiveClock::time_point now = LiveClock::now();
    std::vector<std::string> replies;
    submit_live_request(kAddText, [&replies](std::string r) { replies.push_back(std::move(r)); }, now,
                        std::chrono::milliseconds::zero());
    if (c.framed) pump_live_requests(app);
    for (int pass = 0; pass < 3; ++pass) take_out_overdue_live_requests(now + std::chrono::seconds(pass));
    EXPECT_EQ(replies, std::vector<std::string>{busy(c.why)});
    app.rubber_band.active = false;
    app.inplace.inline_edit_active = false;
    app.label_edit_atom = -1;
    cancel_background_layout(app);
    for (int i = 0; i < 5; ++i) pump_live_requests(app);
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_TRUE(app.document.current_sheet()->objects.empty());
    EXPECT_EQ(app.edit_count, 0);
  }
  // The next request is served as usual.
  qvtest::TestApp app;
  EXPECT_EQ(served(app, kAddText).rfind("{\"ok\":true,\"text\":", 0), 0u);
  EXPECT_EQ(app.document.current_sheet()->objects.size(), 1u);
}

// When no frame comes to a plain status or list (a long request holds the frame),
// the watch answers it half a second after it came from the record the frames
// keep: the reply the frame would give, as long as no request has changed the
// editor since the record was made. A list whose structures were never named
// waits for the frame, which names them.
TEST(LiveBridge, AStatusOrListNoFrameComesToIsAnsweredFromTheRecord) {
  qvtest::TestApp app;
  const std::string status = "{\"cmd\":\"status\"}", list = "{\"cmd\":\"list\"}";
  served(app, kAddText);
  const std::string status_now = served(app, status), list_now = served(app, list);
  const LiveClock::time_point start = LiveClock::now();
  const LiveClock::time_point later = start + std::chrono::hours(1);
  auto queued = [&](const std::string& request) { return handed_on(request, later, kLiveRequestWait); };
  std::future<std::string> early = queued(status), listed = queued(list), edit = queued(kAddText),
                           filtered = queued("{\"cmd\":\"list\",\"ids\":[\"o1\"]}");
  take_out_overdue_live_requests(start + std::chrono::milliseconds(100));
  EXPECT_FALSE(ready(early));  // not yet: a frame may still come
  take_out_overdue_live_requests(start + std::chrono::seconds(1));
  ASSERT_TRUE(ready(early));
  ASSERT_TRUE(ready(listed));
  EXPECT_EQ(early.get(), status_now);
  EXPECT_EQ(listed.get(), list_now);
  EXPECT_FALSE(ready(edit));
  EXPECT_FALSE(ready(filtered));  // the record holds the plain list only
  // Once the edit is answered the record is out of date: a status waits for the
  // frame that makes it again.
  while (!ready(edit)) pump_live_requests(app);
  std::future<std::string> after = queued(status);
  take_out_overdue_live_requests(later - std::chrono::minutes(1));
  EXPECT_FALSE(ready(after));
  pump_live_requests(app);
  take_out_overdue_live_requests(later - std::chrono::minutes(1));
  ASSERT_TRUE(ready(after));
  EXPECT_NE(after.get().find("\"texts\":2"), std::string::npos);
  // The user's changes make it again too. A structure drawn by the user has no
  // name yet: the status comes from the record, the list from the frame, which
  // names it.
  ASSERT_TRUE(load_smiles_into_editor(app, "CCO"));
  pump_live_requests(app);
  std::future<std::string> drawn = queued(status), drawn_list = queued(list);
  take_out_overdue_live_requests(later - std::chrono::minutes(1));
  ASSERT_TRUE(ready(drawn));
  EXPECT_NE(drawn.get().find("\"structures\":1"), std::string::npos);
  EXPECT_FALSE(ready(drawn_list));
  while (!ready(drawn_list) || !ready(filtered)) pump_live_requests(app);
  EXPECT_NE(drawn_list.get().find("\"name\":\"ethanol\""), std::string::npos);
}

// A structure still being laid out when its client's wait ends is taken out: the
// client hears so once, the finished layout is dropped, nothing lands and no undo
// step is taken, and the next request is served as usual.
TEST(LiveBridge, ARequestNotFinishedInItsWaitIsTakenOutAndNeverCarriedOut) {
  qvtest::TestApp app;
  const std::string request = "{\"cmd\":\"add_structure\",\"smiles\":\"" + std::string(300, 'C') + "\"}";
  // A frame takes it and starts its layout; no frame places it before its deadline
  // (nothing pumps the layout), when the take-out answers it as the watch does.
  const LiveClock::time_point deadline = LiveClock::now() + std::chrono::seconds(1);
  std::future<std::string> reply = handed_on(request, deadline, std::chrono::seconds(1));
  while (!background_layout_running(app) && reply.wait_for(std::chrono::seconds::zero()) != std::future_status::ready) {
    ++app.frame_count;
    pump_live_requests(app);
  }
  take_out_overdue_live_requests(deadline);
  EXPECT_EQ(reply.get(),
            "{\"ok\":false,\"error\":\"the editor did not finish this request within 1 s: it was taken out and will "
            "not be carried out (nothing changed)\",\"dropped\":true}");
  for (int i = 0; i < 50; ++i) {
    ++app.frame_count;
    pump_live_requests(app);
    pump_background_layout(app);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(background_layout_running(app));
  EXPECT_EQ(app.editor.graph.live_atom_count, 0);
  EXPECT_TRUE(app.undo_stack.empty());
  EXPECT_EQ(app.edit_count, 0);
  EXPECT_EQ(app.status_text, "assistant: a request was taken out (not finished in time)");
  // Asked again, it is carried out once.
  const std::string again = served(app, request);
  EXPECT_EQ(again.rfind("{\"ok\":true,\"structure\":", 0), 0u) << again.substr(0, 200);
  EXPECT_EQ(app.editor.graph.live_atom_count, 300);
  EXPECT_EQ(app.undo_stack.size(), 1u);
}

// A request the frame finishes after its deadline is taken out there and then,
// however late the watch is: its client hears so, and what it changed goes back
// with its undo step (the injected clock says the time is up when it ends).
TEST(LiveBridge, ARequestFinishedPastItsDeadlineIsTakenOutAndChangesNothing) {
  qvtest::TestApp app;
  const LiveClock::time_point start{};
  set_live_clock([start] { return start + std::chrono::seconds(61); });
  std::string reply;
  submit_live_request("{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"late\"}",
                      [&](std::string r) { reply = std::move(r); }, start + std::chrono::seconds(60));
  pump_live_requests(app);
  set_live_clock(nullptr);
  EXPECT_EQ(reply,
            "{\"ok\":false,\"error\":\"the editor did not finish this request within 60 s: it was taken out and will "
            "not be carried out (nothing changed)\",\"dropped\":true}");
  EXPECT_TRUE(app.document.current_sheet()->objects.empty());
  EXPECT_TRUE(app.undo_stack.empty());
  EXPECT_EQ(app.edit_count, 0);
  EXPECT_EQ(app.status_text, "assistant: a request was taken out (not finished in time)");
  // In time, the same request is carried out.
  EXPECT_EQ(served(app, "{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"late\"}").rfind("{\"ok\":true,", 0), 0u);
  EXPECT_EQ(app.document.current_sheet()->objects.size(), 1u);
}

// A structure whose name is still being made off the frame when its request is
// taken out goes again with its undo step: the client was told nothing changed.
TEST(LiveBridge, ARequestTakenOutWhileItsNameIsMadeTakesItsStructureBack) {
  qvtest::TestApp app;
  const LiveClock::time_point start = LiveClock::now();
  std::string reply;
  submit_live_request("{\"cmd\":\"add_structure\",\"smiles\":\"CC(=O)Oc1ccccc1C(=O)O\"}",
                      [&](std::string r) { reply = std::move(r); }, start + std::chrono::hours(1));
  while (app.editor.graph.live_atom_count == 0) {
    ++app.frame_count;
    pump_live_requests(app);
    pump_background_layout(app);
  }
  ASSERT_TRUE(background_layout_running(app)) << "the name is made off the frame";
  ASSERT_EQ(app.undo_stack.size(), 1u);
  take_out_overdue_live_requests(start + std::chrono::hours(2));
  EXPECT_EQ(reply.rfind("{\"ok\":false,\"error\":\"the editor did not finish this request", 0), 0u) << reply;
  while (background_layout_running(app)) pump_background_layout(app);
  EXPECT_EQ(app.editor.graph.live_atom_count, 0);
  EXPECT_TRUE(app.undo_stack.empty());
  EXPECT_EQ(app.edit_count, 0);
  EXPECT_EQ(app.status_text, "assistant: a request was taken out (not finished in time)");
}

// While a dialog waits for the user, status, list and view are answered and
// every other request is refused at once, saying why; none of them changes the
// document. Refusals all go in one call; one request is carried out a call.
TEST(LiveBridge, WhileADialogIsOpenOnlyReadingRequestsAreAnswered) {
  qvtest::TestApp app;
  const char* const requests[] = {
      "{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"T\"}",
      "{\"cmd\":\"status\"}",
      "{\"cmd\":\"select\",\"ids\":[]}",
      "{\"cmd\":\"status\",\"sheet\":1}",  // a sheet switch is a change
      "{\"cmd\":\"list\"}",
      "{\"cmd\":\"view\",\"region\":[0,0,20,20]}",
  };
  std::vector<std::string> replies(std::size(requests));
  for (size_t i = 0; i < std::size(requests); ++i)
    submit_live_request(requests[i], [&replies, i](std::string r) { replies[i] = std::move(r); },
                        LiveClock::now() + std::chrono::hours(1));
  app.document.sheets.push_back(app.document.sheets.front());
  auto texts = [&] {
    size_t n = 0;
    for (const quorvane::SheetObject& o : app.document.current_sheet()->objects) n += o.get_if<quorvane::PlacedText>() != nullptr;
    return n;
  };
  const std::string refused = quorvane::live::error_reply(quorvane::live::kQuestionOpenError);
  answer_live_requests_during_question(app);
  EXPECT_EQ(replies[0], refused);
  EXPECT_EQ(replies[1].rfind("{\"ok\":true,\"document\":", 0), 0u);
  EXPECT_TRUE(replies[2].empty());
  answer_live_requests_during_question(app);
  EXPECT_EQ(replies[2], refused);
  EXPECT_EQ(replies[3], refused);
  EXPECT_EQ(replies[4].rfind("{\"ok\":true,\"page_mm\":", 0), 0u);
  answer_live_requests_during_question(app);
  EXPECT_EQ(replies[5].rfind("{\"ok\":true,\"region\":", 0), 0u);
  EXPECT_EQ(texts(), 0u);
  EXPECT_EQ(app.document.active_sheet, 0);
  EXPECT_TRUE(app.undo_stack.empty());
  EXPECT_EQ(app.edit_count, 0);
}

// A request waits while a layout of the user's own runs, so that neither takes
// the other's place.
TEST(LiveBridge, ARequestWaitsForTheUsersLayout) {
  qvtest::TestApp app;
  lay_out_then(app, quorvane::parse_smiles(std::string(400, 'C')), "the user's", [](AppState&, quorvane::MoleculeGraph&&) {});
  ASSERT_TRUE(background_layout_running(app));
  std::future<std::string> reply = handed_on(kAddText);
  // The layout stays running until pump_background_layout takes its result, so no
  // pump may answer the request before then.
  for (int i = 0; i < 5; ++i) {
    pump_live_requests(app);
    EXPECT_FALSE(ready(reply));
  }
  while (!ready(reply)) {
    pump_background_layout(app);
    pump_live_requests(app);
  }
  EXPECT_EQ(reply.get().rfind("{\"ok\":true,\"text\":", 0), 0u);
}

// Undo is promised only for a request that took an undo step: a selection, a
// view change ("show"), a save and undo itself take none.
TEST(LiveBridge, SuccessfulEditsSayOnTheStatusLineThatUndoTakesThemBack) {
  qvtest::TestApp app;
  install_command_runner(run_command);  // as app_start does
  const struct {
    const char* request;
    const char* status;  // "" : left as it was
  } cases[] = {
      {"{\"cmd\":\"status\"}", ""},
      {"{\"cmd\":\"list\"}", ""},
      {"{\"cmd\":\"select\",\"ids\":[]}", "assistant: select"},
      {"{\"cmd\":\"add_text\",\"at\":[20,20]}", ""},  // refused: no text
      {"{\"cmd\":\"add_text\",\"at\":[20,20],\"text\":\"T\"}", "assistant: add_text (Ctrl+Z undoes it)"},
      {"{\"cmd\":\"command\",\"name\":\"show\"}", "assistant: command show"},
      {"{\"cmd\":\"command\",\"name\":\"undo\"}", "assistant: command undo"},
      {"{\"cmd\":\"command\",\"name\":\"new_sheet\"}", "assistant: command new_sheet (Ctrl+Z undoes it)"},
  };
  for (const auto& c : cases) {
    app.status_text = "";
    served(app, c.request);
    EXPECT_EQ(app.status_text, c.status) << c.request;
  }
}

}  // namespace
