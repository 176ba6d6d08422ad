/*
 * Builds and joins fragments of names: sort keys for locants, vowel elision, brackets,
 * multipliers, hyphens and the oxy forms of substituent prefixes. The functions work on text and
 * on the rule and vocabulary tables, and keep no changing state between calls. Bracketing rests on
 * is_complex_prefix, which the multiplying and prefix-composing functions ask before they wrap a
 * name. oxy_prefix_of tries the table and the contracted forms first and builds a bracketed
 * general form only when those fail.
 */
#include "naming/oc/base/name_text.h"

#include <cstdlib>
#include <map>
#include <regex>
#include <stdexcept>
#include <tuple>

#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/vocabulary.h"

namespace quorvane::naming::oc {
namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Lower case only, and y counts as a vowel, so a final letter is also elided before "yl".
bool is_vowel_letter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y'; }

const std::string* alkyl_oxy(const std::string& name) {
  return rules_text_find(namer_rules().alkyl_oxy_prefixes.map, name);
}

}  // namespace

void raise_text_error(const std::string& message) { throw std::runtime_error("oc_text: " + message); }

// Kind decides first, then the number by value, then the letters: "2" comes before "10", "4"
// before "4a", and a text without digits after them all.
bool LocantSortKey::operator<(const LocantSortKey& o) const {
  return std::tie(kind, number, letters) < std::tie(o.kind, o.number, o.letters);
}
bool LocantSortKey::operator==(const LocantSortKey& o) const {
  return kind == o.kind && number == o.number && letters == o.letters;
}

LocantSortKey locant_sort_key(const std::string& locant) {
  // The part before the first "(" fully matching ^(\d+)([a-zA-Z]*)$ gives the
  // number and its letters; else the first run of digits anywhere; else no number.
  const std::string head = locant.substr(0, locant.find('('));
  size_t digits = 0;
  while (digits < head.size() && is_ascii_digit(head[digits])) ++digits;
  bool letters_only = digits > 0;
  for (size_t i = digits; i < head.size() && letters_only; ++i)
    letters_only = (head[i] >= 'a' && head[i] <= 'z') || (head[i] >= 'A' && head[i] <= 'Z');
  // strtod accepts a digit run of any length without throwing, where std::stoi would throw on
  // overflow.
  if (letters_only) return {1, std::strtod(head.substr(0, digits).c_str(), nullptr), head.substr(digits)};
  // Here the whole text is kept as the letters: "1'" gives {1, 1, "1'"} and sorts after "1", whose
  // letters are empty, while "N" has no digits and falls through to kind 2.
  const size_t first = locant.find_first_of("0123456789");
  if (first != std::string::npos) {
    size_t end = first;
    while (end < locant.size() && is_ascii_digit(locant[end])) ++end;
    return {1, std::strtod(locant.substr(first, end - first).c_str(), nullptr), locant};
  }
  return {2, 0.0, locant};
}

// Drops one letter at most, and only before a vowel: with 'a', "oxa" + "ole" gives "oxole", while
// "oxa" + "cycle" stays whole.
std::string elide_and_join(const std::string& stem, const std::string& ending, char letter) {
  if (!stem.empty() && !ending.empty() && stem.back() == letter && is_vowel_letter(ending.front()))
    return stem.substr(0, stem.size() - 1) + ending;
  return stem + ending;
}

std::string join_eliding_final_a(const std::string& stem, const std::string& ending) {
  return elide_and_join(stem, ending, 'a');
}

bool starts_with_vowel(const std::string& text) {
  if (text.empty()) return false;
  const char c = char(text.front() >= 'A' && text.front() <= 'Z' ? text.front() - 'A' + 'a' : text.front());
  return is_vowel_letter(c);
}

bool is_fully_parenthesized(const std::string& text) {
  if (text.empty() || text.front() != '(' || text.back() != ')') return false;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')') --depth;
    // The first return to depth 0 settles it: in "(a)(b)" that happens at the third character, not
    // the last, so the outer marks are no pair and the result is false.
    if (depth == 0) return i + 1 == text.size();
  }
  return false;
}

std::string strip_outer_parentheses(const std::string& text) {
  if (text.size() > 1 && text.front() == '(' && text.back() == ')') return text.substr(1, text.size() - 2);
  return text;
}

bool is_complex_prefix(const std::string& name) {
  if (name.empty()) raise_text_error("is_complex_prefix on an empty name");
  if (name.find('(') != std::string::npos || is_ascii_digit(name.front()) ||
      name.find('-') != std::string::npos || name.find(' ') != std::string::npos)
    return true;
  // A name that itself opens like a simple multiplier must not get another one directly in front,
  // as the two would read as one number or count.
  for (const auto& [count, entry] : multiplier_table())
    if (name.compare(0, entry.simple.size(), entry.simple) == 0) return true;
  return false;
}

std::string multiply_prefix(const std::string& name, int32_t count, bool force_brackets) {
  const bool complex = is_complex_prefix(name);
  if (count == 1) {
    // A count of 1 writes no multiplier, so only the brackets are at stake, and a name already
    // enclosed is not enclosed twice.
    if ((!force_brackets && !complex) || is_fully_parenthesized(name)) return name;
    return "(" + name + ")";
  }
  // force_brackets has no effect from here on; a plain name takes the simple multiplier without
  // brackets.
  if (!complex) return simple_multiplier(count) + name;
  if (is_fully_parenthesized(name)) return complex_multiplier(count) + name;
  return complex_multiplier(count) + "(" + name + ")";
}

std::string join_multiplied_prefixes(const std::vector<std::string>& names) {
  // The map merges duplicates and yields the names in text order, so the result does not depend on
  // the order of the input.
  std::map<std::string, int32_t> counts;
  for (const std::string& n : names) ++counts[n];
  if (counts.empty()) return "";
  // With several different names, a single occurrence is bracketed too, which keeps the borders
  // visible: "methyl" and "ethyl" give "(ethyl)(methyl)".
  const bool force = counts.size() > 1 || is_complex_prefix(counts.begin()->first);
  std::string out;
  for (const auto& [name, count] : counts) out += multiply_prefix(name, count, force);
  return out;
}

bool begins_with_italic_prefix(const std::string& name) {
  // One to four lower-case letters and a hyphen before the rest of the word:
  // "s-indacene", "as-indacene".
  size_t i = 0;
  while (i < name.size() && i < 5 && name[i] >= 'a' && name[i] <= 'z') ++i;
  // The scan stops after five letters, enough to reject a longer run. "tert-butyl" passes as well,
  // with i = 4.
  return i >= 1 && i <= 4 && i + 1 < name.size() && name[i] == '-' && name[i + 1] >= 'a' && name[i + 1] <= 'z';
}

bool needs_hyphen_join(const std::string& left, const std::string& right) {
  if (left.empty() || right.empty()) return false;
  if (is_ascii_digit(right.front()) || begins_with_italic_prefix(right)) return true;
  // An N-locant: N, N', or N with the position of its group (N2, N4a, N4').
  if (right.front() == 'N') {
    // In "N4a-methyl" the scan passes 4 and a and stops at the hyphen, so the answer is true.
    // Letters are skipped only after a digit, so a word that merely starts with N is not taken for
    // a locant.
    size_t i = 1;
    while (i < right.size() && is_ascii_digit(right[i])) ++i;
    if (i > 1)
      while (i < right.size() && right[i] >= 'a' && right[i] <= 'z') ++i;
    while (i < right.size() && right[i] == '\'') ++i;
    if (i < right.size() && (right[i] == ',' || right[i] == '-')) return true;
  }
  return is_ascii_digit(left.back());
}

bool hydroxyalkyl_oxy_prefix(const std::string& name, std::string& out) {
  if (name.size() <= 6 || name.find("hydroxy") == std::string::npos) return false;
  for (const auto& [length, entry] : alkane_stem_table()) {
    // "2-hydroxyethyl" matches the stem "eth", leaves the head "2-hydroxy" and becomes
    // "(2-hydroxyethoxy)". out is written only on success.
    const std::string ending = entry.stem + "yl";
    if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
      const std::string head = name.substr(0, name.size() - ending.size());
      out = head.empty() ? entry.stem + "oxy" : "(" + head + entry.stem + "oxy)";
      return true;
    }
  }
  return false;
}

bool is_compound_acyl_prefix(const std::string& name) {
  // The name must be longer than the tail, so a bare "carbonyl" is not compound.
  for (const char* tail : {"carbonyl", "sulfonyl", "sulfinyl", "carbonothioyl", "carbamoyl", "sulfamoyl"})
    if (name.size() > std::string(tail).size() && ends_with(name, tail)) return true;
  return false;
}

namespace {

// The head of `name` before `root` when it ends a prefix of its own (chloro,
// 2-methyl, (4-nitrophenyl)): cyclo-, iso-, bi- and neo- make other parents, and
// "m" + ethyl is methyl.
bool prefix_head_before(const std::string& name, const std::string& root, std::string& head) {
  // The size test also guarantees a non-empty head, which head.back() below requires.
  if (name.size() <= root.size() || !ends_with(name, root)) return false;
  head = name.substr(0, name.size() - root.size());
  const char last = head.back();
  if (last != ')' && last != ']' && last != 'o' && last != 'y' && last != 'l') return false;
  for (const char* other : {"cyclo", "iso", "bi", "neo"})
    if (ends_with(head, other)) return false;
  return true;
}

}  // namespace

bool contracted_oxy_prefix(const std::string& name, std::string& out) {
  // "methyl" must stand before "ethyl": the first ending that fits decides, and "chloromethyl"
  // tried as ethyl would leave "chlorom" and be refused. As methyl it leaves "chloro" and gives
  // "(chloromethoxy)".
  static const std::pair<const char*, const char*> stems[] = {
      {"methyl", "methoxy"}, {"ethyl", "ethoxy"}, {"propyl", "propoxy"}, {"butyl", "butoxy"}, {"phenyl", "phenoxy"}};
  for (const auto& [yl, oxy] : stems) {
    if (!ends_with(name, yl)) continue;
    std::string head;
    if (!prefix_head_before(name, yl, head)) return false;
    out = "(" + head + oxy + ")";
    return true;
  }
  return false;
}

bool is_substituted_substituent(const std::string& name) {
  for (const char* root : {"methylidene", "methyl", "ethyl", "propyl", "butyl", "phenyl"}) {
    if (!ends_with(name, root)) continue;
    std::string head;
    // The first root that fits decides, so the longer "methyl" is listed before "ethyl".
    // "2-chloroethyl" gives true; a bare "ethyl" has no head and gives false.
    return prefix_head_before(name, root, head);
  }
  return false;
}

// Goes from the most specific form to the most general, and the order matters: the last line would
// turn "chloromethyl" into "(chloromethyloxy)" if the contraction were not tried before it. The
// table is asked twice, for the name as given and without its outer brackets.
std::string oxy_prefix_of(const std::string& name) {
  if (const std::string* v = alkyl_oxy(name)) return *v;
  const std::string inner = strip_outer_parentheses(name);
  if (const std::string* v = alkyl_oxy(inner)) return *v;
  std::string out;
  if (hydroxyalkyl_oxy_prefix(inner, out)) return out;
  if (contracted_oxy_prefix(inner, out)) return out;
  if (is_complex_prefix(inner)) return "((" + inner + ")oxy)";
  // A compound acyl name may look simple to is_complex_prefix, yet it needs its own brackets:
  // "methylsulfonyl" gives "((methylsulfonyl)oxy)".
  if (is_compound_acyl_prefix(inner)) return "((" + inner + ")oxy)";
  return "(" + inner + "oxy)";
}

std::string compose_heteroatom_prefix(const std::string& lead, const std::string& substituent,
                                      const std::string& ending, bool with_idene) {
  // Outer brackets are removed first so that they are not doubled. With an empty lead and
  // "sulfanyl", "ethyl" gives "(ethylsulfanyl)" and "(2-chloroethyl)" gives
  // "((2-chloroethyl)sulfanyl)".
  const std::string inner = strip_outer_parentheses(substituent);
  const std::string tail = ending + (with_idene ? "idene" : "");
  if (is_complex_prefix(inner)) return "(" + lead + "(" + inner + ")" + tail + ")";
  return "(" + lead + inner + tail + ")";
}

std::string hyphenate_stereo_descriptors(const std::string& name) {
  // The letter after the bracket is only looked at, not consumed, so "(2R,3S)butane" becomes
  // "(2R,3S)-butane", and a name that already has the hyphen stays as it is.
  static const std::regex stereo(
      "(\\((?:\\d+[A-Za-z]*[RS]|[EZ])(?:,(?:\\d+[A-Za-z]*[RS]|[EZ]))*\\))(?=[A-Za-z])", std::regex::ECMAScript);
  return std::regex_replace(name, stereo, "$1-");
}

std::set<std::string> indicated_hydrogen_locants(const std::string& name) {
  // ^(\d+[a-z]?H(?:,\d+[a-z]?H)*)- read by hand: the prefix is short and fixed.
  std::set<std::string> out;
  size_t i = 0;
  for (;;) {
    const size_t start = i;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
    if (i == start) return {};
    if (i < name.size() && name[i] >= 'a' && name[i] <= 'z') ++i;
    if (i >= name.size() || name[i] != 'H') return {};
    // Stored without the H: "1H,3H-" gives "1" and "3", and "4aH-" gives "4a".
    out.insert(name.substr(start, i - start));
    ++i;
    if (i < name.size() && name[i] == ',') {
      ++i;
      continue;
    }
    if (i < name.size() && name[i] == '-') return out;
    // A prefix that breaks the pattern anywhere gives an empty set, even if locants were already
    // collected.
    return {};
  }
}

void erase_leading_enclosing_marks(std::string& key) {
  static const std::regex fusion_locants(R"(^\[[0-9a-z',]+\]|^\[[0-9]+'*(?:,[0-9]+'*)*-(?=[a-z]))");
  // Removing one mark can bring another to the front, so passes repeat until one removes nothing:
  // "([4',5']thieno" loses the bracket, then the locants, and ends as "thieno". A repeated pass
  // has always shortened the key, so the loop ends.
  for (bool again = true; again;) {
    size_t n = 0;
    while (n < key.size() && (key[n] == '(' || key[n] == '{' || key[n] == ')')) ++n;
    key.erase(0, n);
    again = n > 0;
    std::smatch f;
    // match_continuous ties the match to the start of the key, so locants further inside stay.
    if (std::regex_search(key, f, fusion_locants, std::regex_constants::match_continuous)) {
      key.erase(0, size_t(f.length(0)));
      again = true;
    } else if (!key.empty() && key[0] == '[') {
      key.erase(0, 1);
      again = true;
    }
  }
}

}  // namespace quorvane::naming::oc
