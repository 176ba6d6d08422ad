// Small helpers that the tree-rewriting stages of name to structure share: node
// factories, document-order neighbours, locant-text clean-ups and the decimal
// conversion whose failures the stages report.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

std::unique_ptr<PtNode> make_node(std::string_view element_name);
std::unique_ptr<PtNode> make_node(std::string_view element_name, std::string_view text);

// The last leaf of the nearest preceding sibling of the node or of one of its
// ancestors; never leaves the "molecule" element (the unbounded form climbs to the
// root). Null when there is none.
PtNode* preceding_element(const PtNode* node);
PtNode* preceding_element_unbounded(const PtNode* node);
// The node after this one in document order: its first child, else the next sibling
// of it or of its nearest ancestor that has one; null at the end of the tree.
PtNode* following_element(const PtNode* node);
// The node itself or its nearest "wordRule" ancestor, or null.
PtNode* enclosing_word_rule(PtNode* node);

// "3-" -> "3"; only one trailing hyphen goes.
std::string strip_trailing_hyphen(std::string_view text);
// Digits followed by one capital A-G: the letter is lowered ("4A" -> "4a").
std::string lowercase_locant_letter(std::string_view text);
// The pieces between commas, empty pieces kept; "" gives one empty piece.
std::vector<std::string> split_at_commas(std::string_view text);
std::string join_with_commas(const std::vector<std::string>& parts);

// The standard decimal string-to-int conversion (leading blanks and a sign allowed,
// trailing characters ignored), failing with std::invalid_argument "invalid stoi
// argument" or std::out_of_range "stoi argument out of range".
int text_to_int(std::string_view text);
// The number of the text's leading decimal digits, 0 when it has none.
int leading_number(std::string_view text);
// The integer of an attribute, absent read as the empty text.
int int_attribute(const PtNode& node, std::string_view attr);

std::string repeat_text(std::string_view text, int count);

}  // namespace quorvane::naming

namespace quorvane::naming {

// Throws std::runtime_error "ZODEV port: deferred feature: " + text: a construct the
// system knows but does not build.
[[noreturn]] void throw_deferred_feature(std::string_view text);

}  // namespace quorvane::naming
