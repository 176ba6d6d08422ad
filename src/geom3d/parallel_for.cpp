/*
 * Picks the thread count that parallel_for uses and defines its test hooks.
 */
#include "geom3d/parallel_for.h"

#include <cstdlib>

#include "platform/environment.h"

namespace quorvane {

namespace detail {
std::function<void(size_t)> parallel_thread_start_hook;
std::atomic<unsigned> parallel_thread_override{0};
}  // namespace detail

unsigned parallel_thread_count() {
  static const unsigned count = [] {
    const char* v = platform::switch_value(platform::Switch::threads);
    if (v && *v) {
      // atoi gives 0 for text with no leading number, so "abc" falls through to the hardware
      // count, while "4x" gives 4.
      const int n = std::atoi(v);
      if (n >= 1) return unsigned(n);
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1u : hw;
  }();
  return count;
}

}  // namespace quorvane
