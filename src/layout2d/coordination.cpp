/*
 * Works out from bonds alone which neighbours of a metal belong to one multi-atom ligand: flat
 * carbon rings, three-carbon chains and side-on pairs. The pair finder runs after the ring and
 * chain finders and leaves out what they claimed, so an atom pair is not reported twice.
 * perceive_coordination turns the three results into bond sets and ring centres kept on the graph,
 * and metal_ligand_groups turns them into a grouping of one atom's neighbours. The finders only
 * read the graph; coordinate_ionic_sandwich is the one function here that adds bonds, and the
 * finders see its rings as hapto groups afterwards.
 */
#include "layout2d/coordination.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "chem/sssr.h"
#include "layout2d/bond_lengths.h"

namespace quorvane {

namespace {

std::vector<int32_t> live_metals(const MoleculeGraph& g) {
  std::vector<int32_t> out;
  for (int32_t a : g.atom_slots())
    if (is_metal(g.atoms[size_t(a)].elem)) out.push_back(a);
  return out;
}

std::pair<int32_t, int32_t> ordered(int32_t a, int32_t b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

bool contains(const std::vector<int32_t>& v, int32_t x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

// Gives one group per ring and metal, so a ring lying between two metals appears twice. Only
// all-carbon rings of five to seven atoms count, and three contacts are enough, so a partly bonded
// ring is reported with fewer contacts than ring atoms.
std::vector<HaptoGroup> find_hapto_groups(const MoleculeGraph& g) {
  std::vector<HaptoGroup> out;
  const std::vector<int32_t> metals = live_metals(g);
  // A group needs three carbon contacts of one metal; without such a metal
  // there are no rings to look for.
  bool possible = false;
  for (int32_t m : metals) {
    int carbons = 0;
    for (int32_t n : g.neighbors(m)) carbons += g.atoms[size_t(n)].elem == 6 ? 1 : 0;
    possible = possible || carbons >= 3;
  }
  if (!possible) return out;
  // Rings closed only through a metal must not count, so perceive them without metals.
  MoleculeGraph copy = g.copy_structure();
  // The rings found in the copy are used below as indices into g, so this relies on the copy
  // keeping the atom ids of g when the metals are removed.
  for (int32_t m : metals) copy.remove_atom(m);
  const RingSet rings = find_sssr(copy);
  for (const Ring& ring : rings) {
    if (ring.size() < 5 || ring.size() > 7) continue;
    bool all_carbon = true;
    for (int32_t a : ring) all_carbon = all_carbon && g.atoms[size_t(a)].elem == 6;
    if (!all_carbon) continue;
    for (int32_t m : metals) {
      HaptoGroup group;
      group.metal = m;
      group.ring_atoms = ring;
      for (int32_t n : g.neighbors(m))
        if (contains(ring, n)) group.contacts.push_back(n);
      if (group.contacts.size() >= 3) out.push_back(std::move(group));
    }
  }
  return out;
}

// Finds chains of exactly three carbons bonded to one metal. The centre must touch two other
// contact carbons, the ends must not be bonded to each other, and each end may touch no contact
// carbon but the centre.
std::vector<AllylGroup> find_allyl_groups(const MoleculeGraph& g) {
  std::vector<AllylGroup> out;
  for (int32_t m : live_metals(g)) {
    std::set<int32_t> carbons;
    for (int32_t n : g.neighbors(m))
      if (g.atoms[size_t(n)].elem == 6) carbons.insert(n);
    if (carbons.size() < 3) continue;
    // Lists the neighbours of c that are also contacts of m.
    auto inner = [&](int32_t c) {
      std::vector<int32_t> v;
      for (int32_t n : g.neighbors(c))
        if (n != m && carbons.count(n)) v.push_back(n);
      return v;
    };
    for (int32_t c : carbons) {
      const std::vector<int32_t> nc = inner(c);
      if (nc.size() != 2) continue;
      const int32_t lo = std::min(nc[0], nc[1]);
      const int32_t hi = std::max(nc[0], nc[1]);
      if (g.bond_between(lo, hi) >= 0) continue;
      // This keeps longer chains out. With C1-C2-C3-C4 all on the metal, C2 has two inner
      // neighbours, but C3 has two as well, so nothing is reported.
      if (inner(lo).size() == 1 && inner(hi).size() == 1) out.push_back({m, lo, c, hi});
    }
  }
  return out;
}

// Finds two bonded atoms that share a metal: hydrogen pairs, or carbon pairs joined by a multiple
// or aromatic bond. Pairs inside a hapto ring or an allyl chain are excluded first, for that metal
// only. A diene C1=C2-C3=C4 with four contacts gives two pairs, since the middle single bond does
// not qualify.
std::vector<EtaPair> find_eta2_pairs(const MoleculeGraph& g) {
  std::vector<EtaPair> out;
  const std::vector<int32_t> metals = live_metals(g);
  if (metals.empty()) return out;
  std::map<int32_t, std::set<std::pair<int32_t, int32_t>>> excluded;
  for (const HaptoGroup& h : find_hapto_groups(g))
    for (size_t i = 0; i < h.contacts.size(); ++i)
      for (size_t j = i + 1; j < h.contacts.size(); ++j)
        excluded[h.metal].insert(ordered(h.contacts[i], h.contacts[j]));
  for (const AllylGroup& a : find_allyl_groups(g)) {
    auto& ex = excluded[a.metal];
    ex.insert(ordered(a.end1, a.centre));
    ex.insert(ordered(a.end1, a.end2));
    ex.insert(ordered(a.centre, a.end2));
  }
  for (int32_t m : metals) {
    const std::vector<int32_t> nb = g.neighbors(m);
    const std::unordered_set<int32_t> around(nb.begin(), nb.end());
    const auto& ex = excluded[m];
    for (int32_t b : g.bond_slots()) {
      const BondRecord& r = g.bonds[size_t(b)];
      if (!around.count(r.atom1) || !around.count(r.atom2)) continue;
      if (ex.count(ordered(r.atom1, r.atom2))) continue;
      const int z1 = g.atoms[size_t(r.atom1)].elem;
      const int z2 = g.atoms[size_t(r.atom2)].elem;
      if (z1 == 1 && z2 == 1) {
        out.push_back({m, r.atom1, r.atom2, 1});
      } else if (z1 == 6 && z2 == 6 && (r.order >= 2 || r.aromatic)) {
        out.push_back({m, r.atom1, r.atom2, 0});
      }
    }
  }
  return out;
}

// The expensive recognition runs only when the topology hash differs from the stamp, while the
// centroids are refreshed each time because atoms can move without a change of topology.
MoleculeGraph::CoordinationCache& perceive_coordination(MoleculeGraph& g) {
  MoleculeGraph::CoordinationCache& cache = g.coordination.edit();
  const uint64_t hash = g.topology_hash();
  if (hash != cache.stamp) {
    // Stamp first: an error from ring perception leaves an empty cache for this
    // topology instead of a retry on every drawing pass.
    cache.stamp = hash;
    cache.hidden_bonds.clear();
    cache.ring_centres.clear();
    cache.contact_bonds.clear();
    cache.ring_bonds.clear();
    auto bonds_to = [&](int32_t metal, auto&& is_target) {
      std::vector<int32_t> out;
      for (int32_t b : g.incident_bonds(metal, true))
        if (is_target(g.other_atom(b, metal))) out.push_back(b);
      return out;
    };
    for (const HaptoGroup& h : find_hapto_groups(g)) {
      const std::vector<int32_t> contact =
          bonds_to(h.metal, [&](int32_t a) { return contains(h.ring_atoms, a); });
      cache.contact_bonds.insert(contact.begin(), contact.end());
      for (int32_t a : h.ring_atoms)
        for (int32_t b : g.incident_bonds(a))
          if (contains(h.ring_atoms, g.other_atom(b, a))) cache.ring_bonds.insert(b);
      // Contact bonds are hidden, and a ring centre is recorded, only when every ring atom touches
      // the metal. A five-ring held by three atoms keeps its contact bonds visible. The zeros are
      // placeholders until the loop at the end fills in the centroid.
      if (h.contacts.size() == h.ring_atoms.size()) {
        cache.hidden_bonds.insert(contact.begin(), contact.end());
        cache.ring_centres.push_back({h.metal, 0.0f, 0.0f, h.ring_atoms});
      }
    }
    for (const EtaPair& p : find_eta2_pairs(g))
      for (int32_t b :
           bonds_to(p.metal, [&](int32_t a) { return a == p.atom1 || a == p.atom2; }))
        cache.contact_bonds.insert(b);
    for (const AllylGroup& a : find_allyl_groups(g))
      for (int32_t b : bonds_to(a.metal, [&](int32_t x) {
             return x == a.end1 || x == a.centre || x == a.end2;
           }))
        cache.contact_bonds.insert(b);
  }
  for (MoleculeGraph::HaptoRingCentre& c : cache.ring_centres) {
    const VecPt p = hapto_ring_centroid(g, c.ring_atoms);
    c.x = p.x;
    c.y = p.y;
  }
  return cache;
}

VecPt hapto_ring_centroid(const MoleculeGraph& g, const std::vector<int32_t>& ring_atoms) {
  float sx = 0.0f, sy = 0.0f;
  for (int32_t a : ring_atoms) {
    sx += g.atoms[size_t(a)].x;
    sy += g.atoms[size_t(a)].y;
  }
  const float n = float(ring_atoms.size());
  return {n > 0 ? sx / n : 0.0f, n > 0 ? sy / n : 0.0f};
}

// Group ids are neighbour indices, so they have gaps after a merge, and group_size is stored per
// neighbour. A metal with five ring carbons at indices 0 to 4 and a chloride at 5 gives group_of
// 0,0,0,0,0,5, group_size 5,5,5,5,5,1 and group_count 2. For an atom that is not a metal each
// neighbour stays its own group.
MetalLigandGroups metal_ligand_groups(const MoleculeGraph& g, int32_t atom) {
  MetalLigandGroups out;
  const std::vector<int32_t> nb = g.neighbors(atom);
  const int n = int(nb.size());
  out.group_of.resize(size_t(n));
  for (int i = 0; i < n; ++i) out.group_of[size_t(i)] = i;
  auto index_of = [&](int32_t a) {
    auto it = std::find(nb.begin(), nb.end(), a);
    return it == nb.end() ? -1 : int(it - nb.begin());
  };
  auto merge = [&](const std::vector<int32_t>& members) {
    std::vector<int> idx;
    for (int32_t a : members) {
      const int i = index_of(a);
      if (i >= 0) idx.push_back(i);
    }
    // One neighbour alone is no merge, so merged stays false for it.
    if (idx.size() < 2) return;
    const int gid = out.group_of[size_t(idx[0])];
    for (int i : idx) out.group_of[size_t(i)] = gid;
    out.merged = true;
  };
  if (is_metal(g.atoms[size_t(atom)].elem)) {
    std::vector<std::set<int32_t>> allyl_sets;
    for (const AllylGroup& a : find_allyl_groups(g)) {
      if (a.metal != atom) continue;
      allyl_sets.push_back({a.end1, a.centre, a.end2});
      const int i1 = index_of(a.end1), ic = index_of(a.centre), i2 = index_of(a.end2);
      if (i1 < 0 || ic < 0 || i2 < 0) continue;
      // Allyl carbons are not merged; pairs are exempted instead: the two ends, and the centre
      // with every other neighbour. With ends at 0 and 2, centre at 1 and another ligand at 3, the
      // pairs are (0,2), (0,1), (1,2) and (1,3).
      out.exempt_pairs.insert({std::min(i1, i2), std::max(i1, i2)});
      for (int i = 0; i < n; ++i)
        if (i != ic) out.exempt_pairs.insert({std::min(ic, i), std::max(ic, i)});
    }
    for (const HaptoGroup& h : find_hapto_groups(g)) {
      if (h.metal != atom) continue;
      const std::set<int32_t> contacts(h.contacts.begin(), h.contacts.end());
      // Three consecutive contacts of a ring match both finders. The allyl reading wins, and the
      // same three atoms are not merged as a ring.
      if (std::find(allyl_sets.begin(), allyl_sets.end(), contacts) != allyl_sets.end()) continue;
      merge(h.contacts);
    }
    for (const EtaPair& p : find_eta2_pairs(g))
      if (p.metal == atom) merge({p.atom1, p.atom2});
  }
  std::map<int, int> sizes;
  for (int gid : out.group_of) ++sizes[gid];
  out.group_count = int(sizes.size());
  out.group_size.resize(size_t(n));
  for (int i = 0; i < n; ++i) out.group_size[size_t(i)] = sizes[out.group_of[size_t(i)]];
  return out;
}

// Acts only when the graph holds exactly one metal, and that metal is a d-block atom with no bonds
// and no negative charge. Each early return comes before the first add_bond, so a result of 0
// leaves the graph as it was.
int coordinate_ionic_sandwich(MoleculeGraph& g) {
  const std::vector<int32_t> metals = live_metals(g);
  if (metals.size() != 1) return 0;
  const int32_t m = metals[0];
  const AtomRecord& ma = g.atoms[size_t(m)];
  const int z = ma.elem;
  const bool d_block = (z >= 21 && z <= 30) || (z >= 39 && z <= 48) || (z >= 72 && z <= 80);
  if (!d_block || ma.charge < 0 || !g.incident_bonds(m, true).empty()) return 0;

  // Numbers the connected pieces apart from the metal, so that charge and ring count can be judged
  // per piece.
  std::unordered_map<int32_t, int> component;
  int components = 0;
  for (int32_t start : g.atom_slots()) {
    if (start == m || component.count(start)) continue;
    std::vector<int32_t> stack{start};
    component[start] = components;
    while (!stack.empty()) {
      const int32_t a = stack.back();
      stack.pop_back();
      for (int32_t n : g.neighbors(a))
        if (n != m && !component.count(n)) {
          component[n] = components;
          stack.push_back(n);
        }
    }
    ++components;
  }
  std::vector<int> charge(size_t(components), 0);
  for (const auto& [a, c] : component) charge[size_t(c)] += g.atoms[size_t(a)].charge;

  const RingSet rings = find_sssr(g);
  std::vector<int> rings_in(size_t(components), 0);
  for (const Ring& r : rings)
    if (!r.empty()) ++rings_in[size_t(component.at(r[0]))];
  std::vector<const Ring*> chosen;
  std::set<int> used;
  for (const Ring& r : rings) {
    if (r.size() != 5 && r.size() != 6) continue;
    bool ok = true;
    for (int32_t a : r) ok = ok && g.atoms[size_t(a)].elem == 6 && g.atoms[size_t(a)].aromatic;
    if (!ok) continue;
    const int c = component.at(r[0]);
    // A piece with two or more rings, fused or linked, is not taken.
    if (rings_in[size_t(c)] != 1 || used.count(c)) continue;
    // The charge is that of the whole piece: -1 for a five-ring, 0 for a six-ring. An iron ion
    // with two C5H5 anions gets ten dative bonds and the result is 2.
    if (charge[size_t(c)] != (r.size() == 5 ? -1 : 0)) continue;
    used.insert(c);
    chosen.push_back(&r);
  }
  // Three or more candidates leave no clear choice of two, so none is bonded.
  if (chosen.empty() || chosen.size() > 2) return 0;
  for (const Ring* r : chosen)
    for (int32_t a : *r) g.add_bond(a, m, 1, BT_DATIVE, BS_NONE, false);
  return int(chosen.size());
}

}  // namespace quorvane
