#include "platform/environment.h"

#include <cstdlib>

namespace quorvane::platform {

const char* environment_value(const char* name) { return std::getenv(name); }

}  // namespace quorvane::platform
