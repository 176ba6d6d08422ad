// The word rules: an ordered table of patterns over runs of consecutive words, read
// once from the compiled "wordRules.xml", and the test of one element of a run (a
// "word" or an already built "wordRule") against one word pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// An empty text is no condition.
struct WordPattern {
  std::string type;
  std::string ends_with;
  std::string ends_with_regex;
  std::string value;
  std::string functional_group_type;
  std::string functional_group_sub_type;
  std::string ends_with_group_type;
  std::string ends_with_group_sub_type;
};

struct WordRuleSpec {
  std::string name;
  std::string type;
  std::vector<WordPattern> words;
};

// Loaded on first use; throws "wordRules.xml not baked into tables".
const std::vector<WordRuleSpec>& word_rules();
std::vector<WordRuleSpec> load_word_rules();

bool element_matches(const PtNode& element, const WordPattern& pattern);
bool word_ends_with(const PtNode& element, std::string_view ending);
// Throws "Unsupported wordRules endsWithRegex: " + pattern.
bool matches_ends_with_regex(std::string_view pattern, std::string_view word);
PtNode* ends_with_group(const PtNode& element);
bool is_acid_ending(std::string_view text);
bool is_ate_ending(std::string_view text);
std::string strip_closing_brackets(std::string_view text);

}  // namespace quorvane::naming
