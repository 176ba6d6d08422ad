/*
 * Decides whether a lone locant on a ring parent carries information, by comparing the size of its
 * symmetry orbit with the number of parent positions. The orbit comes from the shared automorphism
 * search.
 */
#include "naming/oc/groups/parent_automorphism.h"

#include <algorithm>

#include "naming/oc/base/name_text.h"
#include "naming/oc/numbering/symmetric_locants.h"

namespace quorvane::naming::oc {

std::set<std::string> equivalent_locants(const NameParts& p, const std::string& locant,
                                         const std::vector<std::string>& locants) {
  return automorphism_orbit(locant, symmetry_context_over(p, locants), locants);
}

bool single_locant_matters(const NameParts& p, const std::vector<std::string>& cited) {
  if (!p.has_parent_name || p.parent_name.empty() || !p.ring_system || p.bicyclo || p.spiro || p.polycyclo)
    return false;
  if (cited.size() != 1) return false;
  // A locant outside the parent's own positions has no orbit to compare, so it is kept.
  if (!p.locant_symbols.count(cited.front())) return true;
  std::vector<std::string> keys;
  for (const auto& [l, symbol] : p.locant_symbols) keys.push_back(l);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const std::string& a, const std::string& b) { return locant_sort_key(a) < locant_sort_key(b); });
  if (keys.size() < 2) return false;
  // In benzene the orbit holds all six positions and the locant is dispensable; in pyridine
  // position 2 maps only onto 2 and 6, so it matters.
  return equivalent_locants(p, cited.front(), keys).size() < keys.size();
}

}  // namespace quorvane::naming::oc
