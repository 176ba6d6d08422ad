// The assistant bridge: requests from the pipe thread wait in a queue until the
// frame serves one while the editor is idle.
#pragma once

#include <string>

struct AppState;

// Starts the pipe server with the queue as its handler (only the first instance
// of the program serves the pipe).
void live_bridge_start(AppState& app);
// At most one queued request per frame, and only while no gesture is under way,
// no in-place editor is open and no atom label is being edited.
void pump_live_requests(AppState& app);
// Queues a request as the pipe thread does and waits up to 60 s for its reply.
std::string queue_live_request(const std::string& request);
