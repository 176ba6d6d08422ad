// One assistant request to its reply, served as a frame serves it: the bridge's
// entry, then the background layout until a request answered on a later frame
// (an add_structure laid out off the frame) is done. For the bridge's tests, its
// benchmark and its fuzz target.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "bridge/live_dispatch.h"
#include "workspace/sheets/background_layout.h"

namespace qvtest {

// `status`, when given, receives what the status line shows with the reply.
inline std::string live_reply(AppState& app, const std::string& request, std::string* status = nullptr) {
  // The reply may come from the thread that lets a layout go.
  struct Box {
    std::mutex mutex;
    bool done = false;
    std::string reply, status;
  };
  auto box = std::make_shared<Box>();
  quorvane::live::serve_live_request(app, request, [box](const std::string& reply, const std::string& status) {
    std::lock_guard<std::mutex> lock(box->mutex);
    box->reply = reply;
    box->status = status;
    box->done = true;
    return true;
  });
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(box->mutex);
      if (box->done) {
        if (status) *status = box->status;
        return box->reply;
      }
    }
    pump_background_layout(app);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace qvtest
