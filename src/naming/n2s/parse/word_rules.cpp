/*
 * Holds the table of word rules and answers whether one element of a run of words fits one pattern
 * of a rule. The table is built from the baked resource on first use and then shared, in resource
 * order. A match is a chain of tests that stops at the first failure: the type, then the
 * functional group, the kind of ending, the exact value, the regex ending and the closing group.
 * The text tests lower-case the word first, and the regex endings are a fixed set of patterns
 * recognised by their exact text and checked by hand, without a regex engine.
 */
#include "naming/n2s/parse/word_rules.h"

#include <stdexcept>

#include "naming/n2s/parse/grammar_tables.h"

namespace quorvane::naming {
namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
  // The size test must come first: without it the subtraction would wrap around for a text shorter
  // than the suffix, and substr would throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The functional element of a functional term: its last token, closing brackets left out.
const PtNode& functional_element(const PtNode& element) {
  // Only siblings of the last descendant are walked back over, so a term whose last level holds
  // nothing but closing brackets ends in the throw below.
  const PtNode* l = element.children.empty() ? nullptr : element.deepest_last_descendant();
  while (l && (l->name == "closebracket" || l->name == "structuralCloseBracket")) l = l->previous_sibling();
  if (!l) throw std::runtime_error("ZODEV bug: Cannot find the functional element in a functionalTerm");
  return *l;
}

}  // namespace

std::vector<WordRuleSpec> load_word_rules() {
  const int32_t root = baked_resource_root("wordRules.xml");
  if (root < 0) throw std::runtime_error("wordRules.xml not baked into tables");
  std::vector<WordRuleSpec> rules;
  for (int32_t rule : baked_children_named(root, "wordRule")) {
    WordRuleSpec spec{std::string(baked_node_attribute(rule, "name")), std::string(baked_node_attribute(rule, "type")), {}};
    for (int32_t w : baked_children_named(rule, "word")) {
      auto a = [&](std::string_view name) { return std::string(baked_node_attribute(w, name)); };
      // The values fill WordPattern by position, so this order must stay that of its fields; all
      // are strings, and a swap would compile unnoticed.
      spec.words.push_back({a("type"), a("endsWith"), a("endsWithRegex"), a("value"), a("functionalGroupType"),
                            a("functionalGroupSubType"), a("endsWithGroupType"), a("endsWithGroupSubType")});
    }
    rules.push_back(std::move(spec));
  }
  return rules;
}

// The static is initialised once, even with concurrent first callers. If loading throws, it stays
// uninitialised and the next call tries again.
const std::vector<WordRuleSpec>& word_rules() {
  static const std::vector<WordRuleSpec> rules = load_word_rules();
  return rules;
}

// All conditions that are set must hold together. A pattern with nothing but a type accepts each
// element of that type.
bool element_matches(const PtNode& e, const WordPattern& p) {
  if (e.attribute_or("type", "") != p.type) return false;
  if (!p.functional_group_type.empty() || !p.functional_group_sub_type.empty()) {
    // A functional group condition can only be met by a functionalTerm, so a pattern that pairs it
    // with another type matches nothing.
    if (e.attribute_or("type", "") != "functionalTerm") return false;
    const PtNode& f = functional_element(e);
    if (!p.functional_group_type.empty() && f.attribute_or("type", "") != p.functional_group_type) return false;
    if (!p.functional_group_sub_type.empty() && f.attribute_or("subType", "") != p.functional_group_sub_type)
      return false;
  }
  if (!p.ends_with.empty() && !word_ends_with(e, p.ends_with)) return false;
  // Only the element's side is lower-cased, so the value in the table has to be lower case already
  // to match at all.
  if (!p.value.empty() && to_lower_ascii(e.attribute_or("value", "")) != p.value) return false;
  if (!p.ends_with_regex.empty() && !matches_ends_with_regex(p.ends_with_regex, e.attribute_or("value", "")))
    return false;
  if (!p.ends_with_group_type.empty()) {
    const PtNode* g = ends_with_group(e);
    if (!g || g->attribute_or("type", "") != p.ends_with_group_type) return false;
  }
  if (!p.ends_with_group_sub_type.empty()) {
    const PtNode* g = ends_with_group(e);
    if (!g || g->attribute_or("subType", "") != p.ends_with_group_sub_type) return false;
  }
  return true;
}

// Knows two endings, "acid" and "ateGroup"; another ending yields false without an error. The
// decision rests on the last token that is not a closing bracket or an isotope specification, not
// on the word's text.
bool word_ends_with(const PtNode& element, std::string_view ending) {
  const PtNode* l = element.children.empty() ? nullptr : element.deepest_last_descendant();
  while (l && (l->name == "closebracket" || l->name == "structuralCloseBracket" || l->name == "isotopeSpecification"))
    l = l->previous_sibling();
  if (!l) return false;
  if (ending == "acid") {
    if (l->name == "suffix") return is_acid_ending(l->attribute_or("value", ""));
    // A group must carry functionalIDs as well as the right ending; an amino acid counts by its
    // type, whatever its name ends in.
    if (l->name == "group")
      return l->attribute("functionalIDs") &&
             (is_acid_ending(l->value) || l->attribute_or("type", "") == "aminoAcid");
    return false;
  }
  if (ending == "ateGroup") {
    if (l->name == "group") return l->attribute("functionalIDs") && is_ate_ending(l->value);
    // Looks back through the earlier suffixes of the same parent, so one that qualifies is found
    // even behind others that do not. "olate" has to be excluded by name, since is_ate_ending
    // would accept it.
    while (l && l->name == "suffix") {
      const std::string v = l->attribute_or("value", "");
      if ((is_ate_ending(v) && v != "olate") || v == "glycoside") return true;
      const PtNode* earlier = l->previous_sibling();
      while (earlier && earlier->name != "suffix") earlier = earlier->previous_sibling();
      l = earlier;
    }
    return false;
  }
  return false;
}

bool is_acid_ending(std::string_view text) {
  std::string t = to_lower_ascii(text);
  if (ends_with(t, "ic") || ends_with(t, "ous")) return true;
  // The form with the space is tried first: "sulfuric acid" loses five characters and leaves
  // "sulfuric". Cutting only "acid" would leave a trailing space and the last test would fail.
  if (ends_with(t, " acid")) t.resize(t.size() - 5);
  else if (ends_with(t, "acid")) t.resize(t.size() - 4);
  else return false;
  return ends_with(t, "ic") || ends_with(t, "ous");
}

// A final "e" is optional: "sulfate" becomes "sulfat" and "sulfite" becomes "sulfit", and both
// pass, as does "amide" through "amid".
bool is_ate_ending(std::string_view text) {
  std::string t = to_lower_ascii(text);
  if (!t.empty() && t.back() == 'e') t.pop_back();
  return ends_with(t, "at") || ends_with(t, "it") || ends_with(t, "amid");
}

std::string strip_closing_brackets(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && (text[n - 1] == ']' || text[n - 1] == ')' || text[n - 1] == '}')) --n;
  return std::string(text.substr(0, n));
}

// Each pattern is compared as literal text, so a pattern reworded in the table reaches the throw
// at the end even if it means the same.
bool matches_ends_with_regex(std::string_view pattern, std::string_view word) {
  const std::string w = to_lower_ascii(word);
  // Tested on the word with its brackets, unlike most patterns below: a word ending in "ic)"
  // passes here.
  if (pattern == "(?<!ic|ous)") return !ends_with(w, "ic") && !ends_with(w, "ous");
  const std::string bare = strip_closing_brackets(w);
  if (pattern == "(diyl|ylen[e]?)[\\]\\)\\}]*")
    return ends_with(bare, "diyl") || ends_with(bare, "ylen") || ends_with(bare, "ylene");
  // Anchored at both ends, so the whole word must fit: "N,N-diacetic acid" loses "n,n-" and then
  // "diacet", and the rest "ic acid" is in the list.
  if (pattern == "^(N,N-)?diacet(ic[ ]?acid|at[e]?)") {
    std::string_view rest = w;
    if (starts_with(rest, "n,n-")) rest.remove_prefix(4);
    if (!starts_with(rest, "diacet")) return false;
    rest.remove_prefix(6);
    return rest == "ic acid" || rest == "icacid" || rest == "at" || rest == "ate";
  }
  if (pattern == "amid[e]?[\\]\\)\\}]*") return ends_with(bare, "amid") || ends_with(bare, "amide");
  if (pattern == "ol[\\]\\)\\}]*") return ends_with(bare, "ol");
  constexpr std::string_view kTail = ")[\\]\\)\\}]*";
  // The general form, a list of plain endings before optional closing brackets. The tail is ten
  // characters and the opening bracket one, so a length above 11 guarantees something between
  // them. A list with anything but lower-case letters and bars falls through to the throw.
  if (pattern.size() > 11 && pattern[0] == '(' && ends_with(pattern, kTail)) {
    const std::string_view inner = pattern.substr(1, pattern.size() - 1 - kTail.size());
    bool plain = !inner.empty();
    for (char c : inner) plain = plain && ((c >= 'a' && c <= 'z') || c == '|');
    if (plain) {
      size_t start = 0;
      // The bound is inclusive so that a start just past a final bar still ends regularly; the
      // empty alternative found there is skipped, as it would match each word.
      while (start <= inner.size()) {
        const size_t bar = inner.find('|', start);
        const std::string_view alt = inner.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        if (!alt.empty() && ends_with(bare, alt)) return true;
        if (bar == std::string_view::npos) break;
        start = bar + 1;
      }
      return false;
    }
  }
  throw std::runtime_error("Unsupported wordRules endsWithRegex: " + std::string(pattern));
}

// Takes the last descendant if it is a group, else the last group among its siblings, as when a
// suffix follows the group. Null when neither exists, which callers treat as no match.
PtNode* ends_with_group(const PtNode& element) {
  if (element.children.empty()) return nullptr;
  PtNode* l = element.deepest_last_descendant();
  if (l->name == "group") return l;
  if (!l->parent) return nullptr;
  const auto groups = l->parent->children_named("group");
  return groups.empty() ? nullptr : groups.back();
}

}  // namespace quorvane::naming
