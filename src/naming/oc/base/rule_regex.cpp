/*
 * Guards rule texts by length and serves compiled patterns from a per-thread cache.
 */
#include "naming/oc/base/rule_regex.h"

#include <map>

#include "naming/oc/base/oc_unported.h"

namespace quorvane::naming::oc {

void check_rule_text_length(const std::string& text) {
  if (text.size() > kMaxRuleText)
    throw OcUnported("name text of " + std::to_string(text.size()) + " characters is longer than the rule patterns take");
}

// The reference stays valid while the thread lives, because map nodes do not move; a malformed
// pattern throws before anything is cached.
const std::regex& cached_regex(const std::string& pattern) {
  thread_local std::map<std::string, std::regex> cache;
  auto it = cache.find(pattern);
  if (it == cache.end()) it = cache.emplace(pattern, std::regex(pattern, std::regex::ECMAScript)).first;
  return it->second;
}

}  // namespace quorvane::naming::oc
