// Environment variables set for one test and restored (or removed again) when
// the object goes.
#pragma once

#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

namespace quorvane::test {

struct EnvVars {
  std::vector<std::pair<std::string, std::string>> saved;
  // A null value removes the variable for the test.
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved.emplace_back(name, old ? old : "\x01");
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVars() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second == "\x01")
        ::unsetenv(it->first.c_str());
      else
        ::setenv(it->first.c_str(), it->second.c_str(), 1);
    }
  }
};

}  // namespace quorvane::test
