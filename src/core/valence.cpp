// The valence model behind the hydrogen counts the editor shows.
#include <algorithm>
#include <cmath>

#include "core/elements.h"
#include "core/graph.h"

namespace quorvane {

namespace {

bool is_transition_lanthanide_or_actinide(int z) {
  return (z >= 21 && z <= 30) || (z >= 39 && z <= 48) || (z >= 57 && z <= 80) ||
         (z >= 89 && z <= 112);
}

// Smallest allowed valence not below the rounded bond-order sum; the largest when none fits.
int pick_valence(std::initializer_list<int> allowed, int rounded_sum) {
  int last = 0;
  for (int v : allowed) {
    last = v;
    if (v >= rounded_sum) return v;
  }
  return last;
}

// Target valence by element and charge; -1 when the atom takes no hydrogens at all.
int target_valence(int z, int charge, int rounded_sum) {
  switch (z) {
    case 1: return charge == 0 ? 1 : 0;
    // Charged atoms take the valence of the element they are isoelectronic with:
    // B- like C, B+ like Be, P- like S ([PH2-], PF6-), Si- and Si+ like P and Al.
    case 5: return charge < 0 ? 4 : charge > 0 ? 2 : 3;
    case 6: return charge == 0 ? 4 : 3;
    case 7: return charge < 0 ? 2 : charge > 0 ? 4 : 3;
    case 8: return charge > 0 ? 3 : charge == 0 ? 2 : charge == -1 ? 1 : 0;
    case 9: case 17: case 35: case 53: case 85: return charge >= 0 ? 1 : 0;
    case 14: case 32: return charge == 0 ? 4 : 3;
    case 15: case 33: case 51: case 83:
      if (charge > 0) return 4;
      if (charge == 0) return pick_valence({3, 5}, rounded_sum);
      return charge == -1 ? pick_valence({2, 4, 6}, rounded_sum) : std::max(0, 3 + charge);
    case 16: case 34: case 52: case 84:
      if (charge > 0) return 3;
      if (charge == 0) return pick_valence({2, 4, 6}, rounded_sum);
      return charge == -1 ? 1 : 0;
    case 50: case 82:
      return charge == 0 ? pick_valence({2, 4}, rounded_sum) : 0;
    case 81: return charge == 0 ? 1 : 0;
    default: break;
  }
  if (charge > 0) return 0;
  if (is_transition_lanthanide_or_actinide(z)) return -1;
  const int dv = element_default_valence(z);
  if (dv == 0) return -1;
  return dv - charge;
}

}  // namespace

double MoleculeGraph::bond_order_sum(int32_t atom) const {
  double sum = 0.0;
  auto it = adjacency.find(atom);
  if (it == adjacency.end()) return 0.0;
  for (const auto& [bond, other] : it->second) {
    (void)other;
    if (!is_bond_live(bond)) continue;
    const BondRecord& b = bonds[size_t(bond)];
    if (b.bond_type == BT_DATIVE || b.bond_type == BT_HYDROGEN) continue;
    sum += is_aromatic_bond(b) ? 1.5 : double(b.order);
  }
  return sum;
}

int MoleculeGraph::implicit_hydrogens(int32_t atom) const {
  const AtomRecord& a = atoms[size_t(atom)];
  if (a.explicit_h >= 0) return a.explicit_h;
  const int z = a.elem;
  if (z == 0) return 0;
  const auto adj = adjacency.find(atom);
  if (a.aromatic) {
    int base;
    switch (z) {
      // Neutral boron has three electrons: two ring bonds and the one double
      // bond of a Kekulé structure leave it no hydrogen (borabenzene).
      case 5: base = a.charge < 0 ? 3 : 2; break;
      case 6: case 14: case 32: base = 3; break;
      case 7: case 15: base = a.charge > 0 ? 3 : 2; break;
      case 8: case 16: base = a.charge > 0 ? 2 : 1; break;
      default: base = 2; break;
    }
    int n = 0;
    if (adj != adjacency.end())
      for (const auto& [bond, other] : adj->second) {
        (void)other;
        if (!is_bond_live(bond)) continue;
        const uint8_t t = bonds[size_t(bond)].bond_type;
        // A triple bond (benzyne, "c1cc#ccc1") holds one electron more than the
        // aromatic bond it stands in for.
        if (t != BT_DATIVE && t != BT_HYDROGEN) n += bonds[size_t(bond)].order == 3 ? 2 : 1;
      }
    return std::max(0, base - n);
  }
  // bond_order_sum over the list already found, and the dative bonds that end
  // here, in one pass; in half units (an aromatic bond is 3), so that the
  // roundings of halves away from zero are exact integer steps.
  int sum2 = 0;
  int dative_in = 0;
  if (adj != adjacency.end())
    for (const auto& [bond, other] : adj->second) {
      (void)other;
      if (!is_bond_live(bond)) continue;
      const BondRecord& b = bonds[size_t(bond)];
      if (b.bond_type == BT_DATIVE) {
        if (b.atom2 == atom) ++dative_in;
        continue;
      }
      if (b.bond_type == BT_HYDROGEN) continue;
      sum2 += bond_order_halves(b);
    }
  const int rounded = (sum2 + 1) / 2;
  const int target = target_valence(z, a.charge, rounded);
  if (target < 0) return 0;
  const int missing2 = 2 * target - sum2;
  int h = missing2 > 0 ? (missing2 + 1) / 2 : 0;
  // An uncharged second-row acceptor of dative bonds keeps its octet.
  if (a.charge == 0 && z >= 3 && z <= 10) {
    if (dative_in > 0) {
      h = std::min(h, 10 - 2 * dative_in - z - rounded);
      h = std::min(h, z - 2 - rounded);
      h = std::max(h, 0);
    }
  }
  return h;
}

int normal_valence(int z, int charge) {
  switch (z) {
    case 9: case 17: case 35: case 53: case 85: return charge >= 0 ? 1 : 0;
    case 14: case 32: return charge == 0 ? 4 : 3;
    case 15: case 33: case 51: case 83: return charge > 0 ? 4 : charge == 0 ? 3 : std::max(0, 3 + charge);
    case 16: case 34: case 52: case 84:
      if (charge == 0) return 2;
      return charge > 0 ? 3 : std::max(0, charge + 2);
    case 50: case 82: return charge == 0 ? 2 : 0;
    case 81: return charge == 0 ? 1 : 0;
    default: break;
  }
  if (charge > 0) {
    const bool keeps = z == 1 || (z >= 5 && z <= 9) || (z >= 14 && z <= 17) ||
                       (z >= 32 && z <= 35) || (z >= 50 && z <= 53) || (z >= 81 && z <= 85);
    if (!keeps) return 0;
  }
  return std::max(0, target_valence(z, charge, 0));
}

}  // namespace quorvane
