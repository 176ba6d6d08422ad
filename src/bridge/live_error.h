// The bridge's refusal: a handler or argument reader throws it with a message for
// the assistant, and the dispatcher turns the message into the error reply.
#pragma once

#include <stdexcept>
#include <string>

namespace quorvane::live {

class LiveError : public std::runtime_error {
 public:
  explicit LiveError(const std::string& message) : std::runtime_error(message) {}
  explicit LiveError(const char* message) : std::runtime_error(message) {}
};

}  // namespace quorvane::live
