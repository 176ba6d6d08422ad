/*
 * Turns atoms and ready-made prefixes into name fragments, and reads strings and oxoacid rows from
 * the JSON rule documents. The functions hold no state of their own: molecule, atom sets and namer
 * come in as arguments, and the rule table comes from namer_rules(). A missing JSON member gives
 * an empty string and a missing row gives null, so callers can chain lookups without testing each
 * step.
 */
#include "naming/oc/ions/shortcut_texts.h"

#include <algorithm>
#include <map>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/groups/assembly_texts.h"
#include "naming/oc/ions/alkyl_prefixes.h"
#include "naming/oc/ions/shortcut_walks.h"

namespace quorvane::naming::oc {

std::string simple_substituent_name(const Molecule& m, int atom) {
  const std::string& s = m.atom(atom).symbol;
  if (s == "F") return "fluoro";
  if (s == "Cl") return "chloro";
  if (s == "Br") return "bromo";
  if (s == "I") return "iodo";
  if (s == "C" && m.degree(atom) == 1) return "methyl";
  return "";
}

// Locants are 1-based positions in the order, not atom indices. With order {7, 4, 9} and oxide
// atoms {7, 9} the positions are 1 and 3, and the tail reads " 1,3-dioxide". A single oxide gets
// its locant but no multiplier.
std::string append_oxide_locants(const std::string& base, const std::vector<int>& order,
                                 const std::set<int>& oxide_atoms) {
  if (oxide_atoms.empty()) return base;
  std::vector<int> locants;
  for (const int o : oxide_atoms)
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == o) locants.push_back(int(i) + 1);
  std::sort(locants.begin(), locants.end());
  std::string text;
  for (const int l : locants) text += (text.empty() ? "" : ",") + std::to_string(l);
  const std::string multiplier = locants.size() >= 2 ? simple_multiplier(int32_t(locants.size())) : std::string();
  return base + " " + text + "-" + multiplier + "oxide";
}

std::string json_string_or_empty(const oc_json::Value* value, const std::string& key) {
  const oc_json::Value* member = value ? value->find(key) : nullptr;
  return member && member->kind == oc_json::kString ? member->text : std::string();
}

std::string json_nested_string_or_empty(const oc_json::Value* value, const std::string& first,
                                        const std::string& second) {
  const oc_json::Value* outer = value ? value->find(first) : nullptr;
  return json_string_or_empty(outer, second);
}

// The callback is asked first; an unset callback or an empty answer falls back to the plain alkyl
// namer. Outer brackets are stripped so that callers can count equal names and set their own.
std::string substituent_prefix_via_callback(const Molecule& m, const std::set<int>& component, int root,
                                            int attachment, const std::set<int>& avoid, const SubstituentNamer& namer) {
  if (namer) {
    std::set<int> excluded = avoid;
    // Atoms outside the component join the excluded set, so the recursive namer is told to stay
    // within this component.
    for (const int a : m.atom_indices)
      if (!component.count(a)) excluded.insert(a);
    bool flag = false;
    const std::string name = namer(m, root, excluded, attachment, flag);
    if (!name.empty()) return strip_outer_parentheses(name);
  }
  return alkyl_branch_prefix(m, component, root, attachment);
}

// The map puts the names in byte order and counts duplicates. A name that occurs once beside other
// names asks multiply_prefix for brackets: methyl, ethyl, methyl gives "(ethyl)dimethyl".
std::string multiplied_prefix_list(const std::vector<std::string>& names) {
  std::map<std::string, int> counts;
  for (const std::string& n : names) ++counts[n];
  std::string out;
  for (const auto& [name, count] : counts) out += multiply_prefix(name, count, count == 1 && counts.size() > 1);
  return out;
}

// Groups the locants by name, then orders the groups by prefix_sort_key. Names with equal keys
// keep the map's byte order because the sort is stable. A locant given twice for one name stays
// twice, as in "1,1-", since the multiplier counts locants.
std::string locant_prefix_list(const std::vector<std::pair<int, std::string>>& prefixes) {
  std::map<std::string, std::vector<int>> groups;
  for (const auto& [locant, name] : prefixes) groups[name].push_back(locant);
  std::vector<std::string> names;
  for (const auto& entry : groups) names.push_back(entry.first);
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return prefix_sort_key(a) < prefix_sort_key(b); });
  std::string out;
  for (const std::string& name : names) {
    std::vector<int> locants = groups[name];
    std::sort(locants.begin(), locants.end());
    std::string text;
    for (const int l : locants) text += (text.empty() ? "" : ",") + std::to_string(l);
    text += "-" + multiply_prefix(name, int32_t(locants.size()), false);
    out += (out.empty() ? "" : "-") + text;
  }
  return out;
}

// The bonding number is the sum of the bond orders plus the hydrogens, where explicit_h counts
// just when total_h is zero. Two double and two single bonds without hydrogen give 2 + 2 + 1 + 1 =
// 6, hence "lambda6-" unless 6 is the element's table value.
std::string lambda_prefix_of(const Molecule& m, int atom) {
  int n = 0;
  for (const int nb : m.neighbors(atom)) n += m.bond_order(atom, nb);
  const Molecule::Atom& a = m.atom(atom);
  n += a.total_h != 0 ? a.total_h : a.explicit_h;
  if (n == element_entry(a.symbol).bonding_number) return "";
  return "lambda" + std::to_string(n) + "-";
}

bool prefix_name_less(const std::string& a, const std::string& b) { return prefix_sort_key(a) < prefix_sort_key(b); }

// Rows are tried in table order and the first fit wins. A row without "charge" fits whatever the
// charge is, so it hides later rows with the same centre and counts.
const oc_json::Value* find_oxoacid_spec(const std::string& symbol, int single_o, int double_o, int charge) {
  const oc_json::Value* table = namer_rules().parent_groups.replacement_parent_oxoacid_specs;
  if (!table || table->kind != oc_json::kArray) return nullptr;
  // The row must be taken by reference: its address is returned, and it stays owned by the rule
  // table.
  for (const oc_json::Value& row : table->elements) {
    const oc_json::Value* central = row.find("central");
    const oc_json::Value* single = row.find("single_o");
    const oc_json::Value* doubled = row.find("double_o");
    if (!central || central->kind != oc_json::kString || central->text != symbol || !single || !doubled) continue;
    if (single->as_int() != single_o || doubled->as_int() != double_o) continue;
    const oc_json::Value* want = row.find("charge");
    if (want && want->as_int() != charge) continue;
    return &row;
  }
  return nullptr;
}

const oc_json::Value* oxoacid_spec_of_centre(const Molecule& m, const OxoacidCentre& centre) {
  const auto [single, doubled] = centre.ligand_kind_counts();
  return find_oxoacid_spec(centre.symbol, single, doubled, m.atom(centre.central_atom).charge);
}

}  // namespace quorvane::naming::oc
