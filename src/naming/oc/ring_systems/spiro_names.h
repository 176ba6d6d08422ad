// Names of ring parents with spiro side components: the split of a component's
// name into primed prefixes, bare parent and "ol"/"one" suffix locants; the side
// components taken from the prefix entries and ordered by their parent locant; and
// the spiro[...] and dispiro[...] texts with the components' suffix locants merged
// into the parent's suffix.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quorvane::naming::oc {

using SuffixPairs = std::vector<std::pair<std::string, std::string>>;

struct SpiroComponent {
  std::string parent_locant;
  std::string component_locant;
  std::string name;
  std::vector<std::string> prefixes;
  SuffixPairs suffixes;
};

struct IonicParentInfo {
  int ring_size = 0;
  std::string locant;
  std::string display_name;
};

// Every locant list of the prefix text outside parentheses gets the mark ("2-ethyl-
// 3-methyl" -> "2'-ethyl-3'-methyl"); OcUnported when the text does not begin with
// a locant list, since its locants could not be told from the central parent's.
std::string prime_prefix_locants(const std::string& prefix, const std::string& mark);

// OcUnported for a component name with a stereodescriptor group, which the split
// would drop, and for a prefix text that cannot be primed.
void split_spiro_component_name(const std::string& text, std::vector<std::string>& prefixes, std::string& parent,
                                SuffixPairs& suffixes);
void detach_ol_one_suffix(const std::string& text, std::string& out, SuffixPairs& suffixes);
bool split_von_baeyer_head(const std::string& text, std::string& head);
IonicParentInfo ionic_n_parent_lookup(const std::string& name);
std::string ionic_display_name(const std::string& name);
std::string strip_trailing_hyphens(std::string text);
std::vector<std::string> split_commas(const std::string& text);

SpiroComponent normalize_spiro_component(const SpiroComponent& component);
// std::runtime_error "vadezedevuv: spiro parent locant is not numeric: '<locant>'".
int parent_locant_number(const SpiroComponent& component);
bool spiro_component_before(const SpiroComponent& a, const SpiroComponent& b);
void order_spiro_components(std::vector<SpiroComponent>& components);

// One component gives a spiro[...] name, two a dispiro[...] name. OcUnported for
// three or more, and for components on a parent that is itself a "spiro[" parent:
// either would leave a ring out of the name.
void assemble_spiro_name(const std::string& stem, const std::string& infix, const std::string& suffix,
                         const std::vector<SpiroComponent>& components, std::string& name, std::string& suffix_out);
std::string assemble_dispiro_name(const std::string& core, const std::string& suffix,
                                  const std::vector<SpiroComponent>& components);
std::string render_suffix_pairs(const SuffixPairs& pairs);
std::string merge_suffix_pairs(const std::string& suffix, const SuffixPairs& pairs);
SuffixPairs mark_suffix_locants(const SuffixPairs& pairs, const std::string& mark);
std::vector<std::string> mark_prefix_primes(const std::vector<std::string>& prefixes, const std::string& mark);
std::vector<std::string> prime_replacement_prefixes(const std::string& name, const std::vector<std::string>& prefixes);
std::string prime_replacement_before_spiro(const std::string& name);
std::string component_attachment_locant(const SpiroComponent& component);
std::string bracket_component_name(const std::string& name);

}  // namespace quorvane::naming::oc
