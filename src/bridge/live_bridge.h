// The assistant bridge: requests from the socket thread wait in a queue until a
// frame serves one while the editor is idle.
#pragma once

#include <chrono>
#include <string>

struct AppState;

// Starts the socket server with the queue as its handler (only the first instance
// of the program for this user serves it).
void live_bridge_start(AppState& app);
// At most one queued request per frame, and only while no gesture is under way,
// no in-place editor is open, no atom label is being edited and no earlier
// request waits for its structure's layout.
void pump_live_requests(AppState& app);

// How long a request waits for its frame.
inline constexpr std::chrono::milliseconds kLiveRequestWait{60000};
// Queues a request as the socket thread does and waits for its reply. A request
// still queued when the wait ends is taken out again, so that it never runs after
// its client was told the editor is busy; the busy reply then carries
// "dropped":true ("dropped":false when a frame had already begun it).
std::string queue_live_request(const std::string& request,
                               std::chrono::milliseconds wait = kLiveRequestWait);
// The socket server started in this process.
bool live_bridge_running();
