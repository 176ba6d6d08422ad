// The one search behind the namer's symmetry questions (which positions a symmetry
// of the parent interchanges, whether another placement of the cited prefixes or
// multiple bonds is the drawn one under a symmetry): a bijection of the nodes onto
// themselves that keeps what the caller compares. Backtracking, each node next
// that has the most neighbours mapped already.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/search_budget.h"

namespace quorvane::naming::oc {

// True when some bijection maps every node u to a node v with compatible(u, v)
// and every two mapped pairs (u, v), (x, y) with agree(u, v, x, y). The next node
// mapped: a preferred(u) one first, then the one with most already mapped nodes
// x where bonded(u, x), the first in list order among equals. Each candidate
// tried takes a step of the budget when there is one (SearchLimitExceeded).
template <class Compatible, class Agree, class Bonded, class Preferred>
bool find_node_bijection(const std::vector<std::string>& nodes, const Compatible& compatible, const Agree& agree,
                         const Bonded& bonded, const Preferred& preferred, SearchBudget* budget) {
  std::map<std::string, std::string> mapping;
  std::set<std::string> used;
  const auto fits = [&](const std::string& u, const std::string& v) {
    if (!compatible(u, v)) return false;
    for (const auto& [x, y] : mapping)
      if (!agree(u, v, x, y)) return false;
    return true;
  };
  const auto search = [&](const auto& self) -> bool {
    if (mapping.size() == nodes.size()) return true;
    const std::string* u = nullptr;
    std::pair<int, int> best;
    for (const std::string& n : nodes) {
      if (mapping.count(n)) continue;
      int mapped = 0;
      for (const auto& [x, y] : mapping) mapped += bonded(n, x) ? 1 : 0;
      const std::pair<int, int> key{preferred(n) ? 0 : 1, -mapped};
      if (!u || key < best) {
        u = &n;
        best = key;
      }
    }
    for (const std::string& v : nodes) {
      if (budget) budget->take();
      if (used.count(v) || !fits(*u, v)) continue;
      mapping[*u] = v;
      used.insert(v);
      if (self(self)) return true;
      mapping.erase(*u);
      used.erase(v);
    }
    return false;
  };
  return search(search);
}

}  // namespace quorvane::naming::oc
