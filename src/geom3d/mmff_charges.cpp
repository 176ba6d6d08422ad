// MMFF formal charges (shared over the equivalent atoms of charged groups) and
// partial charges from bond charge increments.
#include <algorithm>
#include <set>

#include "geom3d/mmff_params.h"
#include "geom3d/mmff_typing.h"

namespace quorvane {

namespace {

int elem(const MoleculeGraph& g, int32_t a) { return g.atoms[size_t(a)].elem; }
int bond_count(const MoleculeGraph& g, int32_t a) { return int(g.incident_bonds(a, false).size()); }
bool terminal(const MoleculeGraph& g, int32_t a) { return bond_count(g, a) == 1; }

// Takes the charge of atom a from its first neighbour c that fits a rule. There i counts the
// terminal O and S on c, and j the non-aromatic N with two bonds. A carbon with i = 2 gives -1/2,
// a type 18 centre with i = 3 and j = 0 gives -(3 + 0 - 2)/3 = -1/3, and no match gives 0.
double shared_anion_charge(const MoleculeGraph& g, const std::vector<int>& types, int32_t a) {
  for (int32_t c : g.neighbors(a)) {
    int i = 0, j = 0;
    for (int32_t x : g.neighbors(c)) {
      const int e = elem(g, x);
      if ((e == 8 || e == 16) && terminal(g, x)) ++i;
      if (e == 7 && bond_count(g, x) == 2 && !g.atoms[size_t(x)].aromatic) ++j;
    }
    const int ec = elem(g, c), tc = types[size_t(c)];
    // Clearing j makes i + j equal 2, so a type 18 centre with one such N leaves its terminal
    // atoms at 0.
    if (ec == 16 && i == 2 && j == 1) j = 0;
    if (ec == 6 && i > 0) return i == 1 ? -1.0 : -double(i - 1) / i;
    if (tc == 18 && i > 0) return i + j == 2 ? 0.0 : -double(i + j - 2) / i;
    if ((tc == 25 || tc == 73) && i > 0) return i == 1 ? 0.0 : -double(i - 1) / i;
    if (tc == 45 && i == 3) return -1.0 / 3.0;
    if (tc == 77 && i > 0) return -1.0 / i;
  }
  return 0.0;
}

double shared_cation_charge(const MoleculeGraph& g, const std::vector<int>& types, int32_t a) {
  std::set<int32_t> members = {a};
  double sum = g.atoms[size_t(a)].charge;
  // Passes repeat until none adds a member, since groups can chain through several type 57 or 80
  // centres. Two atoms of charge 1 and 0 on one centre both end at 0.5, whichever is asked about.
  for (bool grew = true; grew;) {
    grew = false;
    const std::vector<int32_t> now(members.begin(), members.end());
    for (int32_t m : now)
      for (int32_t c : g.neighbors(m)) {
        if (types[size_t(c)] != 57 && types[size_t(c)] != 80) continue;
        for (int32_t n : g.neighbors(c)) {
          const int t = types[size_t(n)];
          if ((t == 55 || t == 56 || t == 81) && !members.count(n)) {
            members.insert(n);
            sum += g.atoms[size_t(n)].charge;
            grew = true;
          }
        }
      }
  }
  return sum / double(members.size());
}

double formal_charge(const MoleculeGraph& g, const std::vector<int>& types,
                     const std::vector<std::vector<int32_t>>& rings, int32_t a) {
  switch (types[size_t(a)]) {
    case 34: case 49: case 51: case 54: case 58: case 92: case 93: case 94: case 97: return 1.0;
    case 35: case 62: case 89: case 90: case 91: return -1.0;
    case 87: case 95: case 96: case 98: case 99: return 2.0;
    case 88: return 3.0;
    case 61:
      for (int32_t n : g.neighbors(a))
        if (types[size_t(n)] == 42) return 1.0;
      return 0.0;
    case 76:
      for (const auto& ring : rings) {
        if (std::find(ring.begin(), ring.end(), a) == ring.end()) continue;
        // Atom a is itself type 76, so n76 is at least 1; four such atoms in the ring give -0.25
        // each. The first ring that holds a decides.
        int n76 = 0;
        for (int32_t x : ring)
          if (types[size_t(x)] == 76) ++n76;
        return -1.0 / n76;
      }
      return 0.0;
    case 55: case 56: case 81: return shared_cation_charge(g, types, a);
    case 32: case 72: return shared_anion_charge(g, types, a);
    default: return 0.0;
  }
}

}  // namespace

std::pair<std::vector<double>, std::vector<double>> mmff_formal_and_partial_charges(
    const MoleculeGraph& g, const std::vector<int>& types,
    const std::vector<std::vector<int32_t>>& rings) {
  std::vector<double> q0(static_cast<size_t>(g.atom_slot_count), 0.0), q(size_t(g.atom_slot_count), 0.0);
  // This pass must finish first, because the next loop reads the formal charges of neighbours.
  for (int32_t a : g.atom_slots()) q0[size_t(a)] = formal_charge(g, types, rings, a);
  for (int32_t a : g.atom_slots()) {
    const int ta = types[size_t(a)];
    const MmffPropRow* prop = mmff_prop_entry(ta);
    const MmffPbciRow* pbci = mmff_pbci_entry(ta);
    const double M = prop ? prop->crd : 0.0, u = pbci ? pbci->fcadj : 0.0;
    double qa = q0[size_t(a)];
    const std::vector<int32_t> nb = g.neighbors(a);
    // Types without a formal charge adjustment factor take part of a negative neighbour's charge:
    // a neighbour at -1 with two bonds passes on -1/4.
    if (u == 0.0)
      for (int32_t n : nb)
        if (q0[size_t(n)] < 0) qa += q0[size_t(n)] / (2.0 * bond_count(g, n));
    if (ta == 62)
      for (int32_t n : nb)
        if (q0[size_t(n)] > 0) qa -= q0[size_t(n)] / 2.0;
    double S = 0.0, W = 0.0;
    for (int32_t n : nb) {
      const int tn = types[size_t(n)];
      S += q0[size_t(n)];
      const int b = mmff_bond_type(g, types, a, n);
      const MmffChgRow* row = mmff_chg_entry(b, std::min(ta, tn), std::max(ta, tn));
      if (row) {
        // Rows are keyed with the smaller type first, so the sign flips with the side: for two
        // different types the ends receive opposite amounts and the bond adds no net charge.
        W += tn < ta ? row->bci : -row->bci;
      } else {
        const MmffPbciRow* pn = mmff_pbci_entry(tn);
        W += (pbci ? pbci->pbci : 0.0) - (pn ? pn->pbci : 0.0);
      }
    }
    // The atom keeps 1 - M * u of its own charge and gains u times the formal charges of its
    // neighbours, so u moves charge along bonds before the increments in W are added.
    q[size_t(a)] = (1.0 - M * u) * qa + u * S + W;
  }
  return {std::move(q0), std::move(q)};
}

}  // namespace quorvane
