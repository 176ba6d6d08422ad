// Small text operations of the name generator: locant sort keys, vowel elision,
// complex-prefix tests, multiplied and joined prefixes, parentheses, the hyphen
// rule, "-oxy" forms, heteroatom-centred prefixes and the hyphen after stereo
// descriptors. Failures: std::runtime_error "oc_text: " + message.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace quorvane::naming::oc {

// Orders locants: by kind (1 with a number, 2 without), number, then letters.
struct LocantSortKey {
  int32_t kind = 2;
  double number = 0.0;
  std::string letters;
  bool operator<(const LocantSortKey& o) const;
  bool operator==(const LocantSortKey& o) const;
};

LocantSortKey locant_sort_key(const std::string& locant);

std::string elide_and_join(const std::string& stem, const std::string& ending, char letter);
std::string join_eliding_final_a(const std::string& stem, const std::string& ending);
bool starts_with_vowel(const std::string& text);
bool is_fully_parenthesized(const std::string& text);
std::string strip_outer_parentheses(const std::string& text);
bool is_complex_prefix(const std::string& name);
std::string multiply_prefix(const std::string& name, int32_t count, bool force_brackets);
std::string join_multiplied_prefixes(const std::vector<std::string>& names);
// A word that begins with an italic locant or symbol prefix ("s-indacene",
// "as-indacene"): a prefix written before it keeps its hyphen.
bool begins_with_italic_prefix(const std::string& name);
// Whether a prefix and the word after it are joined by a hyphen: before a digit,
// an N-locant or an italic prefix, and after a digit.
bool needs_hyphen_join(const std::string& left, const std::string& right);
std::string oxy_prefix_of(const std::string& name);
bool hydroxyalkyl_oxy_prefix(const std::string& name, std::string& out);
// Substituted methyl, ethyl, propyl, butyl and phenyl as their contracted oxy
// prefixes: (2-chloroethoxy), (4-nitrophenoxy).
bool contracted_oxy_prefix(const std::string& name, std::string& out);
// A methyl, ethyl, propyl, butyl or phenyl group (or methylidene) with prefixes of
// its own (carboxymethyl, 2-chloroethyl, phenylmethylidene): a compound prefix
// that keeps its enclosing marks inside a further prefix.
bool is_substituted_substituent(const std::string& name);
// An acyl word with a head of its own (methoxycarbonyl, methylsulfonyl): a compound
// prefix that keeps its enclosing marks inside a further prefix.
bool is_compound_acyl_prefix(const std::string& name);
std::string compose_heteroatom_prefix(const std::string& lead, const std::string& substituent,
                                      const std::string& ending, bool with_idene);
// "(2R,3S)butane" -> "(2R,3S)-butane".
std::string hyphenate_stereo_descriptors(const std::string& name);

[[noreturn]] void raise_text_error(const std::string& message);

// The locants of a leading "2H,4H-" prefix, each without its "H" ("5H-..." gives
// {"5"}); empty when the name does not start with one.
std::set<std::string> indicated_hydrogen_locants(const std::string& name);

// Erases the enclosing marks at the front of a lower-cased prefix name as
// alphanumerical order skips them: "(", "[", "{", ")" and a bracketed fusion or
// ring-assembly locant set ("[1,2,4]triazolo", "[1,1'-biphenyl]"), so that the
// prefix is ordered under the first letter of its name.
void erase_leading_enclosing_marks(std::string& key);

}  // namespace quorvane::naming::oc
