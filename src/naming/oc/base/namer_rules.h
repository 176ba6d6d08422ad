// NamerRules: the typed view of namer_rules.json (after the overlay is merged),
// one object per process, built on first use and never changed. Every module of
// the generator reads the rule sections through it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/oc_json.h"

namespace quorvane::naming::oc {

// A map that also remembers its keys in document order (a repeated key keeps its
// first value and is listed twice).
struct OrderedTextMap {
  std::map<std::string, std::string> map;
  std::vector<std::string> keys;
};

struct ParentChargeSuffix {
  std::string suffix;
  std::string reason;
};

struct AnionSuffixPlacement {
  std::string key;
  std::string suffix_pattern;
  std::string placement;
  std::string reason;
  std::vector<std::string> atom_symbols{"*"};
};

struct PostprocessReplacement {
  std::string pattern;
  std::string replacement;
  std::string category = "migration";
  std::string reason;
};

struct FunctionalGroupSpec {
  std::string key;
  std::string role;
  std::string prefix;
  bool has_prefix = false;
  std::string suffix;
  bool has_suffix = false;
  bool has_multi_suffix = false;
  std::vector<int32_t> multiplier_positions;
  int32_t seniority = 0;
  bool has_seniority = false;
  bool suffix_with_locant = false;
  bool needs_locant = true;
  std::string perception_handler;
  std::string prefix_handler;
  std::vector<std::string> families;
  std::vector<std::string> component_flags;
  std::vector<std::string> postprocess_tags;

  bool in_family(const std::string& name) const;
};

class FunctionalGroupTable {
 public:
  std::vector<FunctionalGroupSpec> rows;
  std::map<std::string, size_t> index;

  // "no such functional group: " + key when absent.
  const FunctionalGroupSpec& at(const std::string& key) const;
  const FunctionalGroupSpec* find(const std::string& key) const;
  const std::string* prefix_of(const std::string& key) const;
  // The prefix, in parentheses for an acid halide; false without one.
  bool bracketed_prefix(const std::string& key, std::string& out) const;
  // The prefix of a prefix-role group or of a "direct_group" one.
  bool direct_prefix(const std::string& key, std::string& out) const;
  std::set<std::string> keys_in_family(const std::string& family) const;
  // The smallest seniority among the listed keys, the first listed on a tie.
  const FunctionalGroupSpec& most_senior(const std::vector<std::string>& keys) const;
};

struct PrefixGroupTables {
  OrderedTextMap direct_group_prefixes;
  std::set<std::string> prefix_groups_to_skip;
  std::set<std::string> ester_like_prefix_groups;
  std::set<std::string> peroxy_ester_groups;
  std::set<std::string> amide_like_prefix_groups;
  OrderedTextMap amide_prefix_bases;
  std::set<std::string> carboxy_prefix_groups;
  std::set<std::string> cyano_prefix_groups;
  OrderedTextMap acid_halide_prefixes;
  std::set<std::string> peroxy_acid_prefix_groups;
  std::set<std::string> sulfonyl_prefix_groups;
  OrderedTextMap direct_prefix_groups;
};

struct ParentGroupTables {
  std::set<std::string> chain_external_carbonyl_groups;
  std::set<std::string> front_modifier_principal_groups;
  std::set<std::string> n_substituent_principal_groups;
  std::set<std::string> hydrazone_principal_groups;
  std::set<std::string> salt_metal_names;
  OrderedTextMap mononuclear_parent_hydrides;
  OrderedTextMap retained_homonuclear_chain_names;
  const oc_json::Value* replacement_parent_oxoacid_specs = nullptr;
};

struct NamerRules {
  std::set<std::string> indicated_hydrogen_retained_names;
  std::set<std::string> retained_ring_elements;
  std::map<std::string, std::pair<std::string, std::string>> retained_substituent_stems;
  const oc_json::Value* retained_monocycle_specs = nullptr;
  const oc_json::Value* retained_fused_polycycle_specs = nullptr;
  OrderedTextMap alkyl_oxy_prefixes;
  std::set<std::string> simple_sulfanyl_prefixes;
  std::set<std::string> simple_selanyl_prefixes;
  OrderedTextMap halogen_prefixes;
  OrderedTextMap halogen_lambda_suffixes;
  OrderedTextMap ring_descriptor_templates;
  std::map<int32_t, std::string> polycycle_prefixes;
  PrefixGroupTables prefix_groups;
  ParentGroupTables parent_groups;
  std::set<std::string> single_atom_cations;
  OrderedTextMap single_atom_anions;
  OrderedTextMap retained_ionic_n_parents;
  std::map<int32_t, std::string> saturated_n_ring_ionic_parents;
  std::map<std::string, ParentChargeSuffix> parent_charge_suffixes;
  OrderedTextMap replacement_charge_prefixes;
  OrderedTextMap heteroatom_charge_prefixes;
  std::vector<AnionSuffixPlacement> anion_suffix_placements;
  std::map<std::string, int32_t> replacement_prefix_order;
  std::map<std::string, int32_t> unsaturation_order;
  std::set<std::string> acid_halide_suffix_keys;
  std::string substituent_sort_prefix_pattern;
  std::set<std::string> ambiguous_connection_substituent_stems;
  std::vector<std::string> connection_boundary_parent_stems;
  FunctionalGroupTable functional_groups;
  std::vector<PostprocessReplacement> postprocess_literal_replacements;
  std::vector<PostprocessReplacement> postprocess_regex_replacements;
  std::vector<PostprocessReplacement> postprocess_exact_replacements;
  std::vector<std::string> postprocess_acyl_amido_terms;
  std::vector<std::string> postprocess_n_substituted_functional_suffixes;
  std::vector<std::string> parent_selection_criteria;
  std::vector<std::string> parent_seniority_criteria_available;
  std::vector<std::string> numbering_criteria_chain;
  std::vector<std::string> numbering_criteria_ring;
};

// The process-wide rules, built on the first call (a failed build is tried again
// on the next call).
const NamerRules& namer_rules();
// A ketone or its sulfur analogue: either suffix saturates its ring carbon, whose
// hydrogen the name then cites as added hydrogen.
bool is_ketone_class(const std::string& key);
NamerRules build_namer_rules();

// "no such key: " + key when absent.
const std::string& rules_text_at(const std::map<std::string, std::string>& map, const std::string& key);
const std::string* rules_text_find(const std::map<std::string, std::string>& map, const std::string& key);

}  // namespace quorvane::naming::oc
