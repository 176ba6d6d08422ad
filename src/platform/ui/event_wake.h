// Waking the window's event loop from another thread (a request of the assistant
// socket waits for a frame), without the rest of the window's interface.
#pragma once

namespace quorvane {

// Wakes a wait for a window event (wait_for_window_event, gl_window.h).
void wake_window_event_loop();

}  // namespace quorvane
