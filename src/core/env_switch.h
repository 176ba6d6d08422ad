// Diagnostic and behaviour switches read from the environment.
#pragma once

#include <string>

namespace quorvane {

// The value of an environment variable, read once per process and cached
// (thread-safe); nullptr when unset.
const char* env_value(const char* name);
// The current value, read on every call (for switches that must follow changes).
const char* env_value_now(const char* name);

}  // namespace quorvane
