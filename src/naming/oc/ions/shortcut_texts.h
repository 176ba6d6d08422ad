// Name pieces the shortcut namers share: the one-word names of terminal halogens
// and methyls, oxide tails, prefix lists with and without locants, lambda
// prefixes, substituent names through the namer callback with an alkyl fallback,
// and lookups in the oxoacid rows and nested templates of the rule documents.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/oc_json.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/base/recursive_naming.h"
#include "naming/oc/ring_systems/oxoacid_centres.h"

namespace quorvane::naming::oc {

// "fluoro", "chloro", "bromo", "iodo", or "methyl" for a carbon with one neighbour.
std::string simple_substituent_name(const Molecule& molecule, int atom);
// base + " 1,2-dioxide" with the oxide atoms' positions in the order as locants.
std::string append_oxide_locants(const std::string& base, const std::vector<int>& order,
                                 const std::set<int>& oxide_atoms);
std::string json_string_or_empty(const oc_json::Value* value, const std::string& key);
std::string json_nested_string_or_empty(const oc_json::Value* value, const std::string& first,
                                        const std::string& second);

std::string substituent_prefix_via_callback(const Molecule& molecule, const std::set<int>& component, int root,
                                            int attachment, const std::set<int>& avoid, const SubstituentNamer& namer);
// Equal names multiplied, distinct names in byte order: "(ethyl)dimethyl".
std::string multiplied_prefix_list(const std::vector<std::string>& names);
// "1,2-dichloro-1-methyl".
std::string locant_prefix_list(const std::vector<std::pair<int, std::string>>& prefixes);
// "lambda5-" for an atom whose bonding number is not its element's standard one.
std::string lambda_prefix_of(const Molecule& molecule, int atom);
bool prefix_name_less(const std::string& a, const std::string& b);
// The first oxoacid row of the rules for the centre, its single- and double-bonded
// oxygen counts and (when the row names one) its charge; null when none.
const oc_json::Value* find_oxoacid_spec(const std::string& symbol, int single_o, int double_o, int charge);
const oc_json::Value* oxoacid_spec_of_centre(const Molecule& molecule, const OxoacidCentre& centre);

}  // namespace quorvane::naming::oc
