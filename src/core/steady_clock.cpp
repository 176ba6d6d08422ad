/*
 * Converts the steady clock's ticks to fractional seconds since its unspecified epoch.
 */
#include "core/steady_clock.h"

#include <chrono>

namespace quorvane {

double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace quorvane
