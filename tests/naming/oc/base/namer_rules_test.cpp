/*
 * Pins the typed tables that namer_rules() serves: sizes and sample entries, the rows of
 * functional groups with their lookups, and the keys by which other tables refer to those rows.
 * The counts of the overlaid sections equal those of the merged JSON document, such as 99
 * functional groups and 18 direct prefixes, so overlay additions are included. Adding a rule to a
 * counted table means changing its number here as well.
 */
#include "naming/oc/base/namer_rules.h"

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>
#include "support/error_text.h"

namespace quorvane::naming::oc {
namespace {

using ::quorvane::test::error_of;

TEST(NamerRules, CountsOfTheShippedContent) {
  const NamerRules& r = namer_rules();
  // Both calls must give the same object, so references into the tables can be held across calls.
  EXPECT_EQ(&r, &namer_rules());
  EXPECT_EQ(r.functional_groups.rows.size(), 99u);
  EXPECT_EQ(r.functional_groups.rows.back().key, "guanidine");
  EXPECT_EQ(r.parent_groups.chain_external_carbonyl_groups.size(), 24u);
  EXPECT_EQ(r.parent_groups.n_substituent_principal_groups.size(), 21u);
  EXPECT_EQ(r.prefix_groups.direct_group_prefixes.keys.size(), 18u);
  EXPECT_EQ(r.prefix_groups.amide_like_prefix_groups.size(), 7u);
  EXPECT_EQ(r.indicated_hydrogen_retained_names.size(), 15u);
  EXPECT_TRUE(r.indicated_hydrogen_retained_names.count("fluorene"));
  // The key is one less than the number of rings named: 1 gives bicyclo and 9 gives decacyclo.
  EXPECT_EQ(r.polycycle_prefixes.at(1), "bicyclo");
  EXPECT_EQ(r.polycycle_prefixes.at(9), "decacyclo");
  // This table is keyed by ring size, aziridine being a three-membered ring.
  EXPECT_EQ(r.saturated_n_ring_ionic_parents.at(3), "aziridinium");
  EXPECT_EQ(r.parent_selection_criteria.size(), 12u);
  EXPECT_EQ(r.parent_selection_criteria.front(), "ring_cation_count");
  EXPECT_EQ(r.numbering_criteria_ring.front(), "hetero_by_priority");
  EXPECT_EQ(r.numbering_criteria_chain.front(), "principal");
  EXPECT_EQ(r.retained_substituent_stems.at("benzene").first, "phen");
  // These specs stay JSON values and are not turned into typed rows, so their readers work through
  // as_array.
  EXPECT_EQ(r.retained_monocycle_specs->as_array().size(), 23u);
  EXPECT_EQ(r.retained_fused_polycycle_specs->as_array().size(), 27u);
  EXPECT_EQ(r.parent_groups.replacement_parent_oxoacid_specs->as_array().size(), 19u);
  EXPECT_EQ(r.anion_suffix_placements.size(), 8u);
  EXPECT_EQ(r.anion_suffix_placements[1].atom_symbols, std::vector<std::string>{"C"});
  // The pattern needs a locant and stands at the end of the name: in propane-1,3-dione it matches
  // -1,3-dione.
  EXPECT_EQ(r.anion_suffix_placements.back().suffix_pattern,
            "-(?:\\d+(?:,\\d+)*)-(?:dione|diamine|aminium|iminium|diazonium)$");
  // An empty pattern is a legal entry. As a regular expression it would match any text, so users
  // must test for it first.
  EXPECT_EQ(r.anion_suffix_placements.front().suffix_pattern, "");
  EXPECT_EQ(r.postprocess_literal_replacements.size(), 17u);
  EXPECT_EQ(r.postprocess_regex_replacements.size(), 13u);
  // The back-reference keeps the backslash form of the rule document; rule_replacement_format
  // converts it for engines that write $1.
  EXPECT_EQ(r.postprocess_regex_replacements[3].replacement, "\\1");
  EXPECT_EQ(r.postprocess_exact_replacements[0].replacement, "hydrogen cyanide");
  EXPECT_EQ(r.replacement_prefix_order.at("potassa"), 11);
  EXPECT_EQ(r.parent_charge_suffixes.at("N:+").suffix, "ium");
}

TEST(NamerRules, FunctionalGroupRows) {
  const FunctionalGroupTable& t = namer_rules().functional_groups;
  const FunctionalGroupSpec& s = t.at("sulfonamide");
  EXPECT_EQ(s.seniority, 66);
  EXPECT_EQ(s.prefix, "sulfamoyl");
  EXPECT_EQ(s.suffix, "sulfonamide");
  EXPECT_EQ(s.families, (std::vector<std::string>{"amide_like", "n_substitutable"}));
  EXPECT_EQ(t.at("acid_chloride").multiplier_positions, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(t.at("peroxy_ester").multiplier_positions, (std::vector<int32_t>{0}));
  EXPECT_FALSE(t.at("peroxy_ester").has_multi_suffix);
  EXPECT_EQ(t.at("nitro").multiplier_positions, (std::vector<int32_t>{0}));
  // A group may lack a suffix or a seniority, so the has_ flags must be read before the values
  // they guard.
  EXPECT_FALSE(t.at("imino_prefix").has_suffix);
  EXPECT_FALSE(t.at("imino_prefix").has_seniority);
  EXPECT_TRUE(t.at("ketone").suffix_with_locant);
  EXPECT_FALSE(t.at("carboxylic_acid").suffix_with_locant);

  std::string out;
  // The return value tells whether the group has such a prefix. acid_chloride comes back enclosed,
  // nitro stays bare, and anhydride has none.
  EXPECT_TRUE(t.bracketed_prefix("acid_chloride", out));
  EXPECT_EQ(out, "(chlorocarbonyl)");
  EXPECT_TRUE(t.bracketed_prefix("nitro", out));
  EXPECT_EQ(out, "nitro");
  EXPECT_FALSE(t.bracketed_prefix("anhydride", out));
  EXPECT_TRUE(t.direct_prefix("nitrile", out));
  EXPECT_EQ(out, "cyano");
  EXPECT_FALSE(t.direct_prefix("ketone", out));
  // Null stands for a known group without a prefix as well as for an unknown key. Where the two
  // must be told apart, at() throws for the unknown one.
  EXPECT_EQ(t.prefix_of("anhydride"), nullptr);
  EXPECT_EQ(t.prefix_of("no_such_group"), nullptr);
  EXPECT_EQ(t.most_senior({"ketone", "alcohol"}).key, "ketone");
  // Because ties go to the earlier key, the order of the caller's list is part of the input.
  EXPECT_EQ(t.most_senior({"amide", "ring_amide"}).key, "amide") << "the first listed on a tie";
  // nitro is a known group without seniority and unknown_key is no group; with nothing to rank,
  // the message lists both.
  EXPECT_EQ(error_of([&] { t.most_senior({"nitro", "unknown_key"}); }),
            "oc_rules: no seniority metadata for functional-group keys: [nitro, unknown_key]");
  EXPECT_EQ(error_of([&] { t.at("unknown_key"); }), "oc_rules: no such functional group: unknown_key");
  EXPECT_EQ(t.keys_in_family("acid_halide").size(), 8u);
  EXPECT_TRUE(t.keys_in_family("no_such_family").empty());
  EXPECT_EQ(t.keys_in_family("hydrazone").size(), 11u);
  EXPECT_TRUE(t.at("ring_nitrile").in_family("direct_group")) << "an overlay addition counts";
  EXPECT_TRUE(t.at("hydrazide").in_family("chain_external_carbonyl"));
}

TEST(NamerRules, KeyedTablesAndTheSortPattern) {
  const NamerRules& r = namer_rules();
  EXPECT_EQ(rules_text_at(r.halogen_prefixes.map, "Cl"), "chloro");
  // The find form reports a missing key as null, the at form as an exception that names the key.
  EXPECT_EQ(rules_text_find(r.halogen_prefixes.map, "At"), nullptr);
  EXPECT_EQ(error_of([&] { rules_text_at(r.halogen_prefixes.map, "At"); }), "oc_rules: no such key: At");
  // In 2,3-dimethyl the first group takes 2,3 and the second the hyphen, which leaves dimethyl as
  // the part to sort by. In tert-butyl the first group takes tert.
  EXPECT_EQ(r.substituent_sort_prefix_pattern,
            "^((?:(?:[0-9]+[a-z]*'*|[nospmc]'*)(?:,(?:[0-9]+[a-z]*|[nospmc]'*))*|[ezrs]+|sec|tert|t|s|d|l|m|o|p|"
            "alpha|beta|gamma))([-)]+)");
}

TEST(NamerRules, EveryClassSectionNamesAFunctionalGroup) {
  const NamerRules& r = namer_rules();
  const FunctionalGroupTable& t = r.functional_groups;
  // Keys that class sections may name without having a row. A key outside this list that has no
  // row fails the test, which catches a misspelt entry.
  const std::set<std::string> undefined = {"thioether", "aldehyde_imine", "ring_aldehyde_imine"};
  // The braced list of pointers avoids copying the sets and deduces a single type, so a container
  // added here must have the same type as the others.
  for (const auto* set : {&r.prefix_groups.prefix_groups_to_skip, &r.prefix_groups.ester_like_prefix_groups,
                          &r.prefix_groups.amide_like_prefix_groups, &r.parent_groups.n_substituent_principal_groups,
                          &r.parent_groups.chain_external_carbonyl_groups, &r.acid_halide_suffix_keys,
                          &r.parent_groups.hydrazone_principal_groups})
    for (const std::string& key : *set) EXPECT_TRUE(t.find(key) || undefined.count(key)) << key;
}

}  // namespace
}  // namespace quorvane::naming::oc
