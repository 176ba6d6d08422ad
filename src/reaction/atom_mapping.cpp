#include "reaction/atom_mapping.h"

#include <algorithm>
#include <map>

namespace quorvane {

namespace {

uint64_t combine(uint64_t seed, int64_t v) {
  return seed ^ (uint64_t(v) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

int32_t bond_code(const BondRecord& b) { return is_aromatic_bond(b) ? 4 : int32_t(b.order); }

void pair_atoms(MappingSide& r, MappingSide& p, int32_t i, int32_t j) {
  r.atoms[size_t(i)].partner = j;
  p.atoms[size_t(j)].partner = i;
}

// Unmapped neighbours of an atom with the element (and code when asked).
std::vector<int32_t> candidates(const MappingSide& side, int32_t atom, int element, bool same_code, int32_t code) {
  std::vector<int32_t> out;
  for (const auto& [n, c] : side.atoms[size_t(atom)].neighbours) {
    const MappingSide::Atom& na = side.atoms[size_t(n)];
    if (na.partner >= 0 || na.graph->atoms[size_t(na.atom)].elem != element) continue;
    if (same_code && c != code) continue;
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  }
  return out;
}

bool one_level4(const MappingSide& side, const std::vector<int32_t>& atoms) {
  for (int32_t a : atoms)
    if (side.atoms[size_t(a)].levels[4] != side.atoms[size_t(atoms.front())].levels[4]) return false;
  return true;
}

void extend(MappingSide& r, MappingSide& p, bool ties) {
  for (;;) {
    const int added = extend_mapping(r, p, ties, true) + extend_mapping(r, p, ties, false);
    if (added == 0) return;
  }
}

// Unmapped atoms of a side grouped by their value at a level, groups keyed by value.
std::map<uint64_t, std::vector<int32_t>> groups_at(const MappingSide& side, int level) {
  std::map<uint64_t, std::vector<int32_t>> out;
  for (size_t i = 0; i < side.atoms.size(); ++i)
    if (side.atoms[i].partner < 0) out[side.atoms[i].levels[size_t(level)]].push_back(int32_t(i));
  return out;
}


// Leftovers the invariants could not settle: an element with exactly one
// unmapped atom on each side balances only by pairing the two (the acid's
// hydroxyl oxygen that leaves as water, a halide that changes partner).
bool pair_lone_leftovers(MappingSide& r, MappingSide& p) {
  std::map<int, std::pair<std::vector<int32_t>, std::vector<int32_t>>> by_element;
  auto collect = [&](const MappingSide& side, bool reactant) {
    for (size_t i = 0; i < side.atoms.size(); ++i) {
      const MappingSide::Atom& a = side.atoms[i];
      if (a.partner >= 0) continue;
      auto& lists = by_element[a.graph->atoms[size_t(a.atom)].elem];
      (reactant ? lists.first : lists.second).push_back(int32_t(i));
    }
  };
  collect(r, true);
  collect(p, false);
  bool paired = false;
  for (const auto& [element, lists] : by_element)
    if (lists.first.size() == 1 && lists.second.size() == 1) {
      pair_atoms(r, p, lists.first[0], lists.second[0]);
      paired = true;
    }
  return paired;
}

// A carbon whose bonds on its side are all single: an alkyl carbon.
bool saturated_carbon(const MappingSide& side, int32_t i) {
  const MappingSide::Atom& a = side.atoms[size_t(i)];
  if (a.graph->atoms[size_t(a.atom)].elem != 6) return false;
  for (const auto& [n, code] : a.neighbours)
    if (code != 1) return false;
  return true;
}

// What a mapping does to the bonds at some atoms of one side: how many it
// breaks, makes or changes the order of (each bond once), how many of those
// join two carbons and how many are single bonds of an oxygen to an alkyl carbon.
struct BondCost {
  int changed = 0;
  int carbon_carbon = 0;
  int alkyl_oxygen = 0;
  bool operator<(const BondCost& o) const {
    if (changed != o.changed) return changed < o.changed;
    if (carbon_carbon != o.carbon_carbon) return carbon_carbon < o.carbon_carbon;
    return alkyl_oxygen < o.alkyl_oxygen;
  }
};

void add_bond_cost(const MappingSide& here, const MappingSide& there, const std::vector<int32_t>& atoms,
                   BondCost& cost) {
  for (int32_t a : atoms) {
    const int32_t pa = here.atoms[size_t(a)].partner;
    for (const auto& [n, code] : here.atoms[size_t(a)].neighbours) {
      // A bond between two of the atoms is counted from the lower index only.
      if (n < a && std::find(atoms.begin(), atoms.end(), n) != atoms.end()) continue;
      const int32_t pn = here.atoms[size_t(n)].partner;
      if (pa < 0 || pn < 0) continue;
      bool kept = false;
      for (const auto& [m, other] : there.atoms[size_t(pa)].neighbours) kept = kept || (m == pn && other == code);
      if (kept) continue;
      ++cost.changed;
      const int ea = here.atoms[size_t(a)].graph->atoms[size_t(here.atoms[size_t(a)].atom)].elem;
      const int en = here.atoms[size_t(n)].graph->atoms[size_t(here.atoms[size_t(n)].atom)].elem;
      if (ea == 6 && en == 6) ++cost.carbon_carbon;
      if (code == 1 && ((ea == 8 && saturated_carbon(here, n)) || (en == 8 && saturated_carbon(here, a))))
        ++cost.alkyl_oxygen;
    }
  }
}

// Reactant atoms at a bond the mapping changes, on either side.
std::vector<int32_t> centre_atoms(const MappingSide& r, const MappingSide& p) {
  std::vector<char> in(r.atoms.size(), 0);
  auto mark_side = [&](const MappingSide& here, const MappingSide& there, bool reactant) {
    for (size_t a = 0; a < here.atoms.size(); ++a) {
      BondCost c;
      add_bond_cost(here, there, {int32_t(a)}, c);
      if (c.changed == 0) continue;
      const int32_t ra = reactant ? int32_t(a) : here.atoms[a].partner;
      if (ra >= 0) in[size_t(ra)] = 1;
      for (const auto& [n, code] : here.atoms[a].neighbours) {
        const int32_t rn = reactant ? n : here.atoms[size_t(n)].partner;
        if (rn >= 0) in[size_t(rn)] = 1;
      }
    }
  };
  mark_side(r, p, true);
  mark_side(p, r, false);
  std::vector<int32_t> out;
  for (size_t i = 0; i < in.size(); ++i)
    if (in[i] && r.atoms[i].partner >= 0) out.push_back(int32_t(i));
  return out;
}

// Swaps the partners of each listed pair of reactant atoms when that lowers the
// cost of the bonds at them; true when it did.
bool swap_if_better(MappingSide& r, MappingSide& p, const std::vector<std::pair<int32_t, int32_t>>& swaps) {
  std::vector<int32_t> here, there;
  for (const auto& [a, b] : swaps)
    for (int32_t x : {a, b}) {
      here.push_back(x);
      there.push_back(r.atoms[size_t(x)].partner);
    }
  auto cost = [&] {
    BondCost c;
    add_bond_cost(r, p, here, c);
    add_bond_cost(p, r, there, c);
    return c;
  };
  auto exchange = [&] {
    for (const auto& [a, b] : swaps) {
      const int32_t pa = r.atoms[size_t(a)].partner, pb = r.atoms[size_t(b)].partner;
      pair_atoms(r, p, a, pb);
      pair_atoms(r, p, b, pa);
    }
  };
  const BondCost before = cost();
  exchange();
  if (cost() < before) return true;
  exchange();
  return false;
}

// Equivalent-looking atoms at the reaction centre can be paired the wrong way
// round (the ester oxygen taken from the acid rather than from the alcohol).
// Two reactant atoms of one element swap partners, or two such swaps are made
// at once, when that changes fewer bonds, or as many but fewer C-C bonds, or
// fewer alkyl C-O bonds: an alcohol's C-O bond stays, the acyl C-O bond is the
// one that breaks. Hand-made pairs never move.
void swap_centre_partners(MappingSide& r, MappingSide& p, const std::vector<char>& anchored) {
  // A centre of hundreds of atoms is a mapping that failed wholesale: swaps of
  // a few atoms do not mend it, and trying every pair would cost its square.
  constexpr size_t kMaxCentre = 256, kMaxDoubleSwaps = 64;
  for (int pass = 0; pass < 32; ++pass) {
    const std::vector<int32_t> centre = centre_atoms(r, p);
    if (centre.size() > kMaxCentre) return;
    std::vector<std::pair<int32_t, int32_t>> swaps;  // same element, neither anchored
    for (size_t x = 0; x < centre.size(); ++x)
      for (size_t y = x + 1; y < centre.size(); ++y) {
        const int32_t a = centre[x], b = centre[y];
        const MappingSide::Atom &ra = r.atoms[size_t(a)], &rb = r.atoms[size_t(b)];
        if (anchored[size_t(a)] || anchored[size_t(b)]) continue;
        if (ra.graph->atoms[size_t(ra.atom)].elem == rb.graph->atoms[size_t(rb.atom)].elem) swaps.emplace_back(a, b);
      }
    bool swapped = false;
    for (const auto& s : swaps) swapped = swap_if_better(r, p, {s}) || swapped;
    if (!swapped && swaps.size() <= kMaxDoubleSwaps)
      for (size_t x = 0; x < swaps.size() && !swapped; ++x)
        for (size_t y = x + 1; y < swaps.size() && !swapped; ++y) {
          const auto [a, b] = swaps[x];
          const auto [c, d] = swaps[y];
          if (a == c || a == d || b == c || b == d) continue;
          swapped = swap_if_better(r, p, {swaps[x], swaps[y]});
        }
    if (!swapped) return;
  }
}

}  // namespace

MappingSide build_mapping_side(const std::vector<ReactionAtomRef>& refs) {
  MappingSide side;
  std::map<std::pair<const MoleculeGraph*, int32_t>, int32_t> index;
  for (size_t k = 0; k < refs.size(); ++k) {
    const ReactionAtomRef& ref = refs[k];
    if (!ref.graph || ref.atom < 0 || !ref.graph->is_atom_live(ref.atom)) continue;
    if (ref.graph->atoms[size_t(ref.atom)].elem == 1) continue;
    if (!index.emplace(std::make_pair(ref.graph, ref.atom), int32_t(side.atoms.size())).second) continue;
    MappingSide::Atom a;
    a.input_index = int32_t(k);
    a.graph = ref.graph;
    a.atom = ref.atom;
    side.atoms.push_back(std::move(a));
  }
  for (MappingSide::Atom& a : side.atoms) {
    const MoleculeGraph& g = *a.graph;
    for (int32_t n : g.neighbors(a.atom)) {
      if (g.atoms[size_t(n)].elem == 1) continue;
      const auto it = index.find({a.graph, n});
      if (it == index.end()) continue;
      const int32_t b = g.bond_between(a.atom, n);
      a.neighbours.emplace_back(it->second, b >= 0 ? bond_code(g.bonds[size_t(b)]) : 0);
    }
  }
  for (MappingSide::Atom& a : side.atoms) {
    const MoleculeGraph& g = *a.graph;
    const AtomRecord& r = g.atoms[size_t(a.atom)];
    int hydrogens = g.implicit_hydrogens(a.atom), heavy = 0;
    for (int32_t n : g.neighbors(a.atom)) (g.atoms[size_t(n)].elem == 1 ? hydrogens : heavy) += 1;
    uint64_t v = 0x14650fb0739d0383ull;
    for (int64_t x : {int64_t(r.elem), int64_t(r.charge) + 64, int64_t(r.iso), int64_t(hydrogens), int64_t(heavy)})
      v = combine(v, x);
    a.levels[0] = v;
  }
  for (size_t level = 1; level < 5; ++level)
    for (MappingSide::Atom& a : side.atoms) {
      std::vector<uint64_t> around;
      for (const auto& [j, code] : a.neighbours) around.push_back(combine(side.atoms[size_t(j)].levels[level - 1], code));
      std::sort(around.begin(), around.end());
      uint64_t v = combine(a.levels[level - 1], 0x1234567);
      for (uint64_t x : around) v = combine(v, int64_t(x));
      a.levels[level] = v;
    }
  return side;
}

int extend_mapping(MappingSide& r, MappingSide& p, bool allow_ties, bool same_bond_code) {
  int added = 0;
  for (size_t i = 0; i < r.atoms.size(); ++i) {
    const int32_t j = r.atoms[i].partner;
    if (j < 0) continue;
    for (size_t k = 0; k < r.atoms[i].neighbours.size(); ++k) {
      const auto [n, code] = r.atoms[i].neighbours[k];
      if (r.atoms[size_t(n)].partner >= 0) continue;
      const int element = r.atoms[size_t(n)].graph->atoms[size_t(r.atoms[size_t(n)].atom)].elem;
      const std::vector<int32_t> rc = candidates(r, int32_t(i), element, same_bond_code, code);
      const std::vector<int32_t> pc = candidates(p, j, element, same_bond_code, code);
      if (rc.size() == 1 && pc.size() == 1) {
        pair_atoms(r, p, rc[0], pc[0]);
        ++added;
      } else if (allow_ties && !rc.empty() && rc.size() == pc.size() && one_level4(r, rc) && one_level4(p, pc)) {
        pair_atoms(r, p, *std::min_element(rc.begin(), rc.end()), *std::min_element(pc.begin(), pc.end()));
        ++added;
      }
    }
  }
  return added;
}

AtomMappingResult map_reaction_atoms(const std::vector<ReactionAtomRef>& reactants,
                                     const std::vector<ReactionAtomRef>& products, const AtomPairs& hand_made) {
  AtomMappingResult result;
  MappingSide r = build_mapping_side(reactants), p = build_mapping_side(products);
  if (r.atoms.empty() || p.atoms.empty()) {
    result.unmapped_reactant_atoms = int32_t(r.atoms.size());
    result.unmapped_product_atoms = int32_t(p.atoms.size());
    return result;
  }
  auto side_index = [](const MappingSide& s, int32_t input) {
    for (size_t i = 0; i < s.atoms.size(); ++i)
      if (s.atoms[i].input_index == input) return int32_t(i);
    return int32_t(-1);
  };
  // An input index maps to the side atom of its (graph, atom), also for a repeated reference.
  auto side_of = [&](const MappingSide& s, const std::vector<ReactionAtomRef>& refs, int32_t input) {
    if (input < 0 || size_t(input) >= refs.size()) return int32_t(-1);
    const int32_t direct = side_index(s, input);
    if (direct >= 0) return direct;
    for (size_t i = 0; i < s.atoms.size(); ++i)
      if (s.atoms[i].graph == refs[size_t(input)].graph && s.atoms[i].atom == refs[size_t(input)].atom)
        return int32_t(i);
    return int32_t(-1);
  };
  std::vector<char> anchored(r.atoms.size(), 0);
  if (!hand_made.empty()) {
    for (const auto& [a, b] : hand_made) {
      const int32_t i = side_of(r, reactants, a), j = side_of(p, products, b);
      if (i >= 0 && j >= 0 && r.atoms[size_t(i)].partner < 0 && p.atoms[size_t(j)].partner < 0) {
        pair_atoms(r, p, i, j);
        anchored[size_t(i)] = 1;
      }
    }
    extend(r, p, false);
  }
  for (int level = 4; level >= 0; --level) {
    const auto rg = groups_at(r, level), pg = groups_at(p, level);
    std::vector<std::pair<int32_t, uint64_t>> order;  // reactant groups by their lowest index
    for (const auto& [v, atoms] : rg) order.emplace_back(atoms.front(), v);
    std::sort(order.begin(), order.end());
    for (const auto& [lowest, v] : order) {
      const std::vector<int32_t>& ra = rg.at(v);
      const auto it = pg.find(v);
      if (ra.size() != 1 || it == pg.end() || it->second.size() != 1) continue;
      if (r.atoms[size_t(ra[0])].partner < 0 && p.atoms[size_t(it->second[0])].partner < 0)
        pair_atoms(r, p, ra[0], it->second[0]);
    }
    extend(r, p, false);
  }
  for (;;) {
    extend(r, p, true);
    const auto rg = groups_at(r, 4), pg = groups_at(p, 4);
    bool paired = false;
    for (const auto& [v, atoms] : rg) {
      const auto it = pg.find(v);
      if (it == pg.end() || it->second.size() != atoms.size()) continue;
      pair_atoms(r, p, atoms.front(), it->second.front());
      paired = true;
      break;
    }
    if (!paired) break;
  }
  while (pair_lone_leftovers(r, p)) extend(r, p, true);
  swap_centre_partners(r, p, anchored);
  for (const MappingSide::Atom& a : r.atoms) {
    if (a.partner >= 0)
      result.pairs.emplace_back(a.input_index, p.atoms[size_t(a.partner)].input_index);
    else
      ++result.unmapped_reactant_atoms;
  }
  for (const MappingSide::Atom& a : p.atoms)
    if (a.partner < 0) ++result.unmapped_product_atoms;
  return result;
}

std::pair<int32_t, int32_t> find_bond_code(const MoleculeGraph& graph, int32_t a, int32_t b) {
  if (!graph.is_atom_live(a) || !graph.is_atom_live(b)) return {-1, 0};
  for (int32_t bond : graph.incident_bonds(a)) {
    const BondRecord& r = graph.bonds[size_t(bond)];
    if ((r.atom1 == a && r.atom2 == b) || (r.atom1 == b && r.atom2 == a)) return {bond, bond_code(r)};
  }
  return {-1, 0};
}

std::vector<BondChange> reaction_bond_changes(const std::vector<ReactionAtomRef>& reactants,
                                              const std::vector<ReactionAtomRef>& products, const AtomPairs& pairs) {
  std::vector<BondChange> out;
  if (pairs.empty()) return out;
  std::map<int32_t, int32_t> to_product, to_reactant;
  for (const auto& [r, p] : pairs) {
    to_product[r] = p;
    to_reactant[p] = r;
  }
  using Key = std::pair<const MoleculeGraph*, int32_t>;
  auto index_side = [](const std::vector<ReactionAtomRef>& refs) {
    std::map<Key, int32_t> idx;  // (graph, atom) -> first reference
    for (size_t i = 0; i < refs.size(); ++i)
      if (refs[i].graph) idx.emplace(Key{refs[i].graph, refs[i].atom}, int32_t(i));
    return idx;
  };
  const std::map<Key, int32_t> ridx = index_side(reactants), pidx = index_side(products);

  // One side: bonds between mapped heavy atoms compared with their partners' bond.
  auto judge = [&](const std::vector<ReactionAtomRef>& here, const std::map<Key, int32_t>& idx,
                   const std::map<int32_t, int32_t>& partner, const std::vector<ReactionAtomRef>& there,
                   uint8_t missing_flag) {
    std::map<Key, bool> judged;  // (graph, bond)
    for (const auto& [key, i] : idx) {
      const auto mi = partner.find(i);
      if (mi == partner.end()) continue;
      const MoleculeGraph& g = *key.first;
      if (!g.is_atom_live(key.second)) continue;
      for (int32_t n : g.neighbors(key.second)) {
        if (g.atoms[size_t(n)].elem == 1) continue;
        const auto ni = idx.find({key.first, n});
        if (ni == idx.end()) continue;
        const auto mn = partner.find(ni->second);
        if (mn == partner.end()) continue;
        const auto [bond, code] = find_bond_code(g, key.second, n);
        if (bond < 0 || !judged.emplace(Key{key.first, bond}, true).second) continue;
        const ReactionAtomRef& pa = there[size_t(mi->second)];
        const ReactionAtomRef& pb = there[size_t(mn->second)];
        uint8_t flag = missing_flag;
        if (pa.graph && pa.graph == pb.graph) {
          const auto [other, other_code] = find_bond_code(*pa.graph, pa.atom, pb.atom);
          if (other >= 0) flag = other_code != code ? uint8_t(RXN_CENTER_ORDER) : uint8_t(0);
        }
        if (flag) out.push_back({key.first, here[size_t(i)].fragment_id, bond, flag});
      }
    }
  };
  judge(reactants, ridx, to_product, products, RXN_CENTER_BROKEN);
  judge(products, pidx, to_reactant, reactants, RXN_CENTER_MADE);
  return out;
}

}  // namespace quorvane
