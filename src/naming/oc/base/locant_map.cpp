/*
 * Gives the locant text of an atom in a numbered parent, and edits and orders such texts; a filled
 * explicit list wins over the plain atom order.
 */
#include "naming/oc/base/locant_map.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/oc_unported.h"

namespace quorvane::naming::oc {

std::string LocantMap::locant_of(int atom) const {
  if (explicit_locants) {
    for (const AtomLocant& e : *explicit_locants)
      if (e.atom == atom) return e.locant;
    throw OcUnported("locant map has no entry for atom " + std::to_string(atom));
  }
  if (!order) return "";
  const auto it = std::find(order->begin(), order->end(), atom);
  // The offset counts from zero: with order {7, 3, 9}, atom 3 gives "2".
  return it == order->end() ? std::string() : std::to_string(it - order->begin() + 1);
}

// Replaces in place, so the atom keeps its position in the list and gets no second entry, which
// locant_of would never reach.
void set_locant(LocantList& list, int atom, std::string text) {
  for (AtomLocant& e : list)
    if (e.atom == atom) {
      e.locant = std::move(text);
      return;
    }
  list.push_back(AtomLocant{atom, std::move(text)});
}

std::vector<int> locant_list_atoms(const LocantList& list) {
  std::vector<int> out;
  for (const AtomLocant& e : list) out.push_back(e.atom);
  return out;
}

bool locant_text_less(const std::string& a, const std::string& b) {
  // An empty locant (a descriptor without one) sorts before every numbered locant.
  const auto key = [](const std::string& s) { return s.empty() ? LocantSortKey{0, 0.0, ""} : locant_sort_key(s); };
  // Without its own key an empty text would get kind 2 and sort last.
  return key(a) < key(b);
}

}  // namespace quorvane::naming::oc
