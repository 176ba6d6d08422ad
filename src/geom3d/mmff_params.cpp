/*
 * Looks up MMFF94 parameters for each kind of interaction and falls back to empirical rules where
 * the tables have no row. Atom types come first; from them and the graph follow the bond, angle
 * and torsion types, and these together with the ordered atom types select a row. Tables store
 * each interaction in one direction, so lookups sort the outer types and, where the constants are
 * directional, swap them back. Angle, torsion and out-of-plane searches retry with broader
 * equivalent types before giving up. Functions that return bool report false when neither table
 * nor rule applies.
 */
#include "geom3d/mmff_params.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace quorvane {

namespace {

// Covalent radius (angstrom) and electronegativity of the elements the modified
// Schomaker-Stevenson rule knows, as the MMFF94 papers tabulate them (Halgren 1996):
// the electronegativities are on the Allred-Rochow scale.
struct RadiusRow {
  int element;
  double r, chi;
};
constexpr RadiusRow kRadii[] = {
    {1, 0.33, 2.20},  {3, 1.34, 0.97},  {6, 0.77, 2.50},  {7, 0.73, 3.07},  {8, 0.72, 3.50},
    {9, 0.74, 4.12},  {11, 1.54, 1.01}, {12, 1.36, 1.23}, {14, 1.15, 1.72}, {15, 1.09, 2.06},
    {16, 1.03, 2.44}, {17, 1.01, 2.83}, {19, 1.96, 0.91}, {20, 1.74, 1.04}, {29, 1.38, 1.75},
    {30, 1.45, 1.66}, {35, 1.15, 2.74}, {53, 1.33, 2.21},
};

// Herschbach-Laurie parameters of the empirical bond force constant, by the pair
// of row codes (i <= j).
struct HerschbachLaurieRow {
  int i, j;
  double a, dij, dji;
};
constexpr HerschbachLaurieRow kHerschbachLaurie[] = {
    {0, 0, 1.26, 0.025, 0.025}, {0, 1, 1.66, 0.30, 0.36},  {0, 2, 1.84, 0.38, 0.58},
    {0, 3, 1.98, 0.49, 0.65},   {0, 4, 2.03, 0.51, 0.80},  {0, 5, 2.03, 0.25, 0.81},
    {0, 30, 1.85, 0.15, 0.53},  {0, 40, 1.84, 0.61, 0.61}, {0, 50, 1.78, 0.97, 0.62},
    {1, 1, 1.91, 0.68, 0.68},   {1, 2, 2.28, 0.74, 0.92},  {1, 3, 2.35, 0.85, 1.02},
    {1, 4, 2.33, 0.68, 1.12},   {1, 5, 2.50, 0.97, 1.22},  {1, 30, 2.08, 1.14, 0.97},
    {1, 40, 2.34, 1.17, 1.18},  {2, 2, 2.41, 1.18, 1.18},  {2, 3, 2.52, 1.02, 1.28},
    {2, 4, 2.61, 1.28, 1.40},   {2, 5, 2.60, 0.84, 1.24},  {3, 3, 2.58, 1.41, 1.41},
    {3, 4, 2.66, 0.86, 1.62},   {3, 5, 2.75, 1.14, 1.54},  {4, 4, 2.85, 1.62, 1.62},
    {4, 5, 2.76, 1.25, 1.59},
};

// Angle rule: Z of the outer atoms and C of the centre, per element.
struct AngleRuleRow {
  int element;
  double z, c;
};
constexpr AngleRuleRow kAngleRule[] = {
    {1, 1.395, 0.0}, {6, 2.494, 1.016}, {7, 2.711, 1.113}, {8, 3.045, 1.337},
    {9, 2.847, 0.0}, {14, 2.35, 0.811}, {15, 2.35, 1.068}, {16, 2.98, 1.249},
    {17, 2.909, 1.078}, {35, 3.017, 0.0}, {53, 3.086, 0.0},
};

// Torsion rule: U and V, and W for group 16.
struct TorsionRuleRow {
  int element;
  double u, v, w;
};
constexpr TorsionRuleRow kTorsionRule[] = {
    {6, 2.0, 2.12, 0.0}, {7, 2.0, 1.5, 0.0},   {8, 2.0, 0.2, 2.0},
    {14, 1.25, 1.22, 0.0}, {15, 1.25, 2.4, 0.0}, {16, 1.25, 0.49, 8.0},
};

// Types that qualify for the aromatic torsion rule; both middle atoms must be listed and their
// bond flagged aromatic.
constexpr int kAromaticTorsionTypes[] = {37, 38, 39, 44, 58, 59, 63, 64, 65,
                                         66, 69, 76, 78, 79, 80, 81, 82};

const RadiusRow* radius_row(int e) {
  for (const RadiusRow& r : kRadii)
    if (r.element == e) return &r;
  return nullptr;
}
const AngleRuleRow* angle_rule(int e) {
  for (const AngleRuleRow& r : kAngleRule)
    if (r.element == e) return &r;
  return nullptr;
}
TorsionRuleRow torsion_rule(int e) {
  for (const TorsionRuleRow& r : kTorsionRule)
    if (r.element == e) return r;
  // Zeros make the barriers of an unlisted element vanish instead of failing the lookup.
  return {e, 0.0, 0.0, 0.0};
}

int herschbach_laurie_row(int e) {
  int row = 0;
  if (e == 2) row = 1;
  else if (e >= 3 && e <= 10) row = 2;
  else if (e >= 11 && e <= 18) row = 3;
  else if (e >= 19 && e <= 36) row = 4;
  else if (e >= 37 && e <= 54) row = 5;
  // Transition metals get their own codes: iron, element 26, goes from 4 to 40.
  if ((e >= 21 && e <= 30) || (e >= 39 && e <= 48)) row *= 10;
  return row;
}

// Maps from atom type, or from a packed key, to rows of the constant tables. They hold pointers
// only, and emplace keeps the first row if a key repeats.
struct Indexes {
  std::map<int, const MmffPropRow*> prop;
  std::map<int, const MmffDefRow*> def;
  std::map<int, const MmffPbciRow*> pbci;
  std::map<int, const MmffChgRow*> chg;
};

const Indexes& indexes() {
  // A function-local static is built once, on first use, and C++ guarantees that concurrent first
  // calls wait for it.
  static const Indexes ix = [] {
    Indexes x;
    for (int i = 0; i < kMmffPropCount; ++i) x.prop.emplace(kMmffProp[i].type, &kMmffProp[i]);
    for (int i = 0; i < kMmffDefCount; ++i) x.def.emplace(kMmffDef[i].type, &kMmffDef[i]);
    for (int i = 0; i < kMmffPbciCount; ++i) x.pbci.emplace(kMmffPbci[i].type, &kMmffPbci[i]);
    for (int i = 0; i < kMmffChgCount; ++i) {
      const MmffChgRow& r = kMmffChg[i];
      // The key packs both types and the bond type into one integer: types 1 and 6 with bond type
      // 0 give 65536 + 1536 = 67072. It stays unique while j and the bond type are below 256, and
      // mmff_chg_entry must build it the same way.
      x.chg.emplace(r.i * 65536 + r.j * 256 + r.bond_type, &r);
    }
    return x;
  }();
  return ix;
}

int element(const MoleculeGraph& g, int a) { return g.atoms[size_t(a)].elem; }
// An index outside the type array yields 0 instead of reading past its end.
int type_of(const MmffTypes& t, int a) { return a >= 0 && size_t(a) < t.size() ? t[size_t(a)] : 0; }

bool bonded(const MoleculeGraph& g, int a, int b) { return g.bond_between(a, b) >= 0; }

bool in_aromatic_torsion_list(int type) {
  return std::find(std::begin(kAromaticTorsionTypes), std::end(kAromaticTorsionTypes), type) !=
         std::end(kAromaticTorsionTypes);
}

}  // namespace

const MmffPropRow* mmff_prop_entry(int type) {
  const auto& m = indexes().prop;
  auto it = m.find(type);
  return it == m.end() ? nullptr : it->second;
}
const MmffDefRow* mmff_def_entry(int type) {
  const auto& m = indexes().def;
  auto it = m.find(type);
  return it == m.end() ? nullptr : it->second;
}
const MmffPbciRow* mmff_pbci_entry(int type) {
  const auto& m = indexes().pbci;
  auto it = m.find(type);
  return it == m.end() ? nullptr : it->second;
}
const MmffChgRow* mmff_chg_entry(int bond_type, int i, int j) {
  const auto& m = indexes().chg;
  auto it = m.find(i * 65536 + j * 256 + bond_type);
  return it == m.end() ? nullptr : it->second;
}

// Higher levels are broader classes used when an exact match fails. A type without a definition
// row stands for itself at every level.
int mmff_equivalent_type(int type, int level) {
  const MmffDefRow* d = mmff_def_entry(type);
  return d ? d->level[std::clamp(level, 0, 3)] : type;
}

bool mmff_type_linear(int type) {
  const MmffPropRow* p = mmff_prop_entry(type);
  return p && p->lin != 0;
}

int periodic_row(int e) {
  // Hydrogen and helium are row 0 and carbon is row 1, unlike in herschbach_laurie_row, where
  // carbon is 2. The two codes index different tables and must not be mixed.
  if (e >= 3 && e <= 10) return 1;
  if (e >= 11 && e <= 18) return 2;
  if (e >= 19 && e <= 36) return 3;
  if (e >= 37 && e <= 54) return 4;
  return 0;
}

int mmff_bond_type(const MoleculeGraph& g, const MmffTypes& types, int i, int j) {
  const int b = g.bond_between(i, j);
  if (b < 0 || g.bonds[size_t(b)].bond_type != BT_SINGLE) return 0;
  const MmffPropRow* pi = mmff_prop_entry(type_of(types, i));
  const MmffPropRow* pj = mmff_prop_entry(type_of(types, j));
  if (!pi || !pj) return 0;
  // Type 1 marks a formal single bond between two sbmb types or two aromatic types, which has its
  // own rows in the bond, charge and torsion tables.
  return (pi->sbmb && pj->sbmb) || (pi->arom && pj->arom) ? 1 : 0;
}

// Finds the small ring that contains the angle: 3 when the outer atoms are bonded, 4 when they
// share a neighbour other than j, otherwise 0. Larger rings need no separate parameters here.
int angle_ring_size(const MoleculeGraph& g, int i, int j, int k) {
  if (bonded(g, i, k)) return 3;
  for (int32_t n : g.neighbors(i))
    if (n != j && bonded(g, n, k)) return 4;
  return 0;
}

int mmff_angle_type(const MoleculeGraph& g, const MmffTypes& types, int i, int j, int k) {
  const int s = mmff_bond_type(g, types, i, j) + mmff_bond_type(g, types, j, k);
  const int r = angle_ring_size(g, i, j, k);
  if (r == 0) return s;
  if (s == 0) return r;
  // Both effects at once: s of 1 or 2 gives types 5 and 6 in a three-membered ring, and 7 and 8 in
  // a four-membered one.
  return s + 2 * r - 2;
}

// Here 4 means that the end atoms are bonded and 5 that they share a neighbour outside the central
// bond.
int torsion_ring_size(const MoleculeGraph& g, int i, int j, int k, int l) {
  if (bonded(g, l, i)) return 4;
  for (int32_t n : g.neighbors(i))
    if (n != j && n != k && bonded(g, n, l)) return 5;
  return 0;
}

// Tries the exact table row first, then an empirical length with a force constant from either of
// two rules. On false, r0 may already hold the empirical length, so callers must not use the
// outputs.
bool mmff_bond_params(const MoleculeGraph& g, const MmffTypes& types, int i, int j, double& r0,
                      double& kb) {
  const int b = mmff_bond_type(g, types, i, j);
  const int ti = type_of(types, i), tj = type_of(types, j);
  const int lo = std::min(ti, tj), hi = std::max(ti, tj);
  for (int n = 0; n < kMmffBondCount; ++n) {
    const MmffBondRow& row = kMmffBond[n];
    if (row.bond_type == b && row.i == lo && row.j == hi) {
      r0 = row.r0;
      kb = row.kb;
      return true;
    }
  }
  const int ei = element(g, i), ej = element(g, j);
  const RadiusRow* ri = radius_row(ei);
  const RadiusRow* rj = radius_row(ej);
  if (!ri || !rj) return false;
  const double c = (ei == 1 || ej == 1) ? 0.05 : 0.085;
  // Sum of radii, shortened by the polarity of the bond. For C-H this is 0.33 + 0.77 - 0.05 *
  // 0.3^1.4, about 1.091 A.
  r0 = ri->r + rj->r - c * std::pow(std::fabs(ri->chi - rj->chi), 1.4);
  const int elo = std::min(ei, ej), ehi = std::max(ei, ej);
  for (int n = 0; n < kMmffBndkCount; ++n) {
    const MmffBndkRow& row = kMmffBndk[n];
    if (row.i == elo && row.j == ehi) {
      // The reference constant is rescaled by the inverse sixth power of length, so a bond 1
      // percent shorter than the reference is about 6 percent stiffer.
      kb = row.kb_ref * std::pow(row.r_ref / r0, 6.0);
      return true;
    }
  }
  const int hi_ = herschbach_laurie_row(ei), hj = herschbach_laurie_row(ej);
  const int a = std::min(hi_, hj), z = std::max(hi_, hj);
  for (const HerschbachLaurieRow& row : kHerschbachLaurie) {
    if (row.i == a && row.j == z) {
      kb = std::pow(10.0, -(r0 - row.a) / row.dij);
      return true;
    }
  }
  return false;
}

// Gets the reference angle and the force constant separately: a table row may supply both or only
// the angle, and the rules below fill in what is missing.
bool mmff_angle_params(const MoleculeGraph& g, const MmffTypes& types, int i, int j, int k,
                       double& theta0, double& ka) {
  const int at = mmff_angle_type(g, types, i, j, k);
  const int ti = type_of(types, i), tj = type_of(types, j), tk = type_of(types, k);
  bool have_theta = false;
  for (int level = 0; level < 4 && !have_theta; ++level) {
    // Only the outer types broaden with the level; the centre must match exactly. Sorting comes
    // after the conversion because equivalent types can change the order.
    const int li = mmff_equivalent_type(ti, level), lk = mmff_equivalent_type(tk, level);
    const int lo = std::min(li, lk), hi = std::max(li, lk);
    for (int n = 0; n < kMmffAngCount; ++n) {
      const MmffAngRow& row = kMmffAng[n];
      if (row.angle_type == at && row.i == lo && row.j == tj && row.k == hi) {
        theta0 = row.theta0;
        // A zero constant in the row means that only the angle is tabulated. It is kept, and the
        // constant comes from the rule.
        if (std::fabs(row.ka) > 1e-10) {
          ka = row.ka;
          return true;
        }
        have_theta = true;
        break;
      }
    }
  }
  const int ring = angle_ring_size(g, i, j, k);
  // The default angle follows the centre's coordination, but a three- or four-membered ring
  // overrides it with 60 or 90 degrees.
  if (!have_theta) {
    theta0 = 120.0;
    const MmffPropRow* p = mmff_prop_entry(tj);
    if (p) {
      if (p->crd == 2) {
        if (element(g, j) == 8) theta0 = 105.0;
        else if (p->lin) theta0 = 180.0;
      } else if (p->crd == 3) {
        if (p->val == 3 && p->mltb == 0) theta0 = element(g, j) == 7 ? 107.0 : 92.0;
      } else if (p->crd == 4) {
        theta0 = 109.45;
      }
    }
    if (ring == 3) theta0 = 60.0;
    else if (ring == 4) theta0 = 90.0;
  }
  double rij = 0, rjk = 0, kb = 0;
  // Only the two lengths matter here; kb is a scratch variable that the second call overwrites.
  if (!mmff_bond_params(g, types, i, j, rij, kb) || !mmff_bond_params(g, types, j, k, rjk, kb))
    return false;
  const AngleRuleRow* zi = angle_rule(element(g, i));
  const AngleRuleRow* cj = angle_rule(element(g, j));
  const AngleRuleRow* zk = angle_rule(element(g, k));
  const double Z1 = zi ? zi->z : 0.0, C = cj ? cj->c : 0.0, Z2 = zk ? zk->z : 0.0;
  // Small rings soften the angle: the factor is 0.05 of 1.75 in a three-membered ring and 0.85 of
  // it in a four-membered one.
  const double beta = ring == 4 ? 1.4875 : ring == 3 ? 0.0875 : 1.75;
  const double t = theta0 * 0.017453292519943295;
  const double D = 2.0 * (rij - rjk) * (rij - rjk) / ((rij + rjk) * (rij + rjk));
  // A C-C-C angle of 109.45 degrees with two 1.5 A bonds gives 1.75 * 2.494 * 1.016 * 2.494 / (3 *
  // 3.649), about 1.01. An element without a rule row contributes 0 and makes the constant 0.
  ka = beta * Z1 * C * Z2 / ((rij + rjk) * t * t * std::exp(D));
  return true;
}

bool mmff_stretch_bend_params(const MoleculeGraph& g, const MmffTypes& types, int i, int j, int k,
                              double& kba_ijk, double& kba_kji) {
  const int at = mmff_angle_type(g, types, i, j, k);
  const int bij = mmff_bond_type(g, types, i, j), bjk = mmff_bond_type(g, types, j, k);
  const int ti = type_of(types, i), tj = type_of(types, j), tk = type_of(types, k);
  // The pair's first member when the bond to the outer atom of smaller type is type 1.
  const int small_side_bond = ti <= tk ? bij : bjk;
  // Angle types 1, 5 and 7 have exactly one type 1 bond, and the table needs to know on which side
  // it lies. Equal outer types use the first member, and the swap below settles the side.
  const bool first = ti == tk || small_side_bond == 1;
  int sbt = 0;
  switch (at) {
    case 1: sbt = first ? 1 : 2; break;
    case 2: sbt = 3; break;
    case 3: sbt = 5; break;
    case 4: sbt = 4; break;
    case 5: sbt = first ? 6 : 7; break;
    case 6: sbt = 8; break;
    case 7: sbt = first ? 9 : 10; break;
    case 8: sbt = 11; break;
    default: sbt = 0; break;
  }
  const int lo = std::min(ti, tk), hi = std::max(ti, tk);
  for (int n = 0; n < kMmffStbnCount; ++n) {
    const MmffStbnRow& row = kMmffStbn[n];
    if (row.sb_type == sbt && row.i == lo && row.j == tj && row.k == hi) {
      // Rows are stored with the smaller type first, or with the type 1 bond first when the types
      // are equal. With equal types, bij = 0 and bjk = 1, the row's first constant therefore
      // belongs to the k side.
      if (tk < ti || (ti == tk && bij < bjk)) {
        kba_ijk = row.kba_kji;
        kba_kji = row.kba_ijk;
      } else {
        kba_ijk = row.kba_ijk;
        kba_kji = row.kba_kji;
      }
      return true;
    }
  }
  const int ri = periodic_row(element(g, i)), rj = periodic_row(element(g, j)),
            rk = periodic_row(element(g, k));
  // Without a typed row the periodic rows of the three elements decide, again stored with the
  // smaller outer row first.
  const int a = std::min(ri, rk), z = std::max(ri, rk);
  for (int n = 0; n < kMmffDfsbCount; ++n) {
    const MmffDfsbRow& row = kMmffDfsb[n];
    if (row.ri == a && row.rj == rj && row.rk == z) {
      if (rk < ri) {
        kba_ijk = row.kba_kji;
        kba_kji = row.kba_ijk;
      } else {
        kba_ijk = row.kba_ijk;
        kba_kji = row.kba_kji;
      }
      return true;
    }
  }
  return false;
}

void mmff_torsion_type(const MoleculeGraph& g, const MmffTypes& types, int i, int j, int k, int l,
                       int& torsion_type, int& fallback) {
  torsion_type = mmff_bond_type(g, types, j, k);
  const int b = g.bond_between(j, k);
  // Type 2 is a plain single bond in the middle with a type 1 bond on at least one side.
  if (torsion_type == 0 && b >= 0 && g.bonds[size_t(b)].bond_type == BT_SINGLE &&
      (mmff_bond_type(g, types, i, j) == 1 || mmff_bond_type(g, types, k, l) == 1))
    torsion_type = 2;
  fallback = 0;
  const int ring = torsion_ring_size(g, i, j, k, l);
  // The extra tests exclude torsions that also close a three-membered ring. The type found so far
  // moves to fallback, for use when the ring table has no row.
  if (ring == 4 && !bonded(g, i, k) && !bonded(g, j, l)) {
    fallback = torsion_type;
    torsion_type = 4;
  } else if (ring == 5 && (type_of(types, i) == 1 || type_of(types, j) == 1 ||
                           type_of(types, k) == 1 || type_of(types, l) == 1)) {
    fallback = torsion_type;
    torsion_type = 5;
  }
}

namespace {

// Equivalence levels for atoms i and l at each stage: exact types, then one end broader than the
// other in both ways, then both ends at the broadest level.
constexpr int kTorsionStages[4][2] = {{0, 0}, {1, 3}, {3, 1}, {3, 3}};

const MmffTorRow* torsion_pass(int tt, int ti, int tj, int tk, int tl, int* stage_found) {
  for (int s = 0; s < 4; ++s) {
    const int li = mmff_equivalent_type(ti, kTorsionStages[s][0]);
    const int ll = mmff_equivalent_type(tl, kTorsionStages[s][1]);
    int a, b, c, d;
    // Brings the torsion into the table's direction, smaller middle type first. Reversing swaps
    // the ends together with the middle, while equal middle types allow the ends to be sorted.
    if (tk < tj) {
      a = ll, b = tk, c = tj, d = li;
    } else if (tj < tk) {
      a = li, b = tj, c = tk, d = ll;
    } else {
      a = std::min(li, ll), b = tj, c = tk, d = std::max(li, ll);
    }
    for (int n = 0; n < kMmffTorCount; ++n) {
      const MmffTorRow& row = kMmffTor[n];
      if (row.torsion_type == tt && row.i == a && row.j == b && row.k == c && row.l == d) {
        if (stage_found) *stage_found = s;
        return &row;
      }
    }
  }
  return nullptr;
}

}  // namespace

// Outside small rings the fallback is 0, so a torsion of type 1 or 2 without a row is tried again
// as type 0. Null means that the second pass found nothing either.
const MmffTorRow* mmff_torsion_lookup(int torsion_type, int fallback, int ti, int tj, int tk,
                                      int tl) {
  int stage = -1;
  const MmffTorRow* row = torsion_pass(torsion_type, ti, tj, tk, tl, &stage);
  // A type-5 torsion found only as a double wildcard gives way to its fallback type.
  if (!row || (torsion_type == 5 && fallback != 0 && stage == 3))
    return torsion_pass(fallback, ti, tj, tk, tl, nullptr);
  return row;
}

// Estimates the barriers from the two middle atoms alone. The cases are tested in order and the
// first that applies returns, so moving one changes the result; unknown types and linear centres
// leave all three at zero.
void mmff_empirical_torsion(const MoleculeGraph& g, const MmffTypes& types, int j, int k,
                            double& v1, double& v2, double& v3) {
  v1 = v2 = v3 = 0.0;
  const int tj = type_of(types, j), tk = type_of(types, k);
  const MmffPropRow* pj = mmff_prop_entry(tj);
  const MmffPropRow* pk = mmff_prop_entry(tk);
  if (!pj || !pk) return;
  if (pj->lin || pk->lin) return;
  const int ej = element(g, j), ek = element(g, k);
  const TorsionRuleRow rj = torsion_rule(ej), rk = torsion_rule(ek);
  const int b = g.bond_between(j, k);
  const BondRecord* bond = b >= 0 ? &g.bonds[size_t(b)] : nullptr;
  if (in_aromatic_torsion_list(tj) && in_aromatic_torsion_list(tk) && bond && bond->aromatic) {
    // Two carbons without pilp give 6 * 0.5 * sqrt(2 * 2) = 6; the factor halves when a valence 3
    // atom meets a valence 4 one.
    const double beta = ((pj->val == 3 && pk->val == 4) || (pj->val == 4 && pk->val == 3)) ? 3.0 : 6.0;
    const double pi = (!pj->pilp && !pk->pilp) ? 0.5 : 0.3;
    v2 = beta * pi * std::sqrt(rj.u * rk.u);
    return;
  }
  if (bond && bond->bond_type == BT_DOUBLE) {
    // A double bond between two carbons with mltb 2 gives 6 * 1 * 2 = 12, and any other mltb
    // combination uses 0.4 of that.
    const double pi = (pj->mltb == 2 && pk->mltb == 2) ? 1.0 : 0.4;
    v2 = 6.0 * pi * std::sqrt(rj.u * rk.u);
    return;
  }
  const double vv = std::sqrt(rj.v * rk.v);
  auto sp3_pair = [&](const MmffPropRow* p4, const MmffPropRow* q) {
    // Two four-coordinate atoms have 3 * 3 = 9 end pairs to share the barrier, so a C-C bond gets
    // 2.12 / 9, about 0.24. Three- and two-coordinate partners divide by 6 and 3, and unsaturated
    // ones return early with no barrier.
    if (q->crd == 4) {
      v3 = vv / 9.0;
    } else if (q->crd == 3) {
      if (q->val == 4 || q->val == 34 || q->mltb) return;
      v3 = vv / 6.0;
    } else if (q->crd == 2) {
      if (q->val == 3 || q->mltb) return;
      v3 = vv / 3.0;
    } else {
      v3 = vv / ((p4->crd - 1) * (q->crd - 1));
    }
  };
  if (pj->crd == 4) {
    sp3_pair(pj, pk);
    return;
  }
  if (pk->crd == 4) {
    sp3_pair(pk, pj);
    return;
  }
  const bool single = bond && bond->bond_type == BT_SINGLE;
  if ((single && pj->mltb && pk->mltb) || (pj->mltb && pk->pilp) || (pj->pilp && pk->mltb)) {
    const double uu = std::sqrt(rj.u * rk.u);
    // No twofold barrier is assigned when both atoms have pilp set.
    if (pj->pilp && pk->pilp) return;
    const bool row2 = periodic_row(ej) == 2 && periodic_row(ek) == 2;
    if (pj->pilp && pk->mltb) {
      // The mltb value of the atom with pilp picks the strength; for two elements with u = 2, a
      // value of 1 gives 6 * 0.5 * 2 = 6.
      const double pi = pj->mltb == 1 ? 0.5 : row2 ? 0.3 : 0.15;
      v2 = 6.0 * pi * uu;
    } else if (pk->pilp && pj->mltb) {
      const double pi = pk->mltb == 1 ? 0.5 : row2 ? 0.3 : 0.15;
      v2 = 6.0 * pi * uu;
    } else if ((pj->mltb == 1 || pk->mltb == 1) && !(ej == 6 && ek == 6)) {
      v2 = 2.4 * uu;
    } else {
      // Two carbons arrive here whatever their mltb values and get 0.9 * 2 = 1.8, a weak
      // preference for planarity.
      v2 = 0.9 * uu;
    }
    return;
  }
  if ((ej == 8 || ej == 16) && (ek == 8 || ek == 16)) {
    // A negative v2 puts the minimum at 90 degrees: -2 for O-O and -8 for S-S.
    v2 = -std::sqrt(rj.w * rk.w);
    return;
  }
  v3 = vv / ((pj->crd - 1) * (pk->crd - 1));
}

// The three outer atoms may be passed in any order, since their types are sorted at each level
// after conversion. The centre is matched exactly, and koop is left alone when no row fits.
bool mmff_oop_params(const MmffTypes& types, int centre, int p1, int p2, int p3, double& koop) {
  const int tc = type_of(types, centre);
  for (int level = 0; level < 4; ++level) {
    int t[3] = {mmff_equivalent_type(type_of(types, p1), level),
                mmff_equivalent_type(type_of(types, p2), level),
                mmff_equivalent_type(type_of(types, p3), level)};
    std::sort(t, t + 3);
    for (int n = 0; n < kMmffOopCount; ++n) {
      const MmffOopRow& row = kMmffOop[n];
      if (row.i == t[0] && row.j == tc && row.k == t[1] && row.l == t[2]) {
        koop = row.koop;
        return true;
      }
    }
  }
  return false;
}

// Combines two atom types into a pair distance and well depth; false leaves both outputs
// untouched.
bool mmff_vdw_pair(int type_i, int type_j, double& r_star, double& epsilon) {
  const MmffVdwRow* a = nullptr;
  const MmffVdwRow* b = nullptr;
  for (int n = 0; n < kMmffVdwCount; ++n) {
    if (kMmffVdw[n].type == type_i) a = &kMmffVdw[n];
    if (kMmffVdw[n].type == type_j) b = &kMmffVdw[n];
  }
  if (!a || !b) return false;
  const double ri = a->a * std::pow(a->alpha, 0.25), rj = b->a * std::pow(b->alpha, 0.25);
  const double gamma = (ri - rj) / (ri + rj);
  const bool donor = a->donor_acceptor == 'D' || b->donor_acceptor == 'D';
  // Unequal radii push the pair distance above the mean by up to 20 percent. Equal radii give
  // gamma = 0 and no correction, and any donor switches it off.
  const double B = donor ? 0.0 : 0.2 * (1.0 - std::exp(-12.0 * gamma * gamma));
  r_star = 0.5 * (ri + rj) * (1.0 + B);
  epsilon = 181.16 * a->g * b->g * a->alpha * b->alpha /
            ((std::sqrt(a->alpha / a->n) + std::sqrt(b->alpha / b->n)) * std::pow(r_star, 6.0));
  // Must come after epsilon is computed: its r_star^-6 factor would grow about 3.8 times if the
  // distance were scaled first.
  if ((a->donor_acceptor == 'D' && b->donor_acceptor == 'A') ||
      (a->donor_acceptor == 'A' && b->donor_acceptor == 'D')) {
    epsilon *= 0.5;
    r_star *= 0.8;
  }
  return true;
}

}  // namespace quorvane
