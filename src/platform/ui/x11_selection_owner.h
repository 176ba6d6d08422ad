// The program as owner of the desktop's CLIPBOARD selection: a thread with a
// connection of its own answers other programs' requests (TARGETS, TIMESTAMP,
// MULTIPLE and every form of the last copy, large ones in pieces by INCR) at any
// time, so that a frame that is busy never keeps them waiting. It answers until
// another program takes the selection, and on the way out hands the forms to a
// clipboard manager where one runs (SAVE_TARGETS).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clipboard_targets.h"
#include "platform/ui/x11_connection.h"

namespace quorvane::x11 {

// Forms up to this size go in one piece; larger ones by INCR in pieces of this
// size (or of the server's largest request, when that is smaller).
inline constexpr size_t kLargestWholeForm = size_t(64) << 10;

class SelectionOwner {
 public:
  // Null when no X display answers.
  static std::unique_ptr<SelectionOwner> start();
  // Stops answering (without a hand-over) and closes the connection.
  ~SelectionOwner();
  SelectionOwner(const SelectionOwner&) = delete;
  SelectionOwner& operator=(const SelectionOwner&) = delete;

  // The window that owns the selection while the program does.
  uint32_t window() const { return window_; }
  // Takes the selection with these forms as its targets (a form made later is
  // made on the owner's thread when first asked for); false when the server did
  // not give it within `wait` (another program's grab, a broken connection).
  bool own(std::vector<DesktopTarget> targets, std::chrono::milliseconds wait);
  // Asks the clipboard manager to keep the forms and serves it meanwhile; true
  // when it confirmed within `wait`. False at once without a manager or when the
  // program no longer owns the selection.
  bool hand_over(std::chrono::milliseconds wait);

  struct State;  // the thread's side

 private:
  SelectionOwner() = default;
  void run();
  void wake();

  std::unique_ptr<Connection> connection_;
  uint32_t window_ = 0;
  int wake_pipe_[2] = {-1, -1};
  std::thread thread_;

  // Between the caller and the thread.
  std::mutex lock_;
  std::condition_variable done_;
  bool stop_ = false;
  bool dead_ = false;  // the connection broke
  std::shared_ptr<std::vector<DesktopTarget>> next_offer_;
  uint64_t own_asked_ = 0, own_answered_ = 0;
  bool own_ok_ = false;
  uint64_t hand_over_asked_ = 0, hand_over_answered_ = 0;
  std::chrono::milliseconds hand_over_wait_{0};
  bool hand_over_ok_ = false;
};

}  // namespace quorvane::x11
