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

const char* const kBusy =
    "{\"ok\":false,\"error\":\"the editor is busy (a drag, a text being typed, or a modal dialog) "
    "\xE2\x80\x94 try again in a moment\",\"dropped\":true}";

TEST(LiveBridge, TheFrameAnswersOnlyWhileTheEditorIsIdle) {
  qvtest::TestApp app;
  EXPECT_EQ(served(app, "{\"cmd\":\"doc_info\"}"), "{\"ok\":false,\"error\":\"unknown cmd 'doc_info'\"}");
  app.settings.allow_assistants = false;
  EXPECT_NE(served(app, "{}").find("switched assistant access off"), std::string::npos);

  // While a drag is under way the request waits in the queue.
  app.settings.allow_assistants = true;
  app.selection_drag_active = true;
  std::future<std::string> reply = handed_on("{\"cmd\":\"status\"}");
  // Only a pump answers it, so the reply cannot be ready while the drag lasts.
  for (int i = 0; i < 20; ++i) {
    pump_live_requests(app);
    EXPECT_NE(reply.wait_for(std::chrono::seconds::zero()), std::future_status::ready);
  }
  app.selection_drag_active = false;
  while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) pump_live_requests(app);
  EXPECT_EQ(reply.get().rfind("{\"ok\":true,\"document\":", 0), 0u);
}

// A client told that the editor was busy must not see its edit happen later.
TEST(LiveBridge, ARequestThatTimedOutIsDroppedFromTheQueue) {
  qvtest::TestApp app;
  app.label_edit_atom = 3;  // an atom label is being typed
  const std::string request = "{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"late\"}";
  // Nothing pumps the queue here, so the request runs out of its (zero) wait, and
  // the take-out answers it as the watch does.
  const LiveClock::time_point now = LiveClock::now();
  std::future<std::string> reply = handed_on(request, now, std::chrono::milliseconds::zero());
  take_out_overdue_live_requests(now);
  EXPECT_EQ(reply.get(), kBusy);
  app.label_edit_atom = -1;
  for (int i = 0; i < 5; ++i) pump_live_requests(app);
  EXPECT_TRUE(app.document.current_sheet()->objects.empty());
  EXPECT_EQ(app.edit_count, 0);
  // The next request is served as usual.
  EXPECT_EQ(served(app, request).rfind("{\"ok\":true,\"text\":", 0), 0u);
  EXPECT_EQ(app.document.current_sheet()->objects.size(), 1u);
}

// A structure still being laid out when its client's wait ends is taken out: the
// client hears so once, the finished layout is dropped, nothing lands and no undo
// step is taken, and the next request is served as usual.
TEST(LiveBridge, ARequestNotFinishedInItsWaitIsTakenOutAndNeverCarriedOut) {
  qvtest::TestApp app;
  AppState* self = &app.state();
  app.editor.on_change = [self] { push_undo(*self); };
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
  std::future<std::string> reply = handed_on("{\"cmd\":\"status\"}");
  // The layout stays running until pump_background_layout takes its result, so no
  // pump may answer the request before then.
  for (int i = 0; i < 5; ++i) {
    pump_live_requests(app);
    EXPECT_NE(reply.wait_for(std::chrono::seconds::zero()), std::future_status::ready);
  }
  while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    pump_background_layout(app);
    pump_live_requests(app);
  }
  EXPECT_EQ(reply.get().rfind("{\"ok\":true,\"document\":", 0), 0u);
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
