// Text rewrites of finished names: literal and regular-expression replacements with
// guards on the surrounding text (the standard engine has no look-behind, so a
// leading negative look-behind of a rule row is rewritten into a consuming group),
// the three rule-table passes, the acylamino-to-amido rewrite and the tidying of
// N-substituted prefixes and redundant "1-" locants.
#pragma once

#include <cstddef>
#include <functional>
#include <regex>
#include <string>

#include "naming/oc/base/rule_regex.h"

namespace quorvane::naming::oc {

// Asked about one position of the whole text: the start of a match (left guards)
// or the position just after it (right guards); true accepts the rewrite.
using MatchPredicate = std::function<bool(const std::string& text, std::size_t position)>;

std::string replace_all_literal(std::string text, const std::string& pattern, const std::string& replacement);
std::string replace_literal_if(const std::string& text, const std::string& pattern, const std::string& replacement,
                               const MatchPredicate& left, const MatchPredicate& right);
std::string regex_replace_if(const std::string& text, const std::regex& expression, const std::string& format,
                             const MatchPredicate& predicate);
MatchPredicate left_not_preceded_by(const std::string& s);
bool not_preceded_by_alnum(const std::string& text, std::size_t position);
bool not_preceded_by_letter(const std::string& text, std::size_t position);
bool not_followed_by_letter(const std::string& text, std::size_t position);
bool accept_any_position(const std::string& text, std::size_t position);
// "(?<!X)R" becomes "(^|(?!X)[\s\S])R" and the format "$1" + the format with its
// group references raised by one; false, nothing changed, for other patterns.
bool emulate_leading_lookbehind(std::string& pattern, std::string& format);
std::string shift_group_references(const std::string& format);

// "\1" becomes "$1", "$" becomes "$$".
std::string rule_replacement_format(const std::string& replacement);

// Every match of a regular-expression row of the rules replaced, as the rule table
// pass does it: the replacement's "\1" as a group, a leading look-behind emulated.
std::string replace_rule_pattern(const std::string& text, const std::string& pattern, const std::string& replacement);
// The literal, regular-expression and exact rows of the rules, in that order.
std::string apply_rule_table_replacements(const std::string& name);
std::string apply_acyl_amido_terms(const std::string& name);
std::string rewrite_acylamino(const std::string& name, const std::string& term, bool bracketed);
std::string tidy_prefix_brackets(const std::string& name);
std::string mark_n_substituent_brackets(const std::string& name);
std::string drop_redundant_one_locants(const std::string& name);
bool find_one_locant_site(const std::string& name, std::size_t start, std::size_t& begin, std::size_t& end,
                          std::string& replacement);
bool one_locant_needed(const std::string& name, std::size_t open);

}  // namespace quorvane::naming::oc
