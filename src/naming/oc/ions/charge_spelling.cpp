/*
 * Adds the negative charges to a name that already carries its cation endings. A zwitterion step
 * first places ring nitrogen anions before a closing "-ium" group; then each negative atom goes
 * through a fixed series of suffix rules, with a stem fallback when none of them applies. Text
 * flows from step to step, and a step that does not fit hands it on unchanged.
 */
#include "naming/oc/ions/charge_spelling.h"

#include <algorithm>
#include <deque>
#include <regex>

#include "naming/oc/base/rule_regex.h"
#include "naming/oc/ions/anion_spelling.h"

namespace quorvane::naming::oc {

std::string apply_charge_spelling(const std::string& name, const Molecule& m, const std::vector<int>& atoms,
                                  const LocantMap& locants, const std::string& retained_parent) {
  // The stacking runs first because it declines any name that already holds "-ide", which the
  // anion rules below may add.
  std::string text = apply_ring_parent_nitrogen_zwitterion_stack(name, m, atoms, locants);
  for (const ChargeSite& site : collect_charge_sites(m, atoms, locants))
    if (site.charge <= 0) text = apply_anion_site_spelling(text, site, retained_parent);
  return text;
}

std::string apply_anion_site_spelling(const std::string& name, const ChargeSite& site,
                                      const std::string& retained_parent) {
  // The rules take a map of sites; a map with one entry makes them treat one charged atom at a
  // time.
  const ChargeSiteMap sites{{site.locant, {site.element}}};
  static const char* const kinds[] = {"ketone_to_oxo_ide",
                                      "aldehyde_to_ide_al",
                                      "carbaldehyde_suffix_ide",
                                      "dinitrile_suffix_ide",
                                      "mononitrile_suffix_ide",
                                      "locanted_carbonitrile_suffix_ide",
                                      "terminal_carbonitrile_suffix_ide",
                                      "terminal_characteristic_suffix_ide"};
  std::string text = name;
  // Each rule sees the text left by the one before, so the order of the kinds is part of the
  // result.
  for (const char* kind : kinds) text = apply_anion_rule_kind(text, sites, kind);
  text = apply_substituent_parent_yl_ide(text, sites);
  // The fallback is kept for a site that no rule touched; otherwise the same charge could be
  // spelled twice.
  if (text != name) return text;
  return apply_stem_ide_fallback(name, retained_parent, sites);
}

std::string apply_ring_parent_nitrogen_zwitterion_stack(const std::string& name, const Molecule& m,
                                                        const std::vector<int>& atoms, const LocantMap& locants) {
  if (name.find("-ium") == std::string::npos || name.find("-ide") != std::string::npos) return name;
  const std::set<int> s(atoms.begin(), atoms.end());
  if (!has_unsaturated_ring(m, s)) return name;
  std::vector<ChargeSite> pos, neg;
  for (const ChargeSite& site : collect_charge_sites(m, atoms, locants))
    if (site.element == "N") (site.charge < 0 ? neg : pos).push_back(site);
  if (pos.empty() || neg.empty()) return name;
  std::vector<std::string> pos_locants, neg_locants;
  for (const ChargeSite& site : pos) pos_locants.push_back(site.locant);
  for (const ChargeSite& site : neg) neg_locants.push_back(site.locant);
  const std::string p = join_sorted_locants(pos_locants);
  // The joined cation locants must match the closing group in full: with cations at 1 and 3 the
  // name has to end in "-1,3-ium".
  if (!name_ends_with_ium_at(name, p)) return name;
  // Each anion needs at least one cation within reach; a single distant anion leaves the whole
  // name as it was.
  for (const ChargeSite& n : neg)
    if (std::none_of(pos.begin(), pos.end(),
                     [&](const ChargeSite& q) { return linked_within_three_bonds(m, s, n.atom, q.atom); }))
      return name;
  // With an anion at 2 and cations at 1 and 3, "-1,3-ium" is replaced by "-2-ide-1,3-ium".
  const std::string replacement = "-" + join_sorted_locants(neg_locants) + "-ide-" + p + "-ium";
  return regex_replace_first(name, cached_regex("-" + regex_escape(p) + R"(-ium\b)"),
                             [&](const std::smatch&) { return replacement; });
}

// Finds a ring by counting: atoms without a ring have fewer bonds than atoms, so six atoms with
// six bonds hold a ring and six with five need not. The multiple bond may lie anywhere in the set,
// not just in the ring. Testing a < b counts each bond once.
bool has_unsaturated_ring(const Molecule& m, const std::set<int>& s) {
  if (s.size() < 3) return false;
  size_t bonds = 0;
  bool multiple = false;
  for (const int a : s)
    for (const int b : m.neighbors(a))
      if (s.count(b) && a < b) {
        ++bonds;
        if (const Molecule::Bond* bond = m.bond_between(a, b); bond && bond->order > 1) multiple = true;
      }
  return bonds >= s.size() && multiple;
}

bool linked_within_three_bonds(const Molecule& m, const std::set<int>& s, int from, int to) {
  const std::vector<int>& first = m.neighbors(from);
  // Direct neighbours pass whatever their bond order; the order test applies to the longer walk
  // below.
  if (std::find(first.begin(), first.end(), to) != first.end()) return true;
  std::set<int> seen{from};
  std::deque<std::pair<int, int>> queue{{from, 0}};
  while (!queue.empty()) {
    const auto [atom, depth] = queue.front();
    queue.pop_front();
    // Atoms at depth 3 are not expanded, so a target is found at depth 3 at the latest.
    if (depth >= 3) continue;
    for (const int g : m.neighbors(atom)) {
      if (!s.count(g) || seen.count(g)) continue;
      const Molecule::Bond* bond = m.bond_between(atom, g);
      if (!bond || (bond->order != 1 && bond->order != 2)) continue;
      if (g == to) return true;
      seen.insert(g);
      queue.emplace_back(g, depth + 1);
    }
  }
  return false;
}

bool name_ends_with_ium_at(const std::string& name, const std::string& locants) {
  std::smatch m;
  if (!std::regex_search(name, m, cached_regex("-" + regex_escape(locants) + R"(-ium\b)"))) return false;
  // The search stops at the leftmost group, so an earlier group with the same locants makes this
  // false even if the name also ends in one.
  return size_t(m.position(0) + m.length(0)) == name.size();
}

}  // namespace quorvane::naming::oc
