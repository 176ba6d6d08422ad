/*
 * Derives hydrogen counts, pi electrons and conjugated bonds from two small element tables and the
 * weights of an atom's bonds. The free valence is worked out from the atom's own record and bonds,
 * while the pi and conjugation functions take hydrogen counts from the caller, in a vector that
 * must cover the atom ids they look up. The pi count decides whether an atom is a conjugation
 * candidate, and the bond flags grow from candidates that sit next to each other. Nothing here
 * changes the graph it is given.
 */
#include "core/valence_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/adjacency_table.h"
#include "core/elements.h"
#include "core/rounding.h"

namespace quorvane {

int valence_electrons(int z) {
  switch (z) {
    case 1: return 1;
    case 5: return 3;
    case 6: case 14: return 4;
    case 7: case 15: case 33: return 5;
    case 8: case 16: case 34: return 6;
    case 9: case 17: case 35: case 53: return 7;
    default: return 0;
  }
}

const std::vector<int>* allowed_valences(int z) {
  // The row index is the element number, and ascending rows matter because implicit_hydrogen_count
  // takes the first valence that fits.
  static const std::vector<std::vector<int>> table{
      {},        {1},       {0},          {1},         {2}, {3},
      {4},       {3, 5},    {2},          {1},         {0}, {1},
      {2},       {3},       {4},          {3, 5},      {2, 4, 6},
      {1, 3, 5, 7},
  };
  if (z < 0 || z >= int(table.size())) return nullptr;
  return &table[size_t(z)];
}

std::vector<int> hydrogens_to_state(const MoleculeGraph& g) {
  std::vector<int> stated(size_t(std::max(g.atom_slot_count, 0)), -1);
  auto candidate = [&](int32_t atom) {
    const AtomRecord& a = g.atoms[size_t(atom)];
    if (a.explicit_h < 0 || a.aromatic || a.elem <= 0) return false;
    for (int32_t b : g.incident_bonds(atom, false))
      if (g.bonds[size_t(b)].aromatic || g.bonds[size_t(b)].bond_type == BT_AROMATIC) return false;
    return true;
  };
  std::vector<int32_t> listed;
  for (int32_t a : g.atom_slots())
    if (candidate(a)) listed.push_back(a);
  if (listed.empty()) return stated;
  // The stated counts are cleared in a copy, since g still has to supply them for the comparison
  // below.
  MoleculeGraph natural = g.copy_structure();
  for (int32_t a : listed) natural.atoms[size_t(a)].explicit_h = -1;
  for (int32_t a : listed) {
    const int h = g.atoms[size_t(a)].explicit_h;
    if (natural.implicit_hydrogens(a) != h) stated[size_t(a)] = h;
  }
  return stated;
}

// Counts the valence left open beyond the bonds and the stated hydrogens. A radical is not
// subtracted, and an element without a table row returns its radical count instead.
int MoleculeGraph::implicit_hydrogen_count(int32_t atom) const {
  if (!is_atom_live(atom)) throw std::out_of_range("no live atom with id");
  const AtomRecord& a = atoms[size_t(atom)];
  const int z = a.elem;
  const std::vector<int>* allowed = allowed_valences(z);
  if (z <= 0 || !allowed) return a.radical;
  const int ve = valence_electrons(z);
  const int q = a.charge;
  // Summed in single precision; the 0.1 lets 2.95 count as 3 and keeps 4.5 at 4.
  float bonded = float(std::max<int>(0, a.explicit_h));
  for (const auto [b, other] : bonds_at(*this, atom)) {
    (void)other;
    bonded += bond_valence_weight(bonds[size_t(b)]);
  }
  const int n = int(bonded + 0.1f);
  const int shell = (z == 1 || z == 2) ? 2 : 8;
  // Bonds still needed to fill the shell: a neutral nitrogen with two single bonds gives 8 + 0 - 2
  // - 5 = 1.
  int m = shell + q - n - ve;
  if (m < 0) {
    // More bonds than the octet allows: the first hypervalent state that fits.
    m = 0;
    // Sulfur with a bond sum of 5 gives 8 - 5 - 6 = -3 above; here 2 and 4 are too small and 6
    // leaves 1. If no valence fits, m stays 0.
    for (int v : *allowed) {
      if (v + q - n >= 0) {
        m = v + q - n;
        break;
      }
    }
  }
  // An atom cannot form more bonds than it has electrons left. A carbocation with three single
  // bonds has m = 8 + 1 - 3 - 4 = 2 but 4 - 3 - 1 = 0 electrons, so the result is 0.
  const int unshared = ve - n - q;
  return (unshared >= 0 && unshared < m) ? unshared : m;
}

int pi_electron_count(const MoleculeGraph& graph, int32_t atom,
                      const std::vector<int>& hydrogens) {
  const BondsAt incident = bonds_at(graph, atom);
  const AtomRecord& a = graph.atoms[size_t(atom)];
  const int z = a.elem;
  if (z < 1 || z > 118) return -1;
  const int dv = element_default_valence(z);
  if (dv <= 1) return -1;
  int dative = 0, count = 0;
  for (const auto [b, other] : incident) {
    (void)other;
    ++count;
    if (round_half_away(bond_valence_weight(graph.bonds[size_t(b)])) == 0) ++dative;
  }
  const int degree = count + hydrogens.at(size_t(atom)) - dative;
  if (degree > 3) return -1;
  // Electrons beyond those used at the default valence; a negative charge adds to them. With
  // default valence 3, a pyrrole NH has 2 and gives 3 - 3 + 2 = 2.
  const int lone = std::max(0, valence_electrons(z) - a.charge - dv);
  int res = dv - degree + lone - a.radical;
  if (res > 1) {
    double valence = std::max<int>(0, a.explicit_h);
    for (const auto [b, other] : incident) {
      (void)other;
      valence += bond_valence_weight(graph.bonds[size_t(b)]);
    }
    // A triple bond or two multiple bonds leave one electron for the ring.
    if (round_half_away(valence) - count > 1) res = 1;
  }
  return res;
}

bool is_conjugation_candidate(const MoleculeGraph& graph, int32_t atom,
                              const std::vector<int>& hydrogens) {
  const size_t degree = graph.incident_bonds(atom).size();  // throws for a dead id
  const int z = graph.atoms[size_t(atom)].elem;
  const int ve = valence_electrons(z);
  if (z > 10 && ve == 5) return false;
  // A heavier group 16 atom passes only with fewer than two substituents, as in a terminal C=S.
  if (z > 10 && ve == 6 && int(degree) + hydrogens.at(size_t(atom)) >= 2) return false;
  return pi_electron_count(graph, atom, hydrogens) > 0;
}

std::vector<char> conjugated_bond_flags(const MoleculeGraph& graph,
                                        const std::vector<int>& hydrogens,
                                        bool require_conjugated_partner) {
  std::vector<char> flags(size_t(graph.bond_slot_count), 0);
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& r = graph.bonds[size_t(b)];
    if (is_aromatic_bond(r)) flags[size_t(b)] = 1;
  }
  // Caches the candidate test per atom: -1 not asked yet, 0 no, 1 yes.
  std::vector<int8_t> candidate(size_t(graph.atom_slot_count), -1);
  auto is_candidate = [&](int32_t x) {
    int8_t& c = candidate[size_t(x)];
    if (c < 0) c = is_conjugation_candidate(graph, x, hydrogens) ? 1 : 0;
    return c == 1;
  };
  auto substitution = [&](int32_t x) {
    return int(graph.incident_bonds(x).size()) + hydrogens.at(size_t(x));
  };
  for (int32_t j : graph.atom_slots()) {
    if (!is_candidate(j)) continue;
    const int subst = substitution(j);
    if (subst != 2 && subst != 3) continue;
    const std::vector<int32_t> incident = graph.incident_bonds(j);
    // In butadiene, C2 flags its double bond and the single bond to C3, and C3 does the same from
    // its side, so all three bonds are set. In propene the methyl carbon has four substituents and
    // nothing is flagged.
    for (int32_t b1 : incident) {
      const uint8_t t = graph.bonds[size_t(b1)].bond_type;
      if (t != BT_DOUBLE && t != BT_TRIPLE && t != BT_AROMATIC) continue;
      if (require_conjugated_partner && !is_candidate(graph.other_atom(b1, j))) continue;
      for (int32_t b2 : incident) {
        if (b2 == b1) continue;
        const int32_t k = graph.other_atom(b2, j);
        if (substitution(k) <= 3 && is_candidate(k)) {
          flags[size_t(b1)] = 1;
          flags[size_t(b2)] = 1;
        }
      }
    }
  }
  return flags;
}

}  // namespace quorvane
