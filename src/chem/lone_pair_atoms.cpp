/*
 * Picks the lone-pair atoms of fully aromatic rings in two passes. The first marks atoms by
 * element, charge, hydrogens and bonds; the second gives a five-ring still without a mark one
 * nitrogen, if it has a suitable one. Both write to one set, so a nitrogen chosen for one ring
 * also settles a later five-ring that contains it.
 */
#include "chem/lone_pair_atoms.h"

#include "core/elements.h"

namespace quorvane {

bool has_nonaromatic_multiple_bond(const MoleculeGraph& graph, int32_t atom) {
  for (int32_t b : graph.incident_bonds(atom)) {
    const BondRecord& r = graph.bonds[size_t(b)];
    if (r.order >= 2 && r.bond_type != BT_AROMATIC) return true;
  }
  return false;
}

std::set<int32_t> lone_pair_ring_atoms(const MoleculeGraph& graph, const RingSet& rings) {
  std::set<int32_t> result;
  std::vector<const Ring*> aromatic;
  for (const Ring& r : rings) {
    bool all = !r.empty();
    for (int32_t a : r)
      if (!graph.is_atom_live(a) || !graph.atoms[size_t(a)].aromatic) {
        all = false;
        break;
      }
    if (all) aromatic.push_back(&r);
  }
  const std::set<int>& elements = lone_pair_element_set();
  for (const Ring* r : aromatic) {
    for (int32_t a : *r) {
      if (result.count(a)) continue;
      const AtomRecord& at = graph.atoms[size_t(a)];
      if (!elements.count(at.elem) || at.charge > 0 || has_nonaromatic_multiple_bond(graph, a))
        continue;
      bool mark = false;
      // Nitrogen with a stated hydrogen, or with an unstated count but three bonds, has no room
      // for a ring double bond; a stated count of 0 leaves it unmarked here.
      if (at.elem == 7) {
        if (at.explicit_h >= 1)
          mark = true;
        else if (at.explicit_h == -1)
          mark = graph.incident_bonds(a).size() >= 3;
      } else if (at.elem == 8 || at.elem == 16) {
        mark = true;
      }
      if (mark) result.insert(a);
    }
  }
  // A five-ring with no lone-pair atom yet: one nitrogen of unstated hydrogen count
  // must carry the pair, preferably one without a double bond of its own.
  for (const Ring* r : aromatic) {
    if (r->size() != 5) continue;
    bool has_mark = false;
    for (int32_t a : *r) has_mark = has_mark || result.count(a) != 0;
    if (has_mark) continue;
    int32_t first = -1, first_single = -1;
    for (int32_t a : *r) {
      const AtomRecord& at = graph.atoms[size_t(a)];
      if (at.elem != 7 || at.charge > 0 || at.explicit_h != -1 ||
          has_nonaromatic_multiple_bond(graph, a))
        continue;
      // The first eligible nitrogen is only a fallback; a later one whose bonds are all below
      // order 2 wins. If none is eligible the ring stays without a mark.
      if (first < 0) first = a;
      bool low = true;
      for (int32_t b : graph.incident_bonds(a)) low = low && graph.bonds[size_t(b)].order < 2;
      if (low) {
        first_single = a;
        break;
      }
    }
    if (first_single >= 0)
      result.insert(first_single);
    else if (first >= 0)
      result.insert(first);
  }
  return result;
}

}  // namespace quorvane
