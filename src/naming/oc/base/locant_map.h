// The locants of a numbered parent: a plain atom order (an atom's locant is its
// 1-based position) or an explicit list of (atom, locant text) pairs for locants
// that are not plain positions ("4a", "1'", "N").
#pragma once

#include <string>
#include <vector>

namespace quorvane::naming::oc {

struct AtomLocant {
  int atom = 0;
  std::string locant;
};
using LocantList = std::vector<AtomLocant>;

// A view; the order and the list must outlive it.
struct LocantMap {
  const std::vector<int>* order = nullptr;
  const LocantList* explicit_locants = nullptr;

  LocantMap() = default;
  LocantMap(const std::vector<int>& numbering, const LocantList* list, bool use_list)
      : order(&numbering), explicit_locants(use_list && list && !list->empty() ? list : nullptr) {}

  // With an explicit list: the listed text, OcUnported "locant map has no entry
  // for atom N" when absent. Otherwise the 1-based position, "" when absent.
  std::string locant_of(int atom) const;
};

void set_locant(LocantList& list, int atom, std::string text);
std::vector<int> locant_list_atoms(const LocantList& list);

// Comparisons of locant texts by their sort keys.
bool locant_text_less(const std::string& a, const std::string& b);

}  // namespace quorvane::naming::oc
