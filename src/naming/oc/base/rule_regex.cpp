#include "naming/oc/base/rule_regex.h"

#include <map>

#include "naming/oc/base/oc_unported.h"

namespace quorvane::naming::oc {

RulePattern::RulePattern(const std::string& pattern) {
  std::string body = pattern;
  if (pattern.rfind("(?<![", 0) == 0) {
    // The class runs to the first "]" that is not escaped, then ")" closes the
    // look-behind.
    size_t i = 5;
    while (i < pattern.size() && pattern[i] != ']') i += pattern[i] == '\\' ? 2 : 1;
    if (i + 1 < pattern.size() && pattern[i + 1] == ')') {
      not_after_.emplace("[" + pattern.substr(5, i - 5) + "]", std::regex::ECMAScript);
      body = pattern.substr(i + 2);
    }
  }
  body_ = std::regex(body, std::regex::ECMAScript);
}

bool RulePattern::search(const std::string& text, size_t from, size_t& position, size_t& length) const {
  check_rule_text_length(text);
  size_t start = from;
  while (start <= text.size()) {
    std::smatch m;
    const auto flags = start > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
    if (!std::regex_search(text.begin() + long(start), text.end(), m, body_, flags)) return false;
    const size_t at = start + size_t(m.position(0));
    if (not_after_ && at > 0 && std::regex_match(text.substr(at - 1, 1), *not_after_)) {
      start = at + 1;
      continue;
    }
    position = at;
    length = size_t(m.length(0));
    return true;
  }
  return false;
}

std::string RulePattern::replace_all(const std::string& text, const std::string& replacement) const {
  check_rule_text_length(text);
  const std::string format = ecmascript_replacement(replacement);
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    std::smatch m;
    const auto flags = start > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
    if (!std::regex_search(text.begin() + long(start), text.end(), m, body_, flags)) break;
    const size_t at = start + size_t(m.position(0));
    if (not_after_ && at > 0 && std::regex_match(text.substr(at - 1, 1), *not_after_)) {
      out.append(text, start, at + 1 - start);
      start = at + 1;
      continue;
    }
    out.append(text, start, at - start);
    out += m.format(format);
    const size_t len = size_t(m.length(0));
    if (len == 0) {
      if (at < text.size()) out.push_back(text[at]);
      start = at + 1;
    } else {
      start = at + len;
    }
  }
  if (start < text.size()) out.append(text, start, std::string::npos);
  return out;
}

std::string ecmascript_replacement(const std::string& replacement) {
  std::string out;
  for (size_t i = 0; i < replacement.size(); ++i) {
    const char c = replacement[i];
    if (c == '\\' && i + 1 < replacement.size() && replacement[i + 1] >= '0' && replacement[i + 1] <= '9') {
      out += '$';
      out += replacement[++i];
    } else if (c == '$' && !(i + 1 < replacement.size() && (replacement[i + 1] == '$' ||
                                                             (replacement[i + 1] >= '0' && replacement[i + 1] <= '9')))) {
      out += "$$";
    } else {
      out += c;
    }
  }
  return out;
}

void check_rule_text_length(const std::string& text) {
  if (text.size() > kMaxRuleText)
    throw OcUnported("name text of " + std::to_string(text.size()) + " characters is longer than the rule patterns take");
}

const std::regex& cached_regex(const std::string& pattern) {
  thread_local std::map<std::string, std::regex> cache;
  auto it = cache.find(pattern);
  if (it == cache.end()) it = cache.emplace(pattern, std::regex(pattern, std::regex::ECMAScript)).first;
  return it->second;
}

}  // namespace quorvane::naming::oc
