/*
 * Decides whether an atom carries more bonds than its element and charge allow, and supplies
 * related limits per element.
 */
#include "core/valence_limits.h"

#include <algorithm>
#include <unordered_set>

#include "core/elements.h"
#include "core/graph.h"

namespace quorvane {

// These are upper limits, not usual valences: neutral sulfur gets 6, so a sulfone passes. 99 means
// in effect no limit, and max(0, ...) keeps high charges from giving a negative one.
int valence_for_charge(int z, int q) {
  switch (z) {
    case 1: return q == 0 ? 1 : 0;
    case 5: return q < 0 ? 4 : 3;
    case 6: return q == 0 ? 4 : 3;
    case 7: return q == 0 ? 3 : q > 0 ? 4 : 2;
    case 8: return q == 0 ? 2 : q > 0 ? 3 : std::max(0, 2 + q);
    case 9: return q < 0 ? 0 : 1;
    case 16: case 34: case 52: case 84: return q == 0 ? 6 : q > 0 ? 3 : std::max(0, 2 + q);
    case 17: case 35: case 53: case 85: return q == 0 ? 7 : q > 0 ? 1 : 2;
    case 14: case 32: case 50: case 82: return std::max(0, 4 - q);
    case 15: case 33: case 51: case 83: return std::max(0, 5 - q);
    case 81: case 13: case 31: case 49: return std::max(0, 3 - q);
    case 3: case 11: case 19: case 37: case 55: case 87: return std::max(0, 1 - q);
    case 4: case 12: case 20: case 38: case 56: case 88: return std::max(0, 2 - q);
    default: return 99;
  }
}

int ring_degree_limit(int element) { return element == 8 || element == 16 ? 2 : 3; }

int MoleculeGraph::covalent_degree(int32_t atom) const {
  int n = 0;
  for (int32_t b : incident_bonds(atom)) {
    const uint8_t t = bonds[size_t(b)].bond_type;
    if (t != BT_DATIVE && t != BT_HYDROGEN) ++n;
  }
  return n;
}

bool MoleculeGraph::exceeds_valence(int32_t atom) const {
  const AtomRecord& a = atoms[size_t(atom)];
  if (a.elem == 0) return false;
  // Aromatic atoms are judged by bond count, because orders of 1.5 would mislead: a fusion carbon
  // of naphthalene sums to 4.5, over carbon's 4, yet has only three bonds.
  if (a.aromatic) return covalent_degree(atom) > ring_degree_limit(a.elem);
  return bond_order_sum(atom) > double(valence_for_charge(a.elem, a.charge)) + 0.0001;
}

// Appends in one pass, keeping the existing order. `present` blocks duplicates, and a member added
// here counts as present for the contractions that follow.
void MoleculeGraph::add_contraction_members(std::vector<int32_t>& list) const {
  std::unordered_set<int32_t> present(list.begin(), list.end());
  for (const Contraction& c : contractions) {
    if (!is_atom_live(c.head) || !present.count(c.head)) continue;
    for (int32_t h : c.hidden)
      if (is_atom_live(h) && present.insert(h).second) list.push_back(h);
  }
}

// Takes no charge, so nitrogen's 4 and oxygen's 3 already leave room for their cations.
int group_valence_limit(int z) {
  switch (z) {
    case 6: case 5: case 7: case 14: return 4;
    case 1: case 9: return 1;
    case 8: case 81: return 3;
    case 15: case 16: case 32: case 33: case 34: case 50: case 51: case 52: case 82: case 83: case 84:
      return 6;
    case 17: case 35: case 53: case 85: return 7;
    default: break;
  }
  if ((z >= 21 && z <= 30) || (z >= 39 && z <= 48) || (z >= 57 && z <= 80) || (z >= 89 && z <= 112))
    return 99;
  const int v = element_default_valence(z);
  return v == 0 ? 99 : v;
}

}  // namespace quorvane
