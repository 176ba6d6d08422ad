/*
 * Decides how the positive charge of a parent skeleton is put into its name and builds the suffix
 * text for it. The charge is cited by a retained ionic name, by a ring-size name, by a charged
 * "aza" prefix or by suffixes, and cation_suffix_locants keeps these routes apart by leaving out
 * what another route already cites. Its result feeds cation_suffix_operations, which
 * with_cation_suffixes turns into text. Each query works from the const NameParts and the tables
 * of namer_rules(), so nothing is remembered between calls.
 */
#include "naming/oc/groups/cation_suffixes.h"

#include <algorithm>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/vocabulary.h"

namespace quorvane::naming::oc {
namespace {

bool has_retained_parent(const NameParts& p) { return p.has_parent_name && !p.parent_name.empty(); }

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : ",") + t;
  return out;
}

}  // namespace

bool is_onium_element(const std::string& symbol) {
  static const std::set<std::string> elements = {"N", "O", "S", "Se", "Te", "P", "As", "Sb", "Bi"};
  return elements.count(symbol) > 0;
}

std::vector<ChargedAtom> charged_nitrogen_atoms(const NameParts& p) {
  std::vector<ChargedAtom> out;
  for (const ChargedAtom& c : p.charged_atoms)
    if (c.symbol == "N" && c.charge > 0) out.push_back(c);
  return out;
}

std::vector<ChargedAtom> charged_onium_atoms(const NameParts& p) {
  std::vector<ChargedAtom> out;
  for (const ChargedAtom& c : p.charged_atoms)
    if (c.charge > 0 && is_onium_element(c.symbol)) out.push_back(c);
  return out;
}

std::vector<std::string> aza_replacement_locants(const NameParts& p) {
  std::vector<std::string> out;
  for (const PrefixEntry& e : p.replacement_prefixes)
    if (e.text == "aza") out.insert(out.end(), e.locants.begin(), e.locants.end());
  return out;
}

// Needs exactly one charged nitrogen and one "aza" locant in a plain monocycle without multiple
// bonds, and a table entry for its atom count. The output is written only when the result is true.
bool saturated_n_ring_ionic_parent(const NameParts& p, std::string& out) {
  if (has_retained_parent(p) || !p.ring_system || p.bicyclo || p.spiro || p.polycyclo || !p.multiple_bonds.empty() ||
      charged_nitrogen_atoms(p).size() != 1 || aza_replacement_locants(p).size() != 1)
    return false;
  const auto& table = namer_rules().saturated_n_ring_ionic_parents;
  const auto it = table.find(p.parent_atom_count);
  if (it == table.end()) return false;
  out = it->second;
  return true;
}

// The charge is tested as well as the name, so a neutral parent listed in the map does not count
// as ionic.
bool uses_retained_ionic_n_parent(const NameParts& p) {
  return p.has_parent_name && rules_text_find(namer_rules().retained_ionic_n_parents.map, p.parent_name) &&
         !charged_nitrogen_atoms(p).empty();
}

bool parent_carries_own_ending(const NameParts& p) {
  if (has_retained_parent(p)) return true;
  std::string ignored;
  return saturated_n_ring_ionic_parent(p, ignored);
}

// Holds at most one locant. With charges at 1 and 4 and "aza" at 1 and 4 it is empty, and both
// atoms go on to the suffixes.
std::set<std::string> charged_aza_locants(const NameParts& p) {
  std::string ignored;
  if (has_retained_parent(p) || saturated_n_ring_ionic_parent(p, ignored)) return {};
  std::set<std::string> charged;
  for (const ChargedAtom& c : charged_nitrogen_atoms(p)) charged.insert(c.locant);
  if (charged.empty()) return {};
  const std::vector<std::string> aza = aza_replacement_locants(p);
  if (aza.size() == 1 && charged.count(aza[0])) return {aza[0]};
  return {};
}

// Empty when the parent name itself expresses the charge; otherwise the charge would be cited
// twice.
std::vector<std::string> cation_suffix_locants(const NameParts& p) {
  if (uses_retained_ionic_n_parent(p)) return {};
  std::string ignored;
  if (saturated_n_ring_ionic_parent(p, ignored)) return {};
  const std::set<std::string> excluded = charged_aza_locants(p);
  std::vector<std::string> out;
  for (const ChargedAtom& c : charged_onium_atoms(p))
    if (!excluded.count(c.locant)) out.push_back(c.locant);
  std::stable_sort(out.begin(), out.end(),
                   [](const std::string& a, const std::string& b) { return locant_sort_key(a) < locant_sort_key(b); });
  return out;
}

std::vector<ParentSuffixOperation> cation_suffix_operations(const NameParts& p) {
  std::vector<std::string> locants = cation_suffix_locants(p);
  if (locants.empty()) return {};
  // The lookup throws if the rules lack this key. The entry serves every onium element, not just
  // nitrogen.
  const ParentChargeSuffix& entry = namer_rules().parent_charge_suffixes.at("N:+");
  ParentSuffixOperation op;
  op.operation = "parent-n-cation-suffix";
  op.reason = entry.reason;
  op.suffix = entry.suffix;
  op.locants = std::move(locants);
  op.charge = 1;
  op.charge_count = 1;
  // The set makes the symbols unique and sorted, whatever the atom order.
  std::set<std::string> symbols;
  for (const ChargedAtom& c : charged_onium_atoms(p)) symbols.insert(c.symbol);
  op.atom_symbols.assign(symbols.begin(), symbols.end());
  return {op};
}

std::string multiplied_name(const ParentSuffixOperation& op) {
  return op.locants.size() > 1 ? simple_multiplier(int32_t(op.locants.size())) + op.suffix : op.suffix;
}

// Locants 1 and 4 with the suffix "ium" give "-1,4-diium", followed by the ending.
std::string with_cation_suffixes(const NameParts& p, const std::string& ending) {
  std::string out;
  for (const ParentSuffixOperation& op : cation_suffix_operations(p))
    out += "-" + joined(op.locants) + "-" + multiplied_name(op);
  return out + ending;
}

}  // namespace quorvane::naming::oc
