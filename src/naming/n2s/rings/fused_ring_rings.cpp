// The rings of a fused ring system as the numbering sees them: atoms, bonds,
// walking lists and fused neighbours, made from either ring perception, and the
// numbering's own ring perception by depth-first traversal.
#include <algorithm>
#include <stdexcept>

#include "chem/sssr.h"
#include "naming/n2s/rings/fused_ring_numbering.h"

namespace quorvane::naming {
namespace {

// Turns cycles of atoms or bonds into Ring records, and can find such cycles itself with a
// depth-first walk. A ring takes its bonds first and reads its atoms off them, so both lists
// follow bond order, not the order round the ring. The order round the ring comes from
// generate_cyclic_lists, which must run before bond_distance can find a bond.
// link_fused_neighbours needs the finished ring list, since it pairs rings by the bond numbers
// they share.
bool contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Each bond's first end, then its second, as the graph stores them, once each.
std::vector<int32_t> atoms_of_bonds(const MoleculeGraph& graph, const std::vector<int32_t>& bonds) {
  std::vector<int32_t> atoms;
  for (int32_t b : bonds) {
    const BondRecord& rec = graph.bonds[size_t(b)];
    if (!contains(atoms, rec.atom1)) atoms.push_back(rec.atom1);
    if (!contains(atoms, rec.atom2)) atoms.push_back(rec.atom2);
  }
  return atoms;
}

int index_in(const std::vector<int32_t>& list, int32_t value) {
  const auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? -1 : int(it - list.begin());
}

}  // namespace

// Walks from entry_atom away from entry_bond, so entry_atom must be an end of that bond.
// Afterwards cyclicAtomList[k] is the atom between cyclicBondList[k] and the bond after it,
// wrapping at the end; walk_periphery depends on this pairing.
void Ring::generate_cyclic_lists(const MoleculeGraph& graph, int32_t entry_bond, int32_t entry_atom) {
  // The first call fixes start and direction. Later calls with another entry bond change nothing,
  // so positions read earlier stay valid.
  if (!cyclicBondList.empty()) return;
  cyclicBondList = {entry_bond};
  cyclicAtomList = {entry_atom};
  int32_t current = entry_atom;
  // A pass takes at least one bond of a closed ring, and more where bondList happens to run the
  // right way, so size() - 1 passes are enough.
  for (int pass = 0; pass + 1 < size(); ++pass) {
    for (int32_t b : bondList) {
      if (contains(cyclicBondList, b)) continue;
      const BondRecord& rec = graph.bonds[size_t(b)];
      if (rec.atom1 != current && rec.atom2 != current) continue;
      cyclicBondList.push_back(b);
      current = rec.atom1 == current ? rec.atom2 : rec.atom1;
      cyclicAtomList.push_back(current);
    }
  }
}

// Counts steps forward along cyclicBondList, wrapping at the end: in a six-membered ring, position
// 4 to position 1 gives (1 + 6 - 4) % 6 = 3.
int Ring::bond_distance(int32_t from_bond, int32_t to_bond) const {
  const int i = index_in(cyclicBondList, from_bond);
  const int j = index_in(cyclicBondList, to_bond);
  if (i < 0 || j < 0)
    throw std::runtime_error(
        "ZODEV port bug: previous and current bond were not present in the cyclic bond list of the current ring");
  const int n = size();
  return (j + n - i) % n;
}

std::vector<int32_t> Ring::fused_bonds() const {
  std::vector<int32_t> out;
  for (const RingNeighbour& n : neighbours) out.push_back(n.bond);
  return out;
}

// Holds one entry per shared bond, so a ring sharing two bonds with this one appears twice.
std::vector<Ring*> Ring::fused_rings() const {
  std::vector<Ring*> out;
  for (const RingNeighbour& n : neighbours) out.push_back(n.ring);
  return out;
}

int32_t Ring::first_shared_bond(const Ring* other) const {
  if (!other) return -1;
  for (int32_t b : bondList)
    if (contains(other->bondList, b)) return b;
  return -1;
}

Ring make_ring_from_atoms(const MoleculeGraph& graph, const std::vector<int32_t>& cycle) {
  Ring ring;
  ring.bondList = ring_bonds(graph, cycle);
  ring.atomList = atoms_of_bonds(graph, ring.bondList);
  return ring;
}

Ring make_ring_from_bonds(const MoleculeGraph& graph, const std::vector<int32_t>& bonds) {
  Ring ring;
  ring.bondList = bonds;
  ring.atomList = atoms_of_bonds(graph, ring.bondList);
  // A single closed ring has as many atoms as bonds. Two six-membered rings taken together with
  // their shared bond have 10 atoms and 11 bonds, and throw.
  if (ring.atomList.size() != ring.bondList.size())
    throw std::runtime_error("atomList and bondList different sizes. Ring(bond)");
  return ring;
}

// Run this once per ring list; a second call would append the same neighbours again.
void link_fused_neighbours(const RingList& rings) {
  for (size_t i = 0; i < rings.size(); ++i) {
    for (int32_t f : rings[i]->bondList) {
      // Searching later rings only keeps a pair from being recorded twice, while both rings still
      // get their entry. The break ties the bond to the first later ring that holds it.
      for (size_t j = i + 1; j < rings.size(); ++j) {
        if (!contains(rings[j]->bondList, f)) continue;
        rings[j]->neighbours.push_back({f, rings[i].get()});
        rings[i]->neighbours.push_back({f, rings[j].get()});
        break;
      }
    }
  }
}

int32_t ring_bond_between(const MoleculeGraph& graph, int32_t a, int32_t b) {
  for (int32_t bond : graph.incident_bonds(a)) {
    const BondRecord& rec = graph.bonds[size_t(bond)];
    if ((rec.atom1 == a && rec.atom2 == b) || (rec.atom1 == b && rec.atom2 == a)) return bond;
  }
  return -1;
}

std::vector<int32_t> bond_symmetric_difference(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  std::vector<int32_t> out;
  for (int32_t x : a)
    if (!contains(b, x)) out.push_back(x);
  for (int32_t x : b)
    if (!contains(a, x)) out.push_back(x);
  return out;
}

namespace {

struct Traversal {
  const MoleculeGraph& graph;
  std::vector<uint8_t> visited;
  std::vector<int32_t> parent;  // -1 for the root, -2 for an atom not reached
  std::vector<int32_t> closures;

  // The walk meets a closing bond from both of its ends, so without this check one bond would
  // yield two rings.
  void add_closure(int32_t a, int32_t b) {
    const int32_t bond = ring_bond_between(graph, a, b);
    if (!contains(closures, bond)) closures.push_back(bond);
  }
  void collect(int32_t atom, int32_t previous) {
    visited[size_t(atom)] = 1;
    parent[size_t(atom)] = previous;
    for (int32_t n : graph.neighbors(atom)) {
      if (n == previous) continue;
      if (visited[size_t(n)])
        add_closure(atom, n);
      else
        collect(n, atom);
    }
  }
  std::vector<int32_t> path_to_root(int32_t atom) const {
    std::vector<int32_t> path;
    while (parent[size_t(atom)] >= 0) {
      const int32_t bond = ring_bond_between(graph, atom, parent[size_t(atom)]);
      if (!contains(path, bond)) path.push_back(bond);
      atom = parent[size_t(atom)];
    }
    return path;
  }
};

}  // namespace

std::vector<std::vector<int32_t>> find_sssr_by_traversal(const MoleculeGraph& graph) {
  std::vector<int32_t> live;
  for (int32_t a : graph.atom_slots()) live.push_back(a);
  if (live.empty()) return {};
  Traversal t{graph, std::vector<uint8_t>(size_t(graph.atom_slot_count), 0),
              std::vector<int32_t>(size_t(graph.atom_slot_count), -2), {}};
  const int32_t root = live.front();
  t.visited[size_t(root)] = 1;
  t.parent[size_t(root)] = -1;
  for (int32_t n : graph.neighbors(root)) {
    if (t.visited[size_t(n)])
      t.add_closure(root, n);
    else
      t.collect(n, root);
  }
  std::vector<std::vector<int32_t>> rings;
  for (int32_t closure : t.closures) {
    const BondRecord& rec = graph.bonds[size_t(closure)];
    // The stretch that both paths share up to the root cancels out. With ends 7 and 2 steps below
    // the root on one branch, 5 bonds remain, and the closure completes a six-membered ring.
    std::vector<int32_t> ring = bond_symmetric_difference(t.path_to_root(rec.atom1), t.path_to_root(rec.atom2));
    ring.push_back(closure);
    rings.push_back(std::move(ring));
  }
  if (rings.size() < 2) return rings;
  // The change flag is cleared per reducing ring, so only the last ring's
  // replacements call for another pass.
  bool changed = true;
  while (changed) {
    for (size_t g = 0; g < rings.size(); ++g) {
      const std::vector<int32_t> copy = rings[g];
      changed = false;
      for (size_t j = 0; j < rings.size(); ++j) {
        if (j == g) continue;
        std::vector<int32_t> d = bond_symmetric_difference(rings[j], copy);
        // Requiring a strictly shorter result makes the total bond count fall with every
        // replacement, so the loop ends. A 10-bond outline and a six-membered ring sharing 5 bonds
        // differ in 5 + 1 = 6 bonds, which replace the outline.
        if (d.size() < rings[j].size()) {
          rings[j] = std::move(d);
          changed = true;
        }
      }
    }
  }
  return rings;
}

}  // namespace quorvane::naming
