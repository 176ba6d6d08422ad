// Names of ring parents with spiro side components: the side components in split
// form (base/spiro_component_split.h) ordered by their parent locant, and the
// spiro[...] and dispiro[...] texts with the components' suffix locants merged into
// the parent's suffix.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/spiro_component_split.h"

namespace quorvane::naming::oc {

struct SpiroComponent {
  std::string parent_locant;
  std::string component_locant;
  std::string name;
  std::vector<std::string> prefixes;
  SuffixPairs suffixes;
};

SpiroComponent normalize_spiro_component(const SpiroComponent& component);
// std::runtime_error "vadezedevuv: spiro parent locant is not numeric: '<locant>'".
int parent_locant_number(const SpiroComponent& component);
bool spiro_component_before(const SpiroComponent& a, const SpiroComponent& b);
void order_spiro_components(std::vector<SpiroComponent>& components);

// One component gives a spiro[...] name, two a dispiro[...] name; on a parent that
// is itself a "spiro[" parent the components add their prefixes and suffixes only.
// OcUnported for three or more, which every form would leave a ring out of.
// The parent's terminal letter is the tail ("e" for most stems, empty for a name
// such as "2-benzofuran" whose stem is the whole name).
void assemble_spiro_name(const std::string& stem, const std::string& infix, const std::string& suffix,
                         const std::vector<SpiroComponent>& components, std::string& name, std::string& suffix_out,
                         const std::string& tail = "e");
std::string render_suffix_pairs(const SuffixPairs& pairs);
std::string merge_suffix_pairs(const std::string& suffix, const SuffixPairs& pairs);
SuffixPairs mark_suffix_locants(const SuffixPairs& pairs, const std::string& mark);
std::vector<std::string> mark_prefix_primes(const std::vector<std::string>& prefixes, const std::string& mark);
std::vector<std::string> prime_replacement_prefixes(const std::string& name, const std::vector<std::string>& prefixes);
std::string prime_replacement_before_spiro(const std::string& name);
std::string component_attachment_locant(const SpiroComponent& component);
// The component names of a spiro name are cited in alphanumerical order: true
// when the side component comes before the central parent (the letters alone
// count: "cyclohexane" before "1H-indene"). The central parent then takes the
// primed locants.
bool spiro_component_cited_first(const std::string& component, const std::string& central);
// Von Baeyer names and monocycles with their unsaturation ("cyclohex-2-ene")
// stand bare, a name led by its locants takes them in square brackets
// ("[1,3]dioxolane"), any other name with a hyphen or digit parentheses.
std::string bracket_component_name(const std::string& name);


}  // namespace quorvane::naming::oc
