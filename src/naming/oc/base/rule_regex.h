// Regular expressions of the rule documents, in the ECMAScript grammar (the
// leading look-behind of a replacement row, which the standard library's engine
// lacks, is rewritten in naming/oc/ions/text_rewrites.h). Texts longer than
// kMaxRuleText are refused before any expression runs (the library's matcher
// recurses per character).
#pragma once

#include <cstddef>
#include <regex>
#include <string>

namespace quorvane::naming::oc {

inline constexpr size_t kMaxRuleText = 2000;

// Throws OcUnported when the text is too long for the rule patterns.
void check_rule_text_length(const std::string& text);

// The ECMAScript expression of the pattern, compiled once per thread and kept
// (compiling is the dominant cost of the rewrites; the result is the same as a
// fresh one). For the patterns built from locants, stems and rule rows.
const std::regex& cached_regex(const std::string& pattern);

}  // namespace quorvane::naming::oc
