// The same structure with shuffled atom ids, bond ids, bond end order and
// adjacency order, every stored stereo index carried over with its meaning.
#pragma once

#include <algorithm>
#include <numeric>
#include <random>
#include <unordered_map>
#include <vector>

#include "chem/ring_closure.h"
#include "chem/stereo_perception.h"
#include "core/graph.h"

namespace quorvane::test {

// Copies the live atoms, then the live bonds, of a graph into a fresh one in random order, noting
// each new id in an old-to-new map. Later passes go back over the bonds and atoms and use these
// maps to repair marks whose meaning hangs on numbering or neighbour order. They must run after
// both copy loops, because they read ring closures and neighbour orders from the finished copy.
// The caller's generator is advanced, so a second call with it goes on from a new state.
inline MoleculeGraph permuted_graph(const MoleculeGraph& g, std::mt19937& rng) {
  std::vector<int32_t> live;
  for (int32_t a : g.atom_slots()) live.push_back(a);
  std::vector<int32_t> order = live;
  std::shuffle(order.begin(), order.end(), rng);
  std::unordered_map<int32_t, int32_t> map;  // old -> new
  MoleculeGraph p;
  for (int32_t old : order) {
    const AtomRecord& r = g.atoms[size_t(old)];
    const int32_t id = p.add_atom(r.elem, r.iso, r.charge, r.radical, r.explicit_h, r.chirality,
                                  r.aromatic != 0, r.x, r.y, r.z, r.atom_map);
    p.atoms[size_t(id)].input_index = r.input_index;
    map[old] = id;
  }
  std::vector<int32_t> bonds;
  for (int32_t b : g.bond_slots()) bonds.push_back(b);
  std::shuffle(bonds.begin(), bonds.end(), rng);
  std::unordered_map<int32_t, int32_t> bond_map;
  for (int32_t b : bonds) {
    const BondRecord& r = g.bonds[size_t(b)];
    int32_t a1 = map[r.atom1], a2 = map[r.atom2];
    const bool wedge = r.stereo == BS_WEDGE || r.stereo == BS_HASH;
    // Wedge and hash bonds keep their end order, because such a mark is read from its first atom.
    // Short-circuiting also means they draw no random number.
    if (!wedge && (rng() & 1)) std::swap(a1, a2);
    bond_map[b] = p.add_bond(a1, a2, r.order, r.bond_type, r.stereo, r.aromatic != 0);
  }
  // Direction marks read from the frame atom: swap them where the frame moved.
  auto frame = [](const MoleculeGraph& m, int32_t b) {
    const BondRecord& r = m.bonds[size_t(b)];
    return is_ring_closure_bond(m, b) ? std::max(r.atom1, r.atom2) : std::min(r.atom1, r.atom2);
  };
  for (int32_t b : bonds) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.stereo != BS_UP && r.stereo != BS_DOWN) continue;
    const int32_t nb = bond_map[b];
    // Say an up bond joins 3 and 7 and closes no ring, so its frame is 3. If 3 becomes 9 and 7
    // becomes 2, the new frame is 2, not 9, and up turns into down.
    if (frame(p, nb) != map[frame(g, b)])
      p.bonds[size_t(nb)].stereo = r.stereo == BS_UP ? BS_DOWN : BS_UP;
  }
  // Double-bond configuration marks are relative to the first reference neighbour
  // on each side.
  for (int32_t b : bonds) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.stereo != BS_DB_CONF1 && r.stereo != BS_DB_CONF2) continue;
    const int32_t nb = bond_map[b];
    const BondRecord& n = p.bonds[size_t(nb)];
    int changed = 0;
    for (int32_t end : {r.atom1, r.atom2}) {
      const int32_t other = end == r.atom1 ? r.atom2 : r.atom1;
      const std::vector<int32_t> was = smiles_neighbor_order(g, end, other);
      const std::vector<int32_t> now = smiles_neighbor_order(p, map[end], map[other]);
      if (was.empty() || now.empty()) continue;
      changed += map[was.front()] != now.front();
    }
    (void)n;
    // A changed reference on one side inverts the meaning, while changes on both sides cancel out
    // and the copied mark stays right.
    if (changed == 1)
      p.bonds[size_t(nb)].stereo = r.stereo == BS_DB_CONF1 ? BS_DB_CONF2 : BS_DB_CONF1;
  }
  for (int32_t a : live) {
    std::vector<int32_t> ref = g.reference_order(a);
    if (ref.empty()) continue;
    for (int32_t& x : ref) x = map[x];
    // Only the ids are renamed and the sequence stays, so the chirality copied with the atom keeps
    // its sense.
    p.set_reference_order(map[a], ref);
  }
  for (const auto& [a, packed] : g.stereo_groups)
    if (g.is_atom_live(a)) p.set_stereo_group(map[a], packed);
  g.copy_stereo_elements_to(p, map);
  // The count check keeps queries of dead atoms out; map[a] alone would insert them as new atom 0.
  for (const auto& [a, q] : g.atom_queries)
    if (map.count(a)) p.atom_queries[map[a]] = q;
  for (PolymerSGroup s : g.polymer_sgroups) {
    for (int32_t& a : s.atoms) a = map[a];
    p.polymer_sgroups.push_back(s);
  }
  return p;
}

}  // namespace quorvane::test
