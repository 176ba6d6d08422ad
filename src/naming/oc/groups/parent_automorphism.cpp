#include "naming/oc/groups/parent_automorphism.h"

#include <algorithm>
#include <functional>

#include "naming/oc/base/name_text.h"

namespace quorvane::naming::oc {
namespace {

int adjacency_of(const LocantAdjacency& adjacency, const std::string& p, const std::string& q) {
  const auto row = adjacency.find(p);
  if (row == adjacency.end()) return 0;
  const auto cell = row->second.find(q);
  return cell == row->second.end() ? 0 : cell->second;
}

}  // namespace

bool has_parent_automorphism_mapping(const std::string& from, const std::string& to,
                                     const std::vector<std::string>& locants, const LocantLabels& labels,
                                     const LocantAdjacency& adjacency) {
  std::map<std::string, std::string> mapping{{from, to}};
  std::set<std::string> used{to};
  std::function<bool()> step = [&]() -> bool {
    if (mapping.size() == locants.size()) return true;
    const std::string* source = nullptr;
    size_t fewest = 0;
    for (const std::string& l : locants) {
      if (mapping.count(l)) continue;
      size_t links = 0;
      for (const auto& [k, v] : mapping) links += adjacency_of(adjacency, l, k) != 0;
      if (!source || links < fewest) {
        source = &l;
        fewest = links;
      }
    }
    if (!source) return false;
    const std::string s = *source;
    for (const std::string& c : locants) {
      if (used.count(c) || !(labels.at(s) == labels.at(c))) continue;
      bool consistent = true;
      for (const auto& [k, v] : mapping)
        if (adjacency_of(adjacency, s, k) != adjacency_of(adjacency, c, v)) {
          consistent = false;
          break;
        }
      if (!consistent) continue;
      mapping[s] = c;
      used.insert(c);
      if (step()) return true;
      used.erase(c);
      mapping.erase(s);
    }
    return false;
  };
  return step();
}

std::set<std::string> equivalent_locants(const NameParts& p, const std::string& locant,
                                         const std::vector<std::string>& locants) {
  const std::set<std::string> indicated(p.indicated_h_locants.begin(), p.indicated_h_locants.end());
  LocantLabels labels;
  for (const std::string& l : locants) {
    LocantLabel label;
    if (const auto it = p.locant_symbols.find(l); it != p.locant_symbols.end()) label.element = it->second;
    if (const auto it = p.locant_charges.find(l); it != p.locant_charges.end()) label.charge = it->second;
    label.indicated_hydrogen = indicated.count(l) > 0;
    labels[l] = label;
  }
  LocantAdjacency adjacency;
  for (const std::string& a : locants)
    for (const std::string& b : locants) {
      if (a == b) continue;
      const auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
      const auto it = p.locant_pair_orders.find(key);
      adjacency[a][b] = it == p.locant_pair_orders.end() ? 0 : it->second;
    }
  std::set<std::string> out;
  for (const std::string& c : locants)
    if (labels.at(locant) == labels.at(c) && has_parent_automorphism_mapping(locant, c, locants, labels, adjacency))
      out.insert(c);
  return out;
}

bool single_locant_matters(const NameParts& p, const std::vector<std::string>& cited) {
  if (!p.has_parent_name || p.parent_name.empty() || !p.ring_system || p.bicyclo || p.spiro || p.polycyclo)
    return false;
  if (cited.size() != 1) return false;
  if (!p.locant_symbols.count(cited.front())) return true;
  std::vector<std::string> keys;
  for (const auto& [l, symbol] : p.locant_symbols) keys.push_back(l);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const std::string& a, const std::string& b) { return locant_sort_key(a) < locant_sort_key(b); });
  if (keys.size() < 2) return false;
  return equivalent_locants(p, cited.front(), keys).size() < keys.size();
}

}  // namespace quorvane::naming::oc
