// The split of a spiro side component's whole name into the pieces a spiro name
// needs: its prefixes with primed locants (cited in front of the whole name), the
// bare parent that stands inside the brackets, and the locants of a terminal "ol",
// "one" or "amine" suffix (merged with the central parent's suffix, or cited as a
// prefix below it). Text alone; shared by
// the side-component namers and the spiro name text.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::naming::oc {

using SuffixPairs = std::vector<std::pair<std::string, std::string>>;

struct IonicParentInfo {
  int ring_size = 0;
  std::string locant;
  std::string display_name;
};

// Every locant list of the prefix text outside parentheses gets the mark ("2-ethyl-
// 3-methyl" -> "2'-ethyl-3'-methyl"); OcUnported when the text does not begin with
// a locant list, since its locants could not be told from the central parent's.
std::string prime_prefix_locants(const std::string& prefix, const std::string& mark);

// A component name's leading stereodescriptor group goes to `stereo` ("6R" or
// "1S,3R", unprimed); without `stereo` it is dropped. OcUnported for a prefix text
// that cannot be primed.
// A known parent (the name of the component's bare ring system) is tried before
// the tables.
void split_spiro_component_name(const std::string& text, std::vector<std::string>& prefixes, std::string& parent,
                                SuffixPairs& suffixes, const std::vector<std::string>& known_parents = {},
                                std::string* stereo = nullptr);
void detach_ol_one_suffix(const std::string& text, std::string& out, SuffixPairs& suffixes);
bool split_von_baeyer_head(const std::string& text, std::string& head);
IonicParentInfo ionic_n_parent_lookup(const std::string& name);
std::string ionic_display_name(const std::string& name);
std::string strip_trailing_hyphens(std::string text);
std::vector<std::string> split_commas(const std::string& text);

// "1,3-dioxolane" -> "[1,3]dioxolane"; other names unchanged.
std::string locants_in_brackets(const std::string& name);
// The name without the indicated hydrogen of the given locants ("1H-indene" at 1
// -> "indene").
std::string drop_spiro_indicated_hydrogen(const std::string& name, const std::set<std::string>& spiro_locants);

}  // namespace quorvane::naming::oc
