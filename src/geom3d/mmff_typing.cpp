/*
 * Assigns an MMFF94s atom type, and from the types the charges, to each atom of a molecule whose
 * hydrogens it first makes explicit. mmff94s_type_atoms drives the work: it computes hybridisation
 * on the graph as given, adds hydrogens, rewrites aromatic bonds in Kekulé form and then marks
 * aromatic rings again by the MMFF rules. The ring index built from those marks feeds the type
 * rules, which try aromatic five-ring types, then six-ring types, then rules by element. Hydrogens
 * come last because their type depends on that of the neighbour. Type 0 means no rule matched and
 * leaves the whole molecule untyped.
 */
#include "geom3d/mmff_typing.h"

#include <algorithm>
#include <cmath>

#include "chem/aromaticity.h"
#include "chem/kekule_matching.h"
#include "chem/ring_sets.h"
#include "chem/sssr.h"
#include "chem/stereo_perception.h"
#include "core/valence_model.h"

namespace quorvane {

namespace {

int elem(const MoleculeGraph& g, int32_t a) { return g.atoms[size_t(a)].elem; }

int bond_count(const MoleculeGraph& g, int32_t a) { return int(g.incident_bonds(a, false).size()); }

double bond_valence_sum(const MoleculeGraph& g, int32_t a) {
  double s = 0.0;
  for (int32_t b : g.incident_bonds(a, false)) s += bond_valence_weight(g.bonds[size_t(b)]);
  return s;
}

// The cast truncates, so the small addend keeps a sum that rounding left just below 4 from
// becoming 3. A true half is still cut: 4.5 gives 4.
int valence_sum(const MoleculeGraph& g, int32_t a) { return int(bond_valence_sum(g, a) + 1e-9); }

bool terminal(const MoleculeGraph& g, int32_t a) { return bond_count(g, a) == 1; }

// Gives -1 when the two atoms are not bonded.
int btype(const MoleculeGraph& g, int32_t a, int32_t b) {
  const int32_t id = g.bond_between(a, b);
  return id < 0 ? -1 : g.bonds[size_t(id)].bond_type;
}

// Tests only for a nitrogen with three or more bonds and a terminal oxygen. Bond order and charge
// are not looked at, so a nitro nitrogen passes as well.
bool is_n_oxide_nitrogen(const MoleculeGraph& g, int32_t a) {
  if (elem(g, a) != 7 || bond_count(g, a) <= 2) return false;
  for (int32_t n : g.neighbors(a))
    if (elem(g, n) == 8 && terminal(g, n)) return true;
  return false;
}

int terminal_count(const MoleculeGraph& g, int32_t a, int element) {
  int k = 0;
  for (int32_t n : g.neighbors(a))
    if (elem(g, n) == element && terminal(g, n)) ++k;
  return k;
}

// ---- aromatic rules --------------------------------------------------------

bool five_ring_heteroatom(const MoleculeGraph& g, const MMFFRingInfo& info, int32_t x) {
  // These are the ring atoms that bring a lone pair, and the alpha and beta positions are counted
  // from them. A two-bonded nitrogen, as N3 in imidazole, does not count.
  if (!info.in_aromatic_ring_of_size(x, 5)) return false;
  const int e = elem(g, x);
  return e == 8 || e == 16 || (e == 7 && bond_count(g, x) == 3 && !is_n_oxide_nitrogen(g, x));
}

bool holds_o_or_s(const MoleculeGraph& g, const std::vector<int32_t>& atoms) {
  for (int32_t x : atoms)
    if (elem(g, x) == 8 || elem(g, x) == 16) return true;
  return false;
}

// Sorts the donor heteroatoms of the shared five-membered ring into alpha (bonded to a) and beta
// (two bonds away) and picks the type from which of them exist. In pyrrole the nitrogen sees no
// other donor and gets 39, the carbon next to it has one alpha and gets 63, and the next carbon
// has one beta and gets 64. A result of 0 lets the caller try the later rules.
int aromatic_five_ring_type(const MoleculeGraph& g, const MMFFRingInfo& info, int32_t a) {
  const int e = elem(g, a);
  if (e == 8) return 59;
  if (e == 16) return 44;
  if (e != 6 && e != 7) return 0;
  const std::vector<int32_t> nb = g.neighbors(a);
  std::vector<int32_t> alpha, beta;
  for (int32_t o : nb) {
    // The shared-ring test matters in fused systems, where a heteroatom bonded to a may belong to
    // a different five-membered ring.
    if (five_ring_heteroatom(g, info, o) && info.share_ring_of_size(5, {a, o})) alpha.push_back(o);
    if (!info.in_aromatic_ring_of_size(o, 5)) continue;
    for (int32_t t : g.neighbors(o))
      if (t != a && five_ring_heteroatom(g, info, t) && info.share_ring_of_size(5, {a, t}))
        beta.push_back(t);
  }
  const bool alpha_os = holds_o_or_s(g, alpha), beta_os = holds_o_or_s(g, beta);
  bool same_ring = false;
  if (!alpha.empty() && !beta.empty())
    for (int32_t x : alpha)
      for (int32_t y : beta)
        if (info.share_ring_of_size(5, {x, y})) same_ring = true;

  if (e == 6) {
    if (beta.empty()) {
      // Catches the carbon between the two nitrogens of an imidazolium ring: n3 = 2, a5 = 2 and
      // positive = 1 give 80. A three-bonded nitrogen that is also in an aromatic six-membered
      // ring rules this out.
      int n3 = 0, a5 = 0, a6 = 0, positive = 0;
      for (int32_t n : nb) {
        if (elem(g, n) != 7 || bond_count(g, n) != 3) continue;
        ++n3;
        if (info.in_aromatic_ring_of_size(n, 5)) ++a5;
        if (info.in_aromatic_ring_of_size(n, 6)) ++a6;
        if (g.atoms[size_t(n)].charge > 0 && !is_n_oxide_nitrogen(g, n)) ++positive;
      }
      if (((n3 == 2 && a5 > 0) || (n3 == 3 && a5 == 2)) && positive > 0 && a6 == 0) return 80;
    }
    bool t = false;
    if (alpha.size() != beta.size()) {
      t = alpha_os;
    } else {
      bool all6 = true, arom5 = true;
      for (int32_t n : nb) {
        if (!(elem(g, n) == 6 && info.in_ring_of_size(n, 6))) all6 = false;
        if (info.share_ring_of_size(5, {a, n}) && !g.atoms[size_t(n)].aromatic) arom5 = false;
      }
      // With no donor in reach the carbon gets 78, unless all its neighbours are six-ring carbons
      // or a neighbour in its five-membered ring is not aromatic.
      if (alpha.empty()) return (!all6 && arom5) ? 78 : 0;
      // One donor on each side without oxygen or sulfur ends here: the carbon next to a nitrogen
      // in imidazolium, away from the N-C-N carbon, has one alpha and one beta nitrogen and gets
      // 78.
      if (!same_ring || (!alpha_os && !beta_os)) return 78;
      t = alpha_os;
    }
    if (!alpha.empty() && (beta.empty() || t)) return 63;
    if (beta.empty() || (!alpha.empty() && !beta_os)) return 0;
    return 64;
  }
  // Nitrogen.
  const int c = bond_count(g, a);
  if (is_n_oxide_nitrogen(g, a)) return 82;
  // The atom never counts itself as a donor, so this also handles a ring whose only donor is this
  // nitrogen.
  if (alpha.empty() && beta.empty()) return c == 3 ? 39 : 76;
  // Both nitrogens of imidazolium have three bonds and see each other as a single beta donor, so
  // both get 81 wherever the Kekulé form puts the charge.
  if (c == 3 && alpha.size() != beta.size()) return 81;
  // In pyrazole the two-bonded nitrogen has the donor as alpha and gets 65; in imidazole it has it
  // as beta and gets 66 on the next line.
  if (!alpha.empty() && (beta.empty() || alpha_os)) return 65;
  if (!beta.empty() && (alpha.empty() || beta_os)) return 66;
  if (alpha.empty()) return 0;
  return 79;
}

// Covers carbon and nitrogen only; other elements return 0 and go on to the element rules.
int aromatic_six_ring_type(const MoleculeGraph& g, int32_t a) {
  const int e = elem(g, a);
  if (e == 6) return 37;
  if (e == 7) {
    if (is_n_oxide_nitrogen(g, a)) return 69;
    return bond_count(g, a) == 3 ? 58 : 38;
  }
  return 0;
}

// ---- element rules ---------------------------------------------------------

int carbon_type(const MoleculeGraph& g, const MMFFRingInfo& info, int32_t a) {
  // Hydrogens are real atoms by now, so the number of bonds alone separates the carbon geometries.
  // The three-membered ring is tested before the four-membered one and wins when an atom is in
  // both.
  const int c = bond_count(g, a);
  if (c == 4) {
    if (info.in_ring_of_size(a, 3)) return 22;
    if (info.in_ring_of_size(a, 4)) return 20;
    return 1;
  }
  if (c == 2) return 4;
  if (c == 1) return 60;
  if (c != 3) return 0;
  // m is the element at the far end of a double bond, i and j count terminal oxygens and sulfurs,
  // t3 counts three-bonded nitrogens and t2 doubly bonded nitrogens with two bonds.
  int m = 0, i = 0, j = 0, t3 = 0, t2 = 0;
  for (int32_t n : g.neighbors(a)) {
    const int bt = btype(g, a, n), e = elem(g, n);
    if (bt == BT_DOUBLE) m = e;
    if (e == 8 && terminal(g, n)) ++i;
    if (e == 16 && terminal(g, n)) ++j;
    if (e == 7 && bond_count(g, n) == 3) ++t3;
    if (e == 7 && bond_count(g, n) == 2 && bt == BT_DOUBLE) ++t2;
  }
  if (t3 > 1 && t2 == 0 && m == 7) return 57;
  // The hydroxyl oxygen of an acid carries a hydrogen and is not terminal. Acetic acid therefore
  // has i = 1 and goes on to type 3, while acetate has i = 2 and gets 41.
  if (i == 2 || j == 2) return 41;
  if (info.in_ring_of_size(a, 4) && m == 6) return 30;
  if (m == 7 || m == 8 || m == 15 || m == 16) return 3;
  return 2;
}

int nitrogen_type(const MoleculeGraph& g, const MMFFRingInfo& info, int32_t a) {
  const int c = bond_count(g, a), vs = valence_sum(g, a);
  const std::vector<int32_t> nb = g.neighbors(a);
  const int n_o = terminal_count(g, a, 8);
  // True for a neighbouring phosphorus or sulfur with at least two terminal oxygens. At valence 2
  // the flag stays false, so a deprotonated sulfonamide nitrogen ends as 62 and not 43.
  bool sulfonyl = false;
  if (vs > 2)
    for (int32_t n : nb)
      if ((elem(g, n) == 15 || elem(g, n) == 16) && terminal_count(g, n, 8) >= 2) sulfonyl = true;

  if (c == 4) return is_n_oxide_nitrogen(g, a) ? 68 : 34;
  if (c == 3 && vs > 3) {
    bool dbl = false;
    for (int32_t n : nb) {
      if (btype(g, a, n) != BT_DOUBLE) continue;
      const int e = elem(g, n);
      dbl = e == 6 || e == 7;
      // Another three-bonded nitrogen on the same carbon means an amidinium or guanidinium group.
      // Clearing dbl keeps the nitrogen from being typed 54 here, so the next block can give all
      // nitrogens of the group one type.
      if (e == 6)
        for (int32_t t : g.neighbors(n))
          if (t != a && elem(g, t) == 7 && bond_count(g, t) == 3) dbl = false;
    }
    if (n_o == 1) return 67;
    if (n_o > 1) return 45;
    if (dbl) return 54;
  }
  if (c == 3 && vs >= 3) {
    // The flags are gathered over every neighbour, so the type does not depend on
    // the order in which the neighbours are listed.
    bool c6 = false, amide = false, nn = false, ncn = false, ngd = false, cyano = false;
    bool any_carbon = false, enamine = false;
    for (int32_t o : nb) {
      if (elem(g, o) != 6) continue;
      any_carbon = true;
      const bool six = g.atoms[size_t(o)].aromatic && info.in_ring_of_size(o, 6);
      if (six) c6 = true;
      // d: the element a double bond of o leads to, else 6 for an aromatic bond to
      // carbon, else 7 for one to a nitrogen of exactly one ring.
      int double_to = 0, aromatic_to = 0;
      // These counts are taken around the carbon o and include a itself, so each nitrogen on that
      // carbon arrives at the same numbers.
      int kq = 0, ka = 0, k3 = 0, k2 = 0;
      bool aromatic_os = false, triple_c = false;
      for (int32_t t : g.neighbors(o)) {
        const int bt = btype(g, o, t), et = elem(g, t);
        if ((et == 8 || et == 16) && g.atoms[size_t(t)].aromatic) aromatic_os = true;
        if (bt == BT_DOUBLE) {
          double_to = et;
          if (et == 8 || et == 16) amide = true;
        } else if (bt == BT_AROMATIC) {
          if (et == 6) aromatic_to = 6;
          else if (et == 7 && info.ring_count(t) == 1 && aromatic_to != 6) aromatic_to = 7;
        } else if (bt == BT_TRIPLE) {
          if (et == 7) cyano = true;
          if (et == 6) triple_c = true;
        }
        if (et == 7 && bond_count(g, t) == 3) {
          if (g.atoms[size_t(t)].charge == 1) ++kq;
          if (info.in_aromatic_ring_of_size(o, 5)) ++ka;
          int oxygens = 0;
          for (int32_t x : g.neighbors(t))
            if (elem(g, x) == 8) ++oxygens;
          // A nitrogen with two or more oxygens, such as a nitro group, does not count as an amino
          // nitrogen.
          if (oxygens < 2) ++k3;
        } else if (et == 7 && bond_count(g, t) == 2 && (bt == BT_DOUBLE || bt == BT_AROMATIC)) {
          ++k2;
        }
      }
      const int d = double_to ? double_to : aromatic_to;
      if (d == 7) {
        // Guanidinium has three such nitrogens, k3 = 3, and gets 56. Amidinium has k3 = 2, no
        // two-bonded nitrogen and a positive charge on one of them, and gets 55.
        if (k3 == 3) ngd = true;
        if (k3 == 2 && k2 == 0 && kq > 0 && ka == 0 && bond_count(g, o) < 4) ncn = true;
      }
      if ((six && !aromatic_os) || d == 6 || d == 7 || d == 15 || triple_c) enamine = true;
    }
    for (int32_t o : nb) {
      if (elem(g, o) != 7) continue;
      for (int32_t x : g.neighbors(o)) {
        if (btype(g, o, x) != BT_DOUBLE || c6) continue;
        if (elem(g, x) == 6) {
          // A nitrogen, oxygen or sulfur elsewhere on the C=N carbon cancels the N-N=C case, while
          // N-N=N counts without that check.
          bool hetero = false;
          for (int32_t y : g.neighbors(x))
            if (y != o && (elem(g, y) == 8 || elem(g, y) == 16 || elem(g, y) == 7)) hetero = true;
          if (!hetero) nn = true;
        } else if (elem(g, x) == 7) {
          nn = true;
        }
      }
    }
    if (any_carbon) {
      // A cyano carbon reuses the sulfonyl flag: it blocks types 40 and 10 below, so a cyanamide
      // nitrogen falls through to 43.
      if (cyano) sulfonyl = true;
      if (ncn) return 55;
      if (ngd) return 56;
      // An aniline nitrogen gets 40 here, but an amide nitrogen does not even if it also sits on
      // an aromatic ring, because amide is set; it gets 10 below.
      if (!amide && !sulfonyl && enamine) return 40;
    }
    if (!sulfonyl && (amide || nn)) return 10;
  }
  if (c == 2 && vs == 4) {
    for (int32_t n : nb)
      if (btype(g, a, n) == BT_TRIPLE) return 61;
    return 53;
  }
  // A double bond to carbon or nitrogen is preferred over one to a terminal oxygen, which gives
  // 46.
  if (c == 2 && vs == 3) {
    bool n_eq_o = false, n_eq_c = false;
    for (int32_t n : nb) {
      if (btype(g, a, n) != BT_DOUBLE) continue;
      const int e = elem(g, n);
      if (e == 8 && n_o == 1) n_eq_o = true;
      if (e == 6 || e == 7) n_eq_c = true;
    }
    if (n_eq_c) return 9;
    if (n_eq_o) return 46;
  }
  if (c == 2 && vs >= 2) {
    for (int32_t n : nb)
      if (elem(g, n) == 16 && terminal_count(g, n, 8) == 1) return 48;
    return sulfonyl ? 43 : 62;
  }
  if (sulfonyl) return 43;
  if (c == 1) {
    const int32_t t = nb[0];
    if (btype(g, a, t) == BT_TRIPLE) return 42;
    // Terminal nitrogen of an azide or diazo group. The atom a is itself among the neighbours of t
    // but has one bond, so it cannot satisfy the test.
    if (elem(g, t) == 7 && bond_count(g, t) == 2)
      for (int32_t x : g.neighbors(t))
        if ((elem(g, x) == 7 && bond_count(g, x) == 2) || (elem(g, x) == 6 && bond_count(g, x) == 3))
          return 47;
  }
  return 8;
}

int oxygen_type(const MoleculeGraph& g, int32_t a) {
  const int c = bond_count(g, a);
  if (c == 3) return 49;
  if (c == 2) {
    if (valence_sum(g, a) == 3) return 51;
    int h = 0;
    for (int32_t n : g.neighbors(a))
      if (elem(g, n) == 1) ++h;
    return h == 2 ? 70 : 6;
  }
  if (c != 1) return 0;
  const int32_t t = g.neighbors(a)[0];
  const int b = btype(g, a, t), et = elem(g, t);
  // The counts run over all neighbours of t and include a, so t_o = 1 means that a is the only
  // terminal oxygen there.
  int n_n2 = 0, t_o = 0, t_s = 0;
  if (et == 6 || et == 7 || et == 16)
    for (int32_t x : g.neighbors(t)) {
      if (elem(g, x) == 7 && bond_count(g, x) == 2) ++n_n2;
      if (elem(g, x) == 8 && terminal(g, x)) ++t_o;
      if (elem(g, x) == 16 && terminal(g, x)) ++t_s;
    }
  bool hydroxide = false, n_oxide_anion = false, alkoxide = false, carboxylate = false,
       nitro = false, oxo_anion = false, n_oxide = false, thio = false, sulfonyl = false,
       carbonyl = false, nitroso = false, sulfinyl = false;
  if (et == 1) {
    hydroxide = true;
  } else if (et == 6) {
    if (b == BT_DOUBLE) carbonyl = true;
    if (t_o == 2) carboxylate = true;
    if (b == BT_SINGLE && t_o == 1) alkoxide = true;
  } else if (et == 7) {
    if (b == BT_DOUBLE) nitroso = true;
    if (b == BT_SINGLE && t_o == 1) {
      if (bond_count(g, t) == 2 || valence_sum(g, t) == 3) n_oxide_anion = true;
      if (valence_sum(g, t) == 4) n_oxide = true;
    }
    if (t_o > 1) nitro = true;
  } else if (et == 16) {
    if (t_s == 1) thio = true;
    if (b == BT_SINGLE || (b == BT_DOUBLE && n_n2 + t_o > 1)) sulfonyl = true;
    if (b == BT_DOUBLE && n_n2 + t_o == 1) sulfinyl = true;
  } else if (et == 15 || et == 17) {
    oxo_anion = true;
  }
  // Several flags can be set at once, and the order of these tests decides. The double-bonded
  // oxygen of a carboxylate sets both carbonyl and carboxylate and gets 32, the same as its
  // partner; a ketone oxygen sets only carbonyl and gets 7.
  if (hydroxide || n_oxide_anion || alkoxide) return 35;
  if (carboxylate || nitro) return 32;
  if (oxo_anion || n_oxide || thio || sulfonyl) return 32;
  if (carbonyl || nitroso || sulfinyl) return 7;
  return 0;
}

int sulfur_type(const MoleculeGraph& g, int32_t a) {
  const int c = bond_count(g, a);
  const std::vector<int32_t> nb = g.neighbors(a);
  if (c == 3 || c == 4) {
    bool cs = false;
    // o2 counts terminal oxygens together with two-bonded nitrogens, so a nitrogen analogue is
    // typed like the oxygen compound. A sulfoxide has o2 = 1 and no terminal sulfur and gets 17.
    int o2 = 0, ts = 0;
    for (int32_t n : nb) {
      const int e = elem(g, n);
      if (e == 6 && btype(g, a, n) == BT_DOUBLE) cs = true;
      if ((e == 8 && terminal(g, n)) || (e == 7 && bond_count(g, n) == 2)) ++o2;
      if (e == 16 && terminal(g, n)) ++ts;
    }
    if (c == 4 || (o2 == 2 && cs)) return 18;
    if (o2 > 0 && (ts > 0 || (o2 == 2 && !cs))) return 73;
    return 17;
  }
  if (c == 2) {
    for (int32_t n : nb)
      if (elem(g, n) == 8 && btype(g, a, n) == BT_DOUBLE) return 74;
    return 15;
  }
  if (c == 1) {
    const int32_t t = nb[0];
    // The count includes a itself, so 2 means a second terminal sulfur on the same carbon; both
    // then get 72 instead of 16.
    const int ts = terminal_count(g, t, 16);
    const bool cs = elem(g, t) == 6 && btype(g, a, t) == BT_DOUBLE;
    return (cs && ts != 2) ? 16 : 72;
  }
  return 0;
}

// Where c == 0 is required the atom must be a free ion, and for iron and copper the charge selects
// the type. Elements without a case return 0 and make the molecule untyped.
int element_rule_type(const MoleculeGraph& g, const MMFFRingInfo& info, int32_t a) {
  const int c = bond_count(g, a);
  const int q = g.atoms[size_t(a)].charge;
  switch (elem(g, a)) {
    case 3: return c == 0 ? 92 : 0;
    case 6: return carbon_type(g, info, a);
    case 7: return nitrogen_type(g, info, a);
    case 8: return oxygen_type(g, a);
    case 9: return c == 1 ? 11 : c == 0 ? 89 : 0;
    case 11: return c == 0 ? 93 : 0;
    case 12: return c == 0 ? 99 : 0;
    case 14: return 19;
    case 15: return c == 4 ? 25 : c == 3 ? 26 : c == 2 ? 75 : 0;
    case 16: return sulfur_type(g, a);
    case 17: {
      int oxygens = 0;
      for (int32_t n : g.neighbors(a))
        if (elem(g, n) == 8) ++oxygens;
      if (c == 4 && oxygens == 4) return 77;
      return c == 1 ? 12 : c == 0 ? 90 : 0;
    }
    case 19: return c == 0 ? 94 : 0;
    case 20: return c == 0 ? 96 : 0;
    case 26: return c == 0 ? (q == 2 ? 87 : q == 3 ? 88 : 0) : 0;
    case 29: return c == 0 ? (q == 1 ? 97 : q == 2 ? 98 : 0) : 0;
    case 30: return c == 0 ? 95 : 0;
    case 35: return c == 1 ? 13 : c == 0 ? 91 : 0;
    case 53: return c == 1 ? 14 : 0;
    default: return 0;
  }
}

}  // namespace

// ---- ring index ------------------------------------------------------------

bool MMFFRingInfo::in_ring_of_size(int32_t atom, int size) const {
  auto s = by_size.find(size);
  return s != by_size.end() && s->second.count(atom) != 0;
}

bool MMFFRingInfo::in_aromatic_ring_of_size(int32_t atom, int size) const {
  auto s = by_size.find(size);
  if (s == by_size.end()) return false;
  auto e = s->second.find(atom);
  return e != s->second.end() && e->second.aromatic;
}

// True only if one single ring of this size holds all the atoms. Searching the rings of the first
// atom is enough, since a common ring has to contain it.
bool MMFFRingInfo::share_ring_of_size(int size, const std::vector<int32_t>& atoms) const {
  if (atoms.empty()) return false;
  auto s = by_size.find(size);
  if (s == by_size.end()) return false;
  auto first = s->second.find(atoms[0]);
  if (first == s->second.end()) return false;
  for (int ring : first->second.rings) {
    const std::vector<int32_t>& r = rings[size_t(ring)];
    bool all = true;
    for (int32_t a : atoms)
      if (std::find(r.begin(), r.end(), a) == r.end()) all = false;
    if (all) return true;
  }
  return false;
}

int MMFFRingInfo::ring_count(int32_t atom) const {
  auto it = of_atom.find(atom);
  return it == of_atom.end() ? 0 : int(it->second.size());
}

// Indexes the rings by size and atom. It reads BT_AROMATIC from the bonds, so it has to run after
// mark_mmff_aromatic_rings.
MMFFRingInfo mmff_ring_info(const MoleculeGraph& g, const std::vector<std::vector<int32_t>>& rings) {
  MMFFRingInfo info;
  info.rings = rings;
  for (size_t r = 0; r < rings.size(); ++r) {
    const std::vector<int32_t>& ring = rings[r];
    bool aromatic = ring.size() > 1;
    for (size_t p = 0; p + 1 < ring.size(); ++p)
      if (btype(g, ring[p], ring[p + 1]) != BT_AROMATIC) aromatic = false;
    for (int32_t a : ring) {
      MMFFRingInfo::SizeEntry& e = info.by_size[int(ring.size())][a];
      e.rings.insert(int(r));
      // The flag belongs to an atom and a ring size, so one aromatic ring of that size is enough
      // even if the atom is also in a non-aromatic one.
      if (aromatic) e.aromatic = true;
      info.of_atom[a].insert(int(r));
    }
  }
  return info;
}

// ---- hybridisation and conjugation -----------------------------------------

std::vector<uint8_t> conjugated_bonds(const MoleculeGraph& g, const std::vector<int>& implicit_h,
                                      bool) {
  // One flag per bond slot, and implicit_h must have an entry for every live atom id. Hydrogens
  // that are not yet atoms count as attachments, so an atom with four attachments neither starts
  // nor ends a conjugated pair.
  std::vector<uint8_t> flags(static_cast<size_t>(g.bond_slot_count), 0);
  auto attachments = [&](int32_t a) {
    return int(g.neighbors(a).size()) + implicit_h[size_t(a)];
  };
  for (int32_t b : g.bond_slots())
    if (is_aromatic_bond(g.bonds[size_t(b)])) flags[size_t(b)] = 1;
  for (int32_t a : g.atom_slots()) {
    if (attachments(a) > 3 || !g.is_conjugable_atom(a)) continue;
    const std::vector<int32_t> inc = g.incident_bonds(a);
    for (int32_t m : inc) {
      const BondRecord& mb = g.bonds[size_t(m)];
      const bool multiple = is_aromatic_bond(mb) || mb.bond_type == BT_DOUBLE ||
                            mb.bond_type == BT_TRIPLE;
      if (!multiple) continue;
      for (int32_t o : inc) {
        if (o == m) continue;
        const int32_t far = g.other_atom(o, a);
        if (attachments(far) > 3 || !g.is_conjugable_atom(far)) continue;
        // Both bonds are flagged, the multiple one and its neighbour. In C1=C2-C3=C4, atom C2
        // flags the first two bonds and atom C3 the last two.
        flags[size_t(m)] = 1;
        flags[size_t(o)] = 1;
      }
    }
  }
  return flags;
}

// Counts attachments plus lone pairs and maps 2, 3 and 4 to the codes 1, 2 and 3 for sp, sp2 and
// sp3. An amide nitrogen with two hydrogens has three attachments and one lone pair, so c = 4, but
// its conjugated bond lowers the result to 2.
int hybridisation_code(const MoleculeGraph& g, int32_t a, const std::vector<int>& implicit_h,
                       const std::vector<uint8_t>& conjugated) {
  const AtomRecord& at = g.atoms[size_t(a)];
  if (at.elem == 0) return 7;
  const int h = implicit_h[size_t(a)];
  const int bonds = bond_count(g, a);
  if (at.chirality != 0 && h + bonds == 4) return 3;
  int c = h + bonds;
  if (at.elem < 89) {
    // A dative bond is not counted at the atom it starts from; the electrons it uses are that
    // atom's own.
    for (int32_t b : g.incident_bonds(a))
      if (g.bonds[size_t(b)].bond_type == BT_DATIVE && g.bonds[size_t(b)].atom1 == a) --c;
    if (at.elem >= 2 && at.elem <= 88) {
      const int v = valence_electrons(at.elem), q = at.charge;
      const int bsum = int(h + bond_valence_sum(g, a) + 1e-9);
      const int u = at.explicit_h < 0 ? at.radical : g.implicit_hydrogen_count(a);
      // With a full octet the remaining valence electrons form pairs: water has bsum = 2 and v =
      // 6, which gives (6 - 0 - 2) / 2 = 2. Below an octet unpaired electrons take a place as
      // well.
      const int lone = bsum + v - q >= 8 ? (v - q - bsum) / 2 : u + (v - q - bsum - u) / 2;
      c += lone;
    }
  }
  switch (c) {
    case 0: case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: {
      // Four attachments leave no lone pair to conjugate, so the code stays 3 whatever the bonds.
      if (h + bonds > 3) return 3;
      for (int32_t b : g.incident_bonds(a))
        if (conjugated[size_t(b)]) return 2;
      return 3;
    }
    case 5: return 5;
    case 6: return 6;
    default: return 7;
  }
}

// ---- MMFF aromaticity ------------------------------------------------------

void mark_mmff_aromatic_rings(MoleculeGraph& g, const std::vector<std::vector<int32_t>>& rings,
                              const std::vector<int>& hyb) {
  // Expects Kekulé bonds and cleared aromatic flags on the atoms, because electrons are counted
  // from double bonds and the flags are taken as results of this function.
  std::vector<uint8_t> in_ring(static_cast<size_t>(g.atom_slot_count), 0), evaluated(in_ring.size(), 0);
  for (const auto& r : rings)
    for (int32_t a : r) in_ring[size_t(a)] = 1;
  std::vector<uint8_t> aromatic_ring(rings.size(), 0);
  size_t total_entries = 0;
  for (const auto& r : rings) total_entries += r.size();
  size_t previous = 0;
  // Passes repeat because a ring may depend on its neighbour. In naphthalene drawn with two double
  // bonds inside ring A and three inside ring B, A waits if it comes first; B counts 6, and on the
  // next pass A counts 4 plus 1 for each of the two double bonds leading into B, again 6.
  for (;;) {
    for (size_t ri = 0; ri < rings.size(); ++ri) {
      const std::vector<int32_t>& ring = rings[ri];
      const size_t w = ring.size();
      int e = 0;
      bool donor = false, exo_double = false, postpone = false;
      for (int32_t a : ring) {
        const int z = elem(g, a);
        if (z == 7 || z == 8 || (z == 16 && bond_count(g, a) == 2)) donor = true;
      }
      for (size_t p = 0; p < w && !postpone; ++p) {
        const int32_t a = ring[p], next = ring[(p + 1) % w];
        if (btype(g, a, next) == BT_DOUBLE) {
          e += 2;
          continue;
        }
        const int z = elem(g, a);
        if (!(z == 6 || (z == 7 && valence_sum(g, a) == 4))) continue;
        for (int32_t b : g.incident_bonds(a)) {
          const BondRecord& br = g.bonds[size_t(b)];
          if (br.bond_type == BT_SINGLE) continue;
          const int32_t x = g.other_atom(b, a);
          // Double bonds between ring members are already counted along the ring; only those
          // leading out of it matter here.
          if (std::find(ring.begin(), ring.end(), x) != ring.end()) continue;
          if (in_ring[size_t(x)] && !evaluated[size_t(x)]) {
            postpone = true;
            break;
          }
          if (br.bond_type == BT_DOUBLE) {
            if (g.atoms[size_t(x)].aromatic) ++e;
            else exo_double = true;
          }
        }
      }
      if (postpone) continue;
      // Set before the hybridisation test, so a rejected ring also counts as decided and no longer
      // holds up its neighbours.
      for (int32_t a : ring) evaluated[size_t(a)] = 1;
      bool hyb_ok = true;
      for (int32_t a : ring) {
        const int z = elem(g, a);
        if ((z == 6 || z == 7) && hyb[size_t(a)] != 2) hyb_ok = false;
      }
      if (!hyb_ok) continue;
      // A lone pair adds two electrons only in a ring of odd size: pyrrole has 4 from its double
      // bonds plus 2, which makes 6. A double bond out to a non-aromatic atom cancels the pair.
      if (donor && !exo_double && (w % 2) == 1) e += 2;
      // This is the 4n + 2 rule. The lower limit is needed because e = 2 would also pass the
      // remainder test.
      if (e >= 3 && (e - 2) % 4 == 0) {
        aromatic_ring[ri] = 1;
        for (int32_t a : ring) g.atoms[size_t(a)].aromatic = 1;
      }
    }
    // now and total_entries both count an atom once per ring it belongs to. The loop ends when
    // everything is evaluated or a pass brings nothing new, so rings that wait for each other
    // cannot keep it running.
    size_t now = 0;
    for (const auto& r : rings)
      for (int32_t a : r) now += evaluated[size_t(a)];
    if (now == total_entries || now <= previous) break;
    previous = now;
  }
  // Bonds are rewritten only after all passes, since changing them earlier would remove double
  // bonds that neighbouring rings still have to count.
  for (size_t ri = 0; ri < rings.size(); ++ri) {
    if (!aromatic_ring[ri]) continue;
    const std::vector<int32_t>& ring = rings[ri];
    for (size_t p = 0; p < ring.size(); ++p) {
      const int32_t b = g.bond_between(ring[p], ring[(p + 1) % ring.size()]);
      if (b < 0) continue;
      BondRecord& br = g.bonds[size_t(b)];
      br.order = 1;
      br.bond_type = BT_AROMATIC;
      br.aromatic = 1;
    }
  }
}

// ---- types -------------------------------------------------------------------

int mmff_heavy_atom_type(const MoleculeGraph& g, const MMFFRingInfo& info, int32_t a) {
  // The five-ring rules go first, so a fusion carbon of indole gets 63 or 64 rather than 37.
  if (g.atoms[size_t(a)].aromatic) {
    if (info.in_aromatic_ring_of_size(a, 5)) {
      const int t = aromatic_five_ring_type(g, info, a);
      if (t) return t;
    }
    if (info.in_aromatic_ring_of_size(a, 6)) {
      const int t = aromatic_six_ring_type(g, a);
      if (t) return t;
    }
  }
  return element_rule_type(g, info, a);
}

// Reads the type of the neighbour, so heavy atoms must be typed first. A hydrogen bonded to an
// element not handled here keeps 0.
int mmff_hydrogen_type(const MoleculeGraph& g, const std::vector<int>& types, int32_t h) {
  int result = 0;
  for (int32_t n : g.neighbors(h)) {
    const int e = elem(g, n), t = types[size_t(n)];
    if (e == 6 || e == 14) {
      result = 5;
    } else if (e == 7) {
      switch (t) {
        case 8: case 39: case 62: case 67: case 68: result = 23; break;
        case 9: result = 27; break;
        case 34: case 54: case 55: case 56: case 58: case 81: result = 36; break;
        default: result = 28; break;
      }
    } else if (e == 8) {
      if (t == 6) {
        bool hoco = false, hocc = false, hos = false;
        for (int32_t x : g.neighbors(n)) {
          const int ex = elem(g, x);
          if (ex == 15) hoco = true;
          if (ex == 16) hos = true;
          if (ex != 6) continue;
          for (int32_t y : g.neighbors(x)) {
            const int bt = btype(g, x, y), ey = elem(g, y);
            if (ey == 8 && bt == BT_DOUBLE) hoco = true;
            if ((ey == 6 || ey == 7) && (bt == BT_DOUBLE || bt == BT_AROMATIC)) hocc = true;
          }
        }
        // The order ranks the groups: in a carboxylic acid the C=O sets hoco and gives 24, a
        // phenol or enol gives 29, and a plain alcohol falls to 21.
        result = hoco ? 24 : hocc ? 29 : hos ? 33 : 21;
      } else if (t == 49) {
        result = 50;
      } else if (t == 51) {
        result = 52;
      } else if (t == 70) {
        result = 31;
      } else {
        result = 21;
      }
    } else if (e == 15 || e == 16) {
      result = 71;
    }
  }
  return result;
}

// Works on copies and leaves the argument unchanged. The result owns the hydrogen-expanded graph,
// and its per-atom vectors use that graph's ids, except substituted_elements, which is sized
// before hydrogens are added.
MMFFTyping mmff94s_type_atoms(const MoleculeGraph& molecule) {
  MMFFTyping out;
  MoleculeGraph first = molecule.copy_structure();
  for (int32_t a : first.atom_slots()) {
    AtomRecord& r = first.atoms[size_t(a)];
    // Selenium and tellurium have no case in the element rules, so they are typed as sulfur. The
    // real element is recorded for the caller to restore.
    if (r.elem != 34 && r.elem != 52) continue;
    if (out.substituted_elements.empty())
      out.substituted_elements.assign(size_t(first.atom_slot_count), 0);
    out.substituted_elements[size_t(a)] = r.elem;
    r.elem = 16;
    out.chalcogens_substituted = true;
  }
  {
    const RingSet rings = find_sssr(first);
    perceive_aromaticity(first, rings);
  }
  std::vector<int> implicit_h(static_cast<size_t>(first.atom_slot_count), 0);
  // Taken before the hydrogens become atoms, because both the hybridisation and the expansion
  // below need the number that was still implicit.
  for (int32_t a : first.atom_slots()) implicit_h[size_t(a)] = first.implicit_hydrogens(a);
  const std::vector<uint8_t> conjugated = conjugated_bonds(first, implicit_h, false);
  std::vector<int> hyb_first(static_cast<size_t>(first.atom_slot_count), 3);
  for (int32_t a : first.atom_slots())
    hyb_first[size_t(a)] = hybridisation_code(first, a, implicit_h, conjugated);

  MoleculeGraph g = first.copy_structure();
  // Loops over the atoms of first, because g grows inside the loop and implicit_h has no entries
  // for the new hydrogens.
  for (int32_t a : first.atom_slots()) {
    if (first.atoms[size_t(a)].elem == 1) continue;
    for (int k = 0; k < implicit_h[size_t(a)]; ++k) {
      const int32_t h = g.add_atom(1);
      g.add_bond(a, h, 1, BT_SINGLE, BS_NONE, false);
    }
  }
  for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].explicit_h = 0;
  g.bind_cumulene_hydrogen_refs();

  // The double-bond marks follow their first reference neighbours.
  for (int32_t b : g.bond_slots()) {
    if (!first.is_bond_live(b)) continue;
    BondRecord& br = g.bonds[size_t(b)];
    if (br.order != 2 || br.aromatic || br.bond_type == BT_AROMATIC ||
        (br.stereo != BS_DB_CONF1 && br.stereo != BS_DB_CONF2))
      continue;
    // The mark is relative to the first neighbour listed at each end, and an added hydrogen can
    // take that place. One changed end swaps the two marks, while changes at both ends cancel out.
    int changed = 0;
    bool usable = true;
    for (int side = 0; side < 2; ++side) {
      const int32_t end = side == 0 ? br.atom1 : br.atom2, other = side == 0 ? br.atom2 : br.atom1;
      const std::vector<int32_t> before = smiles_neighbor_order(first, end, other);
      const std::vector<int32_t> after = smiles_neighbor_order(g, end, other);
      if (before.empty() || after.empty()) usable = false;
      else if (before[0] != after[0]) ++changed;
    }
    if (usable && changed % 2 == 1) br.stereo = br.stereo == BS_DB_CONF1 ? BS_DB_CONF2 : BS_DB_CONF1;
  }

  // Heavy atoms keep the code computed before expansion; added hydrogens stay at 3.
  out.hybridisation.assign(size_t(g.atom_slot_count), 3);
  for (int32_t a : first.atom_slots()) out.hybridisation[size_t(a)] = hyb_first[size_t(a)];

  // Kekulé form.
  const std::map<int32_t, int> kekule = rdkit_arom::kekule_assign(g);
  // The flags of the general aromaticity model must go, or the MMFF ring rules would count a
  // double bond into such an atom as an aromatic one.
  for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].aromatic = 0;
  for (int32_t b : g.bond_slots()) {
    BondRecord& br = g.bonds[size_t(b)];
    if (!is_aromatic_bond(br)) continue;
    br.aromatic = 0;
    auto it = kekule.find(b);
    // An aromatic bond that the assignment does not list becomes a single bond.
    const int order = it == kekule.end() ? 1 : it->second;
    br.order = uint8_t(order);
    br.bond_type = order == 2 ? BT_DOUBLE : BT_SINGLE;
  }

  // The same ring list serves the aromatic marks, the ring index and the charges, so the three
  // agree on what counts as a ring.
  out.rings = extended_ring_set(g, find_sssr(g));
  mark_mmff_aromatic_rings(g, out.rings, out.hybridisation);
  const MMFFRingInfo info = mmff_ring_info(g, out.rings);

  out.atom_types.assign(size_t(g.atom_slot_count), 0);
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem != 1) out.atom_types[size_t(a)] = mmff_heavy_atom_type(g, info, a);
  for (int32_t a : g.atom_slots())
    if (g.atoms[size_t(a)].elem == 1) out.atom_types[size_t(a)] = mmff_hydrogen_type(g, out.atom_types, a);
  out.typed = true;
  for (int32_t a : g.atom_slots())
    if (out.atom_types[size_t(a)] == 0) out.typed = false;

  if (out.typed) {
    auto charges = mmff_formal_and_partial_charges(g, out.atom_types, out.rings);
    out.formal_charges = std::move(charges.first);
    out.partial_charges = std::move(charges.second);
  } else {
    // An untyped molecule still gets charge vectors of full length, so indexing them by atom id
    // stays valid.
    out.formal_charges.assign(out.atom_types.size(), 0.0);
    out.partial_charges.assign(out.atom_types.size(), 0.0);
  }
  out.graph = std::move(g);
  return out;
}

}  // namespace quorvane
