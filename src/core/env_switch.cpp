#include "core/env_switch.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/environment.h"

namespace quorvane {

const char* env_value(const char* name) {
  static std::mutex mutex;
  static std::map<std::string, std::optional<std::string>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(name);
  if (it == cache.end()) {
    const char* v = platform::environment_value(name);
    it = cache.emplace(name, v ? std::optional<std::string>(v) : std::nullopt).first;
  }
  // Map nodes are stable, so the pointer stays valid for the process.
  return it->second ? it->second->c_str() : nullptr;
}

const char* env_value_now(const char* name) { return platform::environment_value(name); }

}  // namespace quorvane
