// Regular expressions of the rule documents, in the ECMAScript grammar. The
// standard library's engine has no look-behind, so a pattern that begins with a
// negative look-behind of one character class, "(?<![...])", is matched here as
// the rest of the pattern whose match must not follow a character of that class.
// Texts longer than kMaxRuleText are refused before any expression runs (the
// library's matcher recurses per character).
#pragma once

#include <optional>
#include <regex>
#include <string>

namespace quorvane::naming::oc {

inline constexpr size_t kMaxRuleText = 2000;

class RulePattern {
 public:
  explicit RulePattern(const std::string& pattern);
  // Every non-overlapping match replaced, left to right; "\1" and "$1" in the
  // replacement stand for the first group.
  std::string replace_all(const std::string& text, const std::string& replacement) const;
  // The first match at or after `from`: its position and length, or false.
  bool search(const std::string& text, size_t from, size_t& position, size_t& length) const;

 private:
  std::regex body_;
  std::optional<std::regex> not_after_;  // one character
};

// "\1" written as "$1", a literal "$" as "$$".
std::string ecmascript_replacement(const std::string& replacement);

// Throws OcUnported when the text is too long for the rule patterns.
void check_rule_text_length(const std::string& text);

// The ECMAScript expression of the pattern, compiled once per thread and kept
// (compiling is the dominant cost of the rewrites; the result is the same as a
// fresh one). For the patterns built from locants, stems and rule rows.
const std::regex& cached_regex(const std::string& pattern);

}  // namespace quorvane::naming::oc
