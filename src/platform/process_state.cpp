/*
 * Collects reset functions in one list behind a mutex and runs them from a copy.
 */
#include "platform/process_state.h"

#include <mutex>
#include <vector>

namespace quorvane {

namespace {

struct Resets {
  std::mutex mutex;
  std::vector<void (*)()> all;
};

Resets& resets() {
  static Resets* r = new Resets;  // registered from static initialisers, used until exit
  return *r;
}

}  // namespace

ProcessStateReset::ProcessStateReset(void (*reset)()) {
  Resets& r = resets();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.all.push_back(reset);
}

void reset_process_state() {
  std::vector<void (*)()> all;
  {
    std::lock_guard<std::mutex> lock(resets().mutex);
    all = resets().all;
  }
  // The lock is released by now, so a reset that registers another does not deadlock; the newcomer
  // waits for the next call.
  for (void (*reset)() : all) reset();
}

}  // namespace quorvane
