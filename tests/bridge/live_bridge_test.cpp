#include "bridge/live_bridge.h"

#include <gtest/gtest.h>

#include <future>

#include "workspace/app_state.h"

namespace {

// Serves frames until the request handed to the queue has its reply.
std::string served(AppState& app, const std::string& request) {
  auto reply = std::async(std::launch::async, [&] { return queue_live_request(request); });
  while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
    pump_live_requests(app);
  return reply.get();
}

}  // namespace

TEST(LiveBridge, TheFrameAnswersOnlyWhileTheEditorIsIdle) {
  AppState app;
  EXPECT_EQ(served(app, "{\"cmd\":\"doc_info\"}"),
            "{\"ok\":false,\"error\":\"no assistant commands are available in this build\"}");
  app.allow_assistants = false;
  EXPECT_NE(served(app, "{}").find("switched assistant access off"), std::string::npos);

  // While a drag is under way the request waits in the queue.
  app.allow_assistants = true;
  app.selection_drag_active = true;
  auto reply = std::async(std::launch::async, [] { return queue_live_request("{}"); });
  for (int i = 0; i < 20; ++i) {
    pump_live_requests(app);
    EXPECT_EQ(reply.wait_for(std::chrono::milliseconds(2)), std::future_status::timeout);
  }
  app.selection_drag_active = false;
  while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
    pump_live_requests(app);
  EXPECT_NE(reply.get().find("no assistant commands"), std::string::npos);
}
