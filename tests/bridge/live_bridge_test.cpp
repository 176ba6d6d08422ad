#include "bridge/live_bridge.h"

#include <gtest/gtest.h>

#include <future>

#include "workspace/app_state.h"

namespace {

// Serves frames until the request handed to the queue has its reply.
std::string served(AppState& app, const std::string& request) {
  auto reply = std::async(std::launch::async, [&] { return queue_live_request(request); });
  while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    ++app.frame_count;
    pump_live_requests(app);
  }
  return reply.get();
}

const char* const kBusy =
    "{\"ok\":false,\"error\":\"the editor is busy (a drag, a text being typed, or a modal dialog) "
    "\xE2\x80\x94 try again in a moment\",\"dropped\":true}";

TEST(LiveBridge, TheFrameAnswersOnlyWhileTheEditorIsIdle) {
  AppState app;
  EXPECT_EQ(served(app, "{\"cmd\":\"doc_info\"}"), "{\"ok\":false,\"error\":\"unknown cmd 'doc_info'\"}");
  app.settings.allow_assistants = false;
  EXPECT_NE(served(app, "{}").find("switched assistant access off"), std::string::npos);

  // While a drag is under way the request waits in the queue.
  app.settings.allow_assistants = true;
  app.selection_drag_active = true;
  auto reply = std::async(std::launch::async, [] { return queue_live_request("{\"cmd\":\"status\"}"); });
  for (int i = 0; i < 20; ++i) {
    pump_live_requests(app);
    EXPECT_EQ(reply.wait_for(std::chrono::milliseconds(2)), std::future_status::timeout);
  }
  app.selection_drag_active = false;
  while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) pump_live_requests(app);
  EXPECT_EQ(reply.get().rfind("{\"ok\":true,\"document\":", 0), 0u);
}

// A client told that the editor was busy must not see its edit happen later.
TEST(LiveBridge, ARequestThatTimedOutIsDroppedFromTheQueue) {
  AppState app;
  app.label_edit_atom = 3;  // an atom label is being typed
  const std::string request = "{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"late\"}";
  // Nothing pumps the queue here, so the request runs out of its (zero) wait.
  EXPECT_EQ(queue_live_request(request, std::chrono::milliseconds::zero()), kBusy);
  app.label_edit_atom = -1;
  for (int i = 0; i < 5; ++i) pump_live_requests(app);
  EXPECT_TRUE(app.document.current_sheet()->objects.empty());
  EXPECT_EQ(app.edit_count, 0);
  // The next request is served as usual.
  EXPECT_EQ(served(app, request).rfind("{\"ok\":true,\"text\":", 0), 0u);
  EXPECT_EQ(app.document.current_sheet()->objects.size(), 1u);
}

TEST(LiveBridge, SuccessfulEditsSayOnTheStatusLineThatUndoTakesThemBack) {
  AppState app;
  const struct {
    const char* request;
    const char* status;  // "" : left as it was
  } cases[] = {
      {"{\"cmd\":\"status\"}", ""},
      {"{\"cmd\":\"list\"}", ""},
      {"{\"cmd\":\"select\",\"ids\":[]}", "assistant: select (Ctrl+Z undoes it)"},
      {"{\"cmd\":\"add_text\",\"at\":[20,20]}", ""},  // refused: no text
      {"{\"cmd\":\"add_text\",\"at\":[20,20],\"text\":\"T\"}", "assistant: add_text (Ctrl+Z undoes it)"},
  };
  for (const auto& c : cases) {
    app.status_text = "";
    served(app, c.request);
    EXPECT_EQ(app.status_text, c.status) << c.request;
  }
}

}  // namespace
