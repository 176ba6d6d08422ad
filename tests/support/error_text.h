// The message of the exception a call throws, for tests that compare refusals.
#pragma once

#include <exception>
#include <string>

namespace quorvane::test {

// e.what() of the std::exception the call throws; "" when it returns.
template <typename Call>
std::string error_of(Call&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace quorvane::test
