// The process environment.
#pragma once

namespace quorvane::platform {

// The current value of an environment variable; nullptr when it is not set. The
// text stays valid until the environment is changed.
const char* environment_value(const char* name);

}  // namespace quorvane::platform
