// How the package, archive and compound-file code reports a failure: the
// message goes to the caller's text when it gave one, and the step yields false.
#pragma once

#include <string>
#include <utility>

namespace quorvane {

inline bool set_error_text(std::string* out, std::string message) {
  if (out) *out = std::move(message);
  return false;
}

}  // namespace quorvane
