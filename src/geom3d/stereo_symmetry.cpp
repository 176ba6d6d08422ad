/*
 * Decides whether two sets of parities and double-bond marks on one graph describe the same
 * stereoisomer. A backtracking search first lists the graph's symmetries as atom maps. Each
 * configuration, held as a vector of 0/1 bits with centres before bonds, is then carried through
 * every one of these maps, and the smallest resulting vector stands for it. Two configurations
 * match when their smallest vectors are equal, so both must be built over the same centre and bond
 * lists and use the same maps.
 */
#include "geom3d/stereo_symmetry.h"

#include <algorithm>
#include <deque>
#include <map>

#include "chem/stereo_perception.h"

namespace quorvane {

namespace {

// Backtracking state for one call of automorphisms. Only atoms with two or more neighbours are
// searched; terminals are filled in once such a core mapping is whole, which keeps like
// substituents on one atom from multiplying the results.
struct Search {
  const MoleculeGraph& g;
  const std::vector<uint64_t>& classes;
  size_t limit;
  // order is the sequence in which step assigns core atoms; groups holds the core atoms by class,
  // the candidates for each other's image.
  std::vector<int32_t> order, terminals;
  std::map<uint64_t, std::vector<int32_t>> groups;
  // mapping and used change together: an atom's image is set exactly when that image is marked
  // used, and step undoes both on the way back.
  std::vector<int> mapping;
  std::vector<uint8_t> used;
  std::vector<std::vector<int>> results;

  void complete() {
    // Works on copies, because step goes on backtracking over mapping and used after this returns.
    std::vector<int> m = mapping;
    std::vector<uint8_t> u = used;
    for (int32_t t : terminals) {
      const std::vector<int32_t> nb = g.neighbors(t);
      // An isolated atom has no neighbour to place it by, so it stays where it is.
      if (nb.empty()) {
        m[size_t(t)] = t;
        continue;
      }
      const int32_t f = m[size_t(nb[0])];
      if (f < 0) return;
      const int order = g.bonds[size_t(g.bond_between(t, nb[0]))].order;
      int32_t image = -1;
      for (int32_t cand : g.neighbors(f)) {
        // The image must itself be terminal, still free and of the same class; the used mark makes
        // two like terminals on one atom take two different images.
        if (g.neighbors(cand).size() != 1 || u[size_t(cand)] || classes[size_t(cand)] != classes[size_t(t)]) continue;
        if (g.bonds[size_t(g.bond_between(cand, f))].order != order) continue;
        image = cand;
        break;
      }
      if (image < 0) return;
      m[size_t(t)] = image;
      u[size_t(image)] = 1;
    }
    results.push_back(std::move(m));
  }

  void step(size_t k) {
    if (results.size() >= limit) return;
    if (k == order.size()) {
      complete();
      return;
    }
    const int32_t x = order[k];
    // x is itself a core atom of its class, so this lookup finds an existing group and the
    // recursion below never changes the map being walked.
    for (int32_t y : groups[classes[size_t(x)]]) {
      if (used[size_t(y)]) continue;
      bool consistent = true;
      for (int32_t b : g.incident_bonds(x)) {
        const int32_t n = g.other_atom(b, x);
        // Bonds to atoms not yet placed are checked later, from the other end, when that atom gets
        // its own image.
        if (mapping[size_t(n)] < 0) continue;
        const int32_t yb = g.bond_between(y, mapping[size_t(n)]);
        // Only bonds of x are tested, not extra bonds of y. That is enough for a finished map: it
        // is one-to-one on the core, so distinct core bonds land on distinct core bonds and none
        // is left over.
        if (yb < 0 || g.bonds[size_t(yb)].order != g.bonds[size_t(b)].order) {
          consistent = false;
          break;
        }
      }
      if (!consistent) continue;
      mapping[size_t(x)] = y;
      used[size_t(y)] = 1;
      step(k + 1);
      mapping[size_t(x)] = -1;
      used[size_t(y)] = 0;
      // Stops trying further candidates at every level once a deeper call has filled the quota.
      if (results.size() >= limit) return;
    }
  }
};

}  // namespace

std::vector<std::vector<int>> automorphisms(const MoleculeGraph& g, const std::vector<uint64_t>& classes,
                                            size_t limit) {
  Search s{g, classes, limit, {}, {}, {}, {}, {}, {}};
  std::vector<int32_t> core;
  std::vector<uint8_t> is_core(size_t(g.atom_slot_count), 0);
  for (int32_t a : g.atom_slots()) {
    if (g.neighbors(a).size() >= 2) {
      core.push_back(a);
      is_core[size_t(a)] = 1;
    } else {
      s.terminals.push_back(a);
    }
  }
  // Without an atom of two or more neighbours there is nothing to search, and the identity is the
  // one map returned.
  if (core.empty()) {
    std::vector<int> identity(size_t(g.atom_slot_count), -1);
    for (int32_t a : g.atom_slots()) identity[size_t(a)] = a;
    return {identity};
  }
  for (int32_t a : core) s.groups[classes[size_t(a)]].push_back(a);
  // Starting in the smallest class gives the fewest branches at the root: a class of one atom
  // fixes the first image at once.
  int32_t start = core[0];
  for (int32_t a : core)
    if (s.groups[classes[size_t(a)]].size() < s.groups[classes[size_t(start)]].size()) start = a;
  std::vector<uint8_t> reached(size_t(g.atom_slot_count), 0);
  // Breadth-first, so that every atom after the first of a walk has a neighbour already placed and
  // the bond test in step can reject wrong images early.
  auto walk = [&](int32_t from) {
    std::deque<int32_t> queue{from};
    reached[size_t(from)] = 1;
    while (!queue.empty()) {
      const int32_t x = queue.front();
      queue.pop_front();
      s.order.push_back(x);
      for (int32_t n : g.neighbors(x))
        if (is_core[size_t(n)] && !reached[size_t(n)]) {
          reached[size_t(n)] = 1;
          queue.push_back(n);
        }
    }
  };
  // Core atoms the first walk does not reach belong to other fragments; each of these gets a walk
  // of its own, appended to the same order.
  walk(start);
  for (int32_t a : core)
    if (!reached[size_t(a)]) walk(a);
  s.mapping.assign(size_t(g.atom_slot_count), -1);
  s.used.assign(size_t(g.atom_slot_count), 0);
  s.step(0);
  return std::move(s.results);
}

int neighbour_permutation_parity(const std::vector<int>& first, const std::vector<int>& second) {
  std::vector<int> pos;
  for (int x : first) {
    int p = -1;
    for (size_t i = 0; i < second.size(); ++i)
      if (second[i] == x) p = int(i);
    if (p < 0) return -1;
    pos.push_back(p);
  }
  // Counts cycles: a cycle of even length is an odd permutation. For first {5,7,9} and second
  // {7,5,9}, pos is {1,0,2}; the cycle 0-1 has length 2 and flips the parity, the fixed entry 2
  // does not, so the result is 1.
  int parity = 0;
  std::vector<uint8_t> seen(pos.size(), 0);
  for (size_t i = 0; i < pos.size(); ++i) {
    if (seen[i]) continue;
    size_t length = 0;
    for (size_t j = i; j < pos.size() && !seen[j]; j = size_t(pos[j])) {
      seen[j] = 1;
      ++length;
    }
    if (length % 2 == 0) parity ^= 1;
  }
  return parity;
}

// Smallest image of bits under perms. For two equivalent centres exchanged by a map that keeps
// their neighbour order, {1,0} becomes {0,1}, which is smaller, so {0,1} and {1,0} end up equal,
// as for a meso compound.
std::vector<uint8_t> canonical_stereo_configuration(const MoleculeGraph& g, const std::vector<int>& centres,
                                                    const std::vector<int>& bonds, const std::vector<uint8_t>& bits,
                                                    const std::vector<std::vector<int>>& perms) {
  std::map<int, size_t> centre_pos, bond_pos;
  for (size_t i = 0; i < centres.size(); ++i) centre_pos[centres[i]] = i;
  for (size_t i = 0; i < bonds.size(); ++i) bond_pos[bonds[i]] = i;
  // Starting from the unmoved bits means the result is defined even when perms is empty or every
  // map is skipped.
  std::vector<uint8_t> result = bits;
  for (const std::vector<int>& pi : perms) {
    std::vector<uint8_t> image(bits.size(), 255);
    bool skip = false;
    for (size_t j = 0; j < centres.size() && !skip; ++j) {
      const int c = centres[j], cp = pi[size_t(c)];
      auto it = centre_pos.find(cp);
      // A map that sends a listed centre to an atom outside the list cannot be written in these
      // bits, so the whole map is dropped.
      if (it == centre_pos.end()) {
        skip = true;
        break;
      }
      // A parity refers to the neighbour order of its own atom. The neighbours of c are carried
      // over and compared with the order stored at cp; an odd difference inverts the bit.
      std::vector<int> mapped;
      for (int32_t n : g.neighbors(c)) mapped.push_back(pi[size_t(n)]);
      std::vector<int> target;
      for (int32_t n : g.neighbors(cp)) target.push_back(n);
      const int p = neighbour_permutation_parity(mapped, target);
      if (p < 0) {
        skip = true;
        break;
      }
      image[it->second] = uint8_t(p ^ bits[j]);
    }
    for (size_t j = 0; j < bonds.size() && !skip; ++j) {
      const BondRecord& br = g.bonds[size_t(bonds[j])];
      const int u = br.atom1, v = br.atom2;
      const int bp = g.bond_between(pi[size_t(u)], pi[size_t(v)]);
      auto it = bond_pos.find(bp);
      if (bp < 0 || it == bond_pos.end()) {
        skip = true;
        break;
      }
      // Each end contributes a flip when its first listed neighbour does not land on the first one
      // listed at the image end. Flips at both ends cancel, since exchanging the reference on both
      // sides leaves cis and trans as they were.
      int w = 0;
      for (int side = 0; side < 2; ++side) {
        const int x = side == 0 ? u : v, y = side == 0 ? v : u;
        const std::vector<int32_t> D = smiles_neighbor_order(g, x, y);
        const std::vector<int32_t> E = smiles_neighbor_order(g, pi[size_t(x)], pi[size_t(y)]);
        if (D.size() == 2 && !E.empty() && E[0] != pi[size_t(D[0])]) w ^= 1;
      }
      image[it->second] = uint8_t(w ^ bits[centres.size() + j]);
    }
    if (!skip && image < result) result = image;
  }
  return result;
}

// Atom and bond ids of a and b must correspond, since both configurations are read by the same ids
// and carried through the symmetries of a alone.
bool stereo_symmetry_check(const MoleculeGraph& a, const MoleculeGraph& b) {
  auto configured_atom = [](const MoleculeGraph& g, int32_t x) {
    return g.is_atom_live(x) && (g.atoms[size_t(x)].chirality == 1 || g.atoms[size_t(x)].chirality == 2);
  };
  auto configured_bond = [](const MoleculeGraph& g, int32_t x) {
    return g.is_bond_live(x) && (g.bonds[size_t(x)].stereo == BS_DB_CONF1 || g.bonds[size_t(x)].stereo == BS_DB_CONF2);
  };
  std::vector<int> centres, bonds;
  for (int32_t x : a.atom_slots())
    if (configured_atom(a, x) || configured_atom(b, x)) centres.push_back(x);
  for (int32_t x : a.bond_slots())
    if (configured_bond(a, x) || configured_bond(b, x)) bonds.push_back(x);
  std::vector<uint8_t> bits_a, bits_b;
  for (int c : centres) {
    // A centre or bond configured in just one of the graphs makes them different before any
    // symmetry is tried.
    if (!configured_atom(a, c) || !configured_atom(b, c)) return false;
    bits_a.push_back(a.atoms[size_t(c)].chirality == 2);
    bits_b.push_back(b.atoms[size_t(c)].chirality == 2);
  }
  for (int x : bonds) {
    if (!configured_bond(a, x) || !configured_bond(b, x)) return false;
    bits_a.push_back(a.bonds[size_t(x)].stereo == BS_DB_CONF2);
    bits_b.push_back(b.bonds[size_t(x)].stereo == BS_DB_CONF2);
  }
  // The graph's own symmetry classes (refined until no class splits) bound the
  // search: every automorphism keeps them.
  std::vector<int32_t> ids;
  for (int32_t x : a.atom_slots()) ids.push_back(x);
  const std::vector<int> by_position = a.atom_equivalence_classes(ids);
  std::vector<uint64_t> classes(size_t(a.atom_slot_count), 0);
  // The classes come back by position in ids and are spread out here to one entry per atom slot,
  // the indexing the search uses.
  for (size_t i = 0; i < ids.size(); ++i) classes[size_t(ids[i])] = uint64_t(by_position[i]);
  const std::vector<std::vector<int>> perms = automorphisms(a, classes, 20000);
  return canonical_stereo_configuration(a, centres, bonds, bits_b, perms) ==
         canonical_stereo_configuration(a, centres, bonds, bits_a, perms);
}

}  // namespace quorvane
