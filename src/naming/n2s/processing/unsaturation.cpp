// Unsaturation: a locanted ene or yne raises the bond from its atom to the next one
// of the numbering; unlocanted ones take bonds proposed by a strict search (new
// multiple bonds kept apart) and, when that finds too few, a relaxed one.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {

void Frag::drop_trigonal_chirality(int32_t atom) {
  if (!graph.is_atom_live(atom) || atom_rec(atom).chirality == 0) return;
  bool double_bond = false;
  int heavy = 0;
  for (int32_t b : graph.incident_bonds(atom)) {
    if (graph.bonds[size_t(b)].order == 2) double_bond = true;
    if (element(graph.other_atom(b, atom)) != 1) ++heavy;
  }
  if (double_bond && heavy == 3) graph.clear_atom_stereo(atom);
}

int32_t Frag::unsaturate_from_atom(int32_t x, int v) {
  const std::string l = first_locant_at(x);
  int32_t y = -1;
  if (!l.empty()) {
    size_t p = 0;
    while (p < l.size() && l[l.size() - 1 - p] == '\'') ++p;
    const std::string rest = l.substr(0, l.size() - p);
    const bool digits = !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {
      const std::string primes(p, '\'');
      const int32_t c = atom_position_by_locant(std::to_string(text_to_int(rest) + 1) + primes);
      if (c >= 0) {
        if (bond_id_between(x, c) >= 0) y = c;
      } else if (ring_atom(x)) {
        const int32_t one = atom_position_by_locant("1" + primes);
        if (one >= 0 && bond_id_between(x, one) >= 0) y = one;
      }
    }
  }
  if (y < 0) {
    auto it = std::find(atoms.begin(), atoms.end(), x);
    if (it != atoms.end() && it + 1 != atoms.end() && bond_id_between(x, *(it + 1)) >= 0) y = *(it + 1);
  }
  if (y < 0)
    throw std::runtime_error(l.empty() ? std::string("Could not find bond to unsaturate")
                                       : "Could not find bond to unsaturate starting from the atom with locant: " + l);
  const int32_t id = bond_id_between(x, y);
  BondRecord& b = graph.bonds[size_t(id)];
  if (b.order != 1) throw std::runtime_error("Bond indicated to be unsaturated was already unsaturated");
  b.order = uint8_t(v);
  b.aromatic = 0;
  for (int32_t a : {x, y}) {
    AtomRecord& r = atom_rec(a);
    if (r.explicit_h > 0) r.explicit_h = int8_t(std::max(0, r.explicit_h - (v - 1)));
  }
  drop_trigonal_chirality(x);
  drop_trigonal_chirality(y);
  return id;
}

std::vector<int32_t> find_bonds_to_unsaturate(const Frag& f, int v, bool relaxed) {
  const std::vector<int32_t> a = f.live_atom_list();
  std::unordered_map<int32_t, int> index;
  for (size_t i = 0; i < a.size(); ++i)
    if (!index.count(a[i])) index[a[i]] = int(i);
  std::vector<int32_t> result;
  auto in_result = [&](int32_t b) { return std::find(result.begin(), result.end(), b) != result.end(); };
  // Step 3 and 4 for one atom: false when the atom cannot be an end.
  auto passes = [&](int32_t x) {
    int sum = 0;
    for (int32_t b : f.graph.incident_bonds(x)) {
      const bool chosen = in_result(b);
      const int order = f.graph.bonds[size_t(b)].order;
      sum += chosen ? v : order;
      if (!relaxed && (chosen || order != 1)) return false;
    }
    return v + sum + f.placed_out_valency(x) - 1 <= f.expected_valency(x);
  };
  for (size_t i = 0; i < a.size(); ++i) {
    const int32_t x = a[i];
    // An ene or yne unsaturates the parent hydride, never a bond to an atom its
    // suffix added: "selenol" and "methenol" have no double bond to their oxygen.
    if (f.spare(x) || f.suffix_atom_set.count(x)) continue;
    std::vector<int32_t> bonds = f.graph.incident_bonds(x);
    auto key = [&](int32_t b) {
      const int32_t o = f.graph.other_atom(b, x);
      auto it = index.find(o);
      if (it == index.end()) return std::pair<int, int>{2, 0};
      const int j = it->second;
      return j < int(i) ? std::pair<int, int>{0, int(i) - j} : std::pair<int, int>{1, j - int(i)};
    };
    std::stable_sort(bonds.begin(), bonds.end(), [&](int32_t p, int32_t q) { return key(p) < key(q); });
    if (!passes(x)) continue;
    for (int32_t b : bonds) {
      const int32_t y = f.graph.other_atom(b, x);
      if (f.graph.bonds[size_t(b)].order != 1 || in_result(b) || !f.graph.is_atom_live(y) || f.spare(y) ||
          f.suffix_atom_set.count(y))
        continue;
      if (!passes(y)) continue;
      result.push_back(b);
      break;
    }
  }
  return result;
}

// Whether one unlocanted ene or yne could stand on bonds that differ: "butene" is
// but-1-ene or but-2-ene, "propenol" prop-1-en-1-ol or prop-2-en-1-ol. Every single
// bond between carbons of the parent with the valence to spare is a candidate; their
// atoms' classes under the fragment's symmetry tell them apart.
bool unsaturation_is_ambiguous(const Frag& f, int v, const std::function<bool(int32_t)>& bridgehead) {
  // As the strict search: an atom that already has a multiple bond is no end.
  const auto room = [&](int32_t x) {
    if (f.spare(x) || f.element(x) != 6 || f.first_locant_at(x).empty() || bridgehead(x)) return false;
    const std::vector<int32_t> incident = f.graph.incident_bonds(x);
    for (int32_t b : incident)
      if (f.graph.bonds[size_t(b)].order != 1) return false;
    return v + int(incident.size()) + f.placed_out_valency(x) - 1 <= f.expected_valency(x);
  };
  std::vector<std::pair<int32_t, int32_t>> bonds;
  std::vector<int32_t> ends;
  for (int32_t b = 0; b < f.graph.bond_slot_count; ++b) {
    if (!f.graph.is_bond_live(b)) continue;
    const BondRecord& r = f.graph.bonds[size_t(b)];
    if (r.order != 1 || !f.graph.is_atom_live(r.atom1) || !f.graph.is_atom_live(r.atom2) || !room(r.atom1) ||
        !room(r.atom2))
      continue;
    bonds.emplace_back(r.atom1, r.atom2);
    ends.push_back(r.atom1);
    ends.push_back(r.atom2);
  }
  if (bonds.size() < 2) return false;
  const SubstitutionEquivalence eq(f, ends);
  std::vector<std::pair<uint64_t, uint64_t>> kinds;
  for (const auto& [a, b] : bonds) {
    const uint64_t p = eq.classes.at(a), q = eq.classes.at(b);
    kinds.emplace_back(std::min(p, q), std::max(p, q));
  }
  std::sort(kinds.begin(), kinds.end());
  return std::adjacent_find(kinds.begin(), kinds.end(), std::not_equal_to<>()) != kinds.end();
}

// A ring ketone's unlocanted ene is the one conjugated with its carbonyl
// ("cyclohexenone" is cyclohex-2-en-1-one): true when the bond chosen is beside a
// ring carbon double-bonded to oxygen.
bool conjugated_ring_enone(const Frag& f, int32_t bond) {
  const BondRecord& r = f.graph.bonds[size_t(bond)];
  if (!f.ring_atom(r.atom1) || !f.ring_atom(r.atom2)) return false;
  for (int32_t end : {r.atom1, r.atom2})
    for (int32_t y : f.graph.neighbors(end)) {
      if (y == r.atom1 || y == r.atom2 || !f.ring_atom(y) || f.element(y) != 6) continue;
      for (int32_t b : f.graph.incident_bonds(y)) {
        const BondRecord& q = f.graph.bonds[size_t(b)];
        const int32_t o = f.graph.other_atom(b, y);
        if (q.order == 2 && f.element(o) == 8 && !f.ring_atom(o)) return true;
      }
    }
  return false;
}

void apply_unlocanted_unsaturation(BuildState& state, Frag* f, int v, int n) {
  std::vector<int32_t> r = find_bonds_to_unsaturate(*f, v, false);
  if (int(r.size()) < n) r = find_bonds_to_unsaturate(*f, v, true);
  if (int(r.size()) < n) throw std::runtime_error("Failed to find bond to change to a bond of order: " + std::to_string(v));
  bool unambiguous = f->sub_type() == "hantzschWidman";
  if (!unambiguous && n == 1) {
    const BondRecord& b = f->graph.bonds[size_t(r.front())];
    // Not where atom 1 carries a suffix or the bond out: "cyclohexenol" would be the
    // enol cyclohex-1-en-1-ol, "cyclohexenecarboxylic acid" the 1-ene of several.
    const auto bare = [&](int32_t x) {
      if (f->placed_out_valency(x) > 0 || f->explicit_out_valency(x) > 0) return false;
      for (int32_t y : f->graph.neighbors(x))
        if (!f->ring_atom(y)) return false;
      return true;
    };
    unambiguous = f->ring_atom(b.atom1) && f->ring_atom(b.atom2) && bare(b.atom1) && bare(b.atom2) &&
                  (f->first_locant_at(b.atom1) == "1" || f->first_locant_at(b.atom2) == "1");
  }
  // The search knows nothing of Bredt's rule: in a bridged parent it would put an unlocanted
  // double bond at a bridgehead (bicyclo[2.2.1]heptene as the hept-1-ene), which the name
  // never means. A fusion atom, bonded to the other one (bicyclo[4.4.0]dec-1-ene), may have it.
  auto ring_neighbours = [&](int32_t x) {
    int k = 0;
    for (int32_t b : f->graph.incident_bonds(x)) k += f->ring_atom(f->graph.other_atom(b, x)) ? 1 : 0;
    return k;
  };
  auto bridgehead = [&](int32_t x) {
    if (!f->ring_atom(x) || ring_neighbours(x) <= 2) return false;
    for (int32_t b : f->graph.incident_bonds(x)) {
      const int32_t o = f->graph.other_atom(b, x);
      if (f->ring_atom(o) && ring_neighbours(o) > 2) return false;
    }
    return true;
  };
  for (int i = 0; i < n; ++i) {
    const BondRecord& b = f->graph.bonds[size_t(r[size_t(i)])];
    if (f->ring_atom(b.atom1) && f->ring_atom(b.atom2) && (bridgehead(b.atom1) || bridgehead(b.atom2)))
      throw std::runtime_error("an unlocanted double or triple bond would fall on a bridgehead: its locant is needed");
  }
  // A bond among others that differ is a guess (Bredt's bridgeheads are no
  // candidates: bicyclo[2.2.1]heptene has one reading).
  if (!unambiguous && n == 1 && v == 2) unambiguous = conjugated_ring_enone(*f, r.front());
  if (!unambiguous && ((n > 1 && int(r.size()) > n) || (n == 1 && unsaturation_is_ambiguous(*f, v, bridgehead))))
    throw_deferred_feature("an unlocanted " + std::string(v == 2 ? "ene" : "yne") +
                           " among bonds that differ (the name must give its locant)");
  if (int(r.size()) > n && !unambiguous) state.warnings.push_back("Ambiguous unsaturation of ring bonds");
  for (int i = 0; i < n; ++i) {
    BondRecord& b = f->graph.bonds[size_t(r[size_t(i)])];
    b.order = uint8_t(v);
    b.aromatic = 0;
  }
}

}  // namespace quorvane::naming
