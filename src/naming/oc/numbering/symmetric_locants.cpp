/*
 * Tests whether a group of prefixes needs its locants, by asking if the parent's symmetry makes
 * every like placement the same. The parent becomes a labelled graph of locants, bond orders and
 * node labels, and each symmetry question turns into a search for a label-keeping bijection of
 * that graph onto itself. The omission test first refuses parents it does not handle, then takes
 * the cheapest symmetry question that settles the case and enumerates placements last.
 */
#include "naming/oc/numbering/symmetric_locants.h"

#include <algorithm>

#include "naming/oc/base/name_text.h"
#include "naming/oc/numbering/locant_omission.h"
#include "naming/oc/numbering/node_bijection.h"

namespace quorvane::naming::oc {
bool SymmetryNodeLabel::operator<(const SymmetryNodeLabel& o) const {
  return std::tie(element, charge, indicated_hydrogen) < std::tie(o.element, o.charge, o.indicated_hydrogen);
}

SymmetryContext build_symmetry_context(const NameParts& p) { return symmetry_context_over(p, parent_locants(p)); }

SymmetryContext symmetry_context_over(const NameParts& p, const std::vector<std::string>& locants) {
  SymmetryContext c;
  c.nodes = locants;
  for (const std::string& n : c.nodes) {
    SymmetryNodeLabel label;
    label.indicated_hydrogen =
        std::find(p.indicated_h_locants.begin(), p.indicated_h_locants.end(), n) != p.indicated_h_locants.end();
    const auto charge = p.locant_charges.find(n);
    label.charge = charge == p.locant_charges.end() ? 0 : charge->second;
    if (const auto symbol = p.locant_symbols.find(n); symbol != p.locant_symbols.end()) label.element = symbol->second;
    c.labels[n] = label;
  }
  for (const std::string& q : c.nodes)
    for (const std::string& r : c.nodes)
      if (q != r) c.adjacency[q][r] = bond_order_between(p, {q, r});
  // Gives a one-atom parent its empty row; the loops above write nothing for it, and the at()
  // lookups on adjacency would throw.
  for (const std::string& q : c.nodes) c.adjacency[q];
  return c;
}

bool has_set_automorphism_mapping(const std::set<std::string>& a, const std::set<std::string>& b,
                                  const SymmetryContext& c) {
  if (a.size() != b.size()) return false;
  return find_node_bijection(
      c.nodes,
      [&](const std::string& u, const std::string& v) {
        // With equal set sizes, pairing members of a with members of b and outsiders with
        // outsiders is enough to map a onto b.
        return c.labels.at(u) == c.labels.at(v) && (a.count(u) > 0) == (b.count(v) > 0);
      },
      [&](const std::string& u, const std::string& v, const std::string& x, const std::string& y) {
        // Order 0 takes part too, so unbonded pairs must map to unbonded pairs.
        return c.adjacency.at(u).at(x) == c.adjacency.at(v).at(y);
      },
      [&](const std::string& u, const std::string& x) { return c.adjacency.at(u).at(x) != 0; },
      [&](const std::string& u) { return a.count(u) > 0; }, nullptr);
}

std::set<std::string> automorphism_orbit(const std::string& x, const SymmetryContext& c,
                                         const std::vector<std::string>& locants) {
  std::set<std::string> out;
  for (const std::string& y : locants)
    if (c.labels.at(y) == c.labels.at(x) && has_set_automorphism_mapping({x}, {y}, c)) out.insert(y);
  return out;
}

bool prefix_locants_omittable(const NameParts& p, const std::vector<std::string>& locants, int count, bool flag) {
  if (p.has_parent_name && !p.parent_name.empty() && p.parent_name != "benzene") return false;
  if (locants.empty() || count != 1 || flag || p.is_substituent || p.bicyclo || p.spiro || p.polycyclo ||
      p.has_principal_group || !p.multiple_bonds.empty() || !p.lambda_descriptors.empty())
    return false;
  const std::set<std::string> d(locants.begin(), locants.end());
  // Two prefixes on one atom repeat a locant and keep it; a lone prefix goes on only for a ring
  // system.
  if (d.size() != locants.size() || (d.size() == 1 && !p.ring_system)) return false;
  if (!std::all_of(locants.begin(), locants.end(), is_all_digits)) return false;
  if (p.locant_symbols.empty() || p.locant_pair_orders.empty()) return false;
  for (const std::string& l : locants)
    if (!p.locant_symbols.count(l)) return false;
  const SymmetryContext c = build_symmetry_context(p);
  const SymmetryNodeLabel& label = c.labels.at(*d.begin());
  for (const std::string& l : d)
    if (!(c.labels.at(l) == label)) return false;
  std::vector<std::string> e;
  for (const std::string& n : c.nodes)
    if (c.labels.at(n) == label) e.push_back(n);
  for (const std::string& l : d)
    if (std::find(e.begin(), e.end(), l) == e.end()) return false;
  // Each like position needs bond orders adding up to 3 or more: a benzene atom has 1 + 2 = 3, a
  // saturated ring atom 1 + 1 = 2 and keeps its locants.
  for (const std::string& q : e) {
    int sum = 0;
    for (const auto& [r, order] : c.adjacency.at(q)) sum += order;
    if (sum < 3) return false;
  }
  if (d.size() == e.size()) return true;
  if (d.size() == 1) return automorphism_orbit(*d.begin(), c, e).size() == e.size();
  // With one like position free, moving the gap is the same as moving the prefixes:
  // pentachlorobenzene needs six single-node tests, not a test of five-membered sets.
  if (e.size() == d.size() + 1) {
    std::string s;
    for (const std::string& x : e)
      if (!d.count(x)) s = x;
    size_t n = 0;
    for (const std::string& r : e)
      if (c.labels.at(r) == c.labels.at(s) && has_set_automorphism_mapping({s}, {r}, c)) ++n;
    return n == e.size();
  }
  // Bounds the enumeration below; six prefixes on 12 positions already make 924 placements.
  if (e.size() > 12) return false;
  return every_placement_is_an_image(d, e, c);
}

bool every_placement_is_an_image(const std::set<std::string>& placed, const std::vector<std::string>& positions,
                                 const SymmetryContext& c) {
  const int k = int(placed.size());
  const int n = int(positions.size());
  if (k > n) return false;
  std::vector<int> idx(static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) idx[size_t(i)] = i;
  for (;;) {
    std::set<std::string> subset;
    for (const int i : idx) subset.insert(positions[size_t(i)]);
    if (subset != placed && !has_set_automorphism_mapping(placed, subset, c)) return false;
    // Steps to the next combination in lexicographic order by raising the rightmost index that has
    // room. For 2 of 6 positions, 0,5 is followed by 1,2, and 4,5 is the last; with nothing placed
    // the loop ends at once with true.
    int i = k - 1;
    while (i >= 0 && idx[size_t(i)] >= n - k + i) --i;
    if (i < 0) return true;
    ++idx[size_t(i)];
    for (int j = i + 1; j < k; ++j) idx[size_t(j)] = idx[size_t(j - 1)] + 1;
  }
}

}  // namespace quorvane::naming::oc
