// A step budget for the bounded searches (locant omission, ring enumeration,
// ring-system analysis): each step takes one, and an empty budget ends the search
// by throwing SearchLimitExceeded.
#pragma once

namespace quorvane::naming::oc {

struct SearchLimitExceeded {};

struct SearchBudget {
  int steps = 0;
  // One step, or SearchLimitExceeded when none is left.
  void take() {
    if (steps <= 0) throw SearchLimitExceeded{};
    --steps;
  }
};

}  // namespace quorvane::naming::oc
