// Drawing queries of MoleculeGraph: what contractions hide, which bonds are
// drawn over which, free directions around atoms and the hashes painters use to
// notice moves. Shared by the canvas, the raster renderer and the vector scene,
// so all outputs agree.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/graph.h"
#include "core/style.h"

namespace quorvane {

// A contraction whose head is dead hides nothing, so its remaining atoms are drawn again.
bool MoleculeGraph::atom_hidden_by_contraction(int32_t atom) const {
  if (!is_atom_live(atom)) return false;
  for (const Contraction& c : contractions) {
    if (!is_atom_live(c.head)) continue;
    if (std::find(c.hidden.begin(), c.hidden.end(), atom) != c.hidden.end()) return true;
  }
  return false;
}

// Matches heads only: an atom hidden inside a contraction gets nullptr. The pointer leads into
// contractions and must not be kept across a change to that list.
const Contraction* MoleculeGraph::find_contraction(int32_t atom) const {
  if (!is_atom_live(atom)) return nullptr;
  for (const Contraction& c : contractions)
    if (c.head == atom) return &c;
  return nullptr;
}

// One hidden end is enough, so a bond from a hidden atom to a visible one is left out too.
bool MoleculeGraph::bond_hidden_by_contraction(int32_t bond) const {
  if (contractions.empty() || !is_bond_live(bond)) return false;
  const BondRecord& b = bonds[size_t(bond)];
  return atom_hidden_by_contraction(b.atom1) || atom_hidden_by_contraction(b.atom2);
}

// The bonds painters leave out are the metal contacts of fully bonded hapto
// rings, which the coordination perception records (and the depiction draws as
// one line to the ring's centre instead).
bool MoleculeGraph::bond_in_skip_set(int32_t bond) const {
  // The cache's stamp is not compared here; the answer is that of the last perception.
  const CoordinationCache& c = coordination.get();
  return !c.hidden_bonds.empty() && c.hidden_bonds.count(bond) != 0;
}

// The charge to show at a contracted label: a head of +1 with one live hidden atom of -1 gives 0.
// For an atom that heads no contraction it is the atom's own charge.
int MoleculeGraph::charge_with_contraction(int32_t atom) const {
  if (!is_atom_live(atom)) return 0;
  int q = atoms[size_t(atom)].charge;
  if (const Contraction* c = find_contraction(atom))
    for (int32_t h : c->hidden)
      if (is_atom_live(h)) q += atoms[size_t(h)].charge;
  return q;
}

// Both ids must be valid slots, as neither is checked. Explicit depth decides first, then mean z,
// then the serial, and last the slot number, so two different bonds never tie.
bool MoleculeGraph::bond_drawn_over(int32_t i, int32_t j) const {
  const BondRecord& bi = bonds[size_t(i)];
  const BondRecord& bj = bonds[size_t(j)];
  if (bi.depth != bj.depth) return bi.depth > bj.depth;
  auto mean_z = [&](const BondRecord& b) {
    return 0.5f * (atoms[size_t(b.atom1)].z + atoms[size_t(b.atom2)].z);
  };
  const float zi = mean_z(bi), zj = mean_z(bj);
  // Heights within 0.01 count as level, and a NaN height fails this test as well; both cases fall
  // through to the serials.
  if (std::fabs(zi - zj) > 0.01f) return zi > zj;
  if (bi.serial != 0 && bj.serial != 0 && bi.serial != bj.serial) return bi.serial > bj.serial;
  return i > j;
}

// The list must run in ring order: each atom has to neighbour the next, and the last the first.
// Hydrogen bonds count as links here.
bool MoleculeGraph::is_atom_cycle(const std::vector<int32_t>& list) const {
  const size_t n = list.size();
  if (n < 3) return false;
  for (int32_t a : list)
    if (!is_atom_live(a)) return false;
  for (size_t k = 0; k < n; ++k) {
    const std::vector<int32_t> nb = neighbors(list[k], true);
    if (std::find(nb.begin(), nb.end(), list[(k + 1) % n]) == nb.end()) return false;
  }
  return true;
}

// The bounds are written even when the result is false, and are 0 and 0 if no visible atom has a
// z. True means a spread above 0.05: z from 0 to 0.04 counts as flat.
bool MoleculeGraph::depth_range(float& min_z, float& max_z) const {
  bool any = false;
  float lo = 0, hi = 0;
  for (int32_t id : atom_slots()) {
    if (atom_hidden_by_contraction(id)) continue;
    const float z = atoms[size_t(id)].z;
    if (std::isnan(z)) continue;
    if (!any) {
      lo = hi = z;
      any = true;
    } else {
      lo = std::min(lo, z);
      hi = std::max(hi, z);
    }
  }
  min_z = lo;
  max_z = hi;
  return any && hi - lo > 0.05f;
}

VecPt MoleculeGraph::free_direction(int32_t atom) const { return free_direction_nth(atom, 0); }

// Returns a unit vector into the n-th widest gap between the bonds. With one neighbour at 0
// degrees the single gap is the full turn, so n = 0 gives 180 degrees, n = 1 gives 270 and n = 2
// gives 90. The atom id is not checked.
VecPt MoleculeGraph::free_direction_nth(int32_t atom, int n) const {
  const AtomRecord& a = atoms[size_t(atom)];
  std::vector<float> angles;
  for (int32_t nb : neighbors(atom)) {
    const float dx = atoms[size_t(nb)].x - a.x, dy = atoms[size_t(nb)].y - a.y;
    const float l = std::sqrt(dx * dx + dy * dy);
    // Leaves out neighbours lying on the atom, which have no direction; the negated test also
    // catches NaN lengths.
    if (!(l > 0.000001f)) continue;
    angles.push_back(std::atan2(dy / l, dx / l));
  }
  float t;
  if (angles.empty()) {
    // Without usable neighbours the directions are quarter turns starting at -45 degrees: n = 1
    // gives 45.
    t = float(n) * 1.5707963f - 0.7853982f;
  } else {
    std::sort(angles.begin(), angles.end());
    struct Gap {
      float size, middle;
    };
    std::vector<Gap> gaps;
    for (size_t i = 0; i < angles.size(); ++i) {
      // The last gap wraps round to the first angle, one full turn on.
      const float next = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 6.2831855f;
      const float gap = next - angles[i];
      gaps.push_back({gap, angles[i] + gap / 2});
    }
    // A stable sort keeps equal gaps in order of angle, so a symmetric atom gets the same answer
    // for the same n.
    std::stable_sort(gaps.begin(), gaps.end(), [](const Gap& x, const Gap& y) { return x.size > y.size; });
    const int k = std::max(n, 0);
    if (k < int(gaps.size())) {
      t = gaps[size_t(k)].middle;
    } else {
      const int j = k - int(gaps.size());
      const int m = (j + 2) / 2;
      const float sign = (j % 2 == 0) ? 1.0f : -1.0f;
      // Once the gaps are used up, directions fan out from the middle of the widest one, at +1/4,
      // -1/4, +1/2, -1/2 of its size and so on.
      t = gaps[0].middle + sign * float(m) * 0.25f * gaps[0].size;
    }
  }
  return {std::cos(t), std::sin(t)};
}

namespace {
bool decorated(const BondRecord& b) {
  return (b.stereo >= 1 && b.stereo <= 3) || (b.stereo >= 8 && b.stereo <= 11) ||
         b.bond_type == BT_DATIVE || b.bond_type == BT_HYDROGEN;
}
}  // namespace

// A claimed atom gives false even if it has no bonds; an empty predicate claims nothing. Bonds
// hidden by a contraction or in the skip set do not count as drawn.
bool MoleculeGraph::has_no_drawn_bonds(int32_t excluded, int32_t atom, const AtomPredicate& claimed) const {
  if (claimed && claimed(atom)) return false;
  for (int32_t b : incident_bonds(atom)) {
    if (b == excluded || bond_hidden_by_contraction(b) || bond_in_skip_set(b)) continue;
    return false;
  }
  return true;
}

// Succeeds only if exactly one drawn bond is left besides the excluded one and it is undecorated.
// The direction points from the atom to its neighbour after mapping, so it follows any axis flip
// of the map. It is left untouched on false.
bool MoleculeGraph::terminal_bond_direction(int32_t excluded, int32_t atom, const AtomPredicate& claimed,
                                            const PointMap& map, VecPt& direction) const {
  if (claimed && claimed(atom)) return false;
  int count = 0, only = -1;
  for (int32_t b : incident_bonds(atom)) {
    if (b == excluded || bond_hidden_by_contraction(b) || bond_in_skip_set(b)) continue;
    ++count;
    only = b;
  }
  if (count != 1 || decorated(bonds[size_t(only)])) return false;
  const int32_t other = other_atom(only, atom);
  const AtomRecord& a = atoms[size_t(atom)];
  const AtomRecord& o = atoms[size_t(other)];
  const VecPt p = map ? map(a.x, a.y) : VecPt{a.x, a.y};
  const VecPt q = map ? map(o.x, o.y) : VecPt{o.x, o.y};
  const float dx = q.x - p.x, dy = q.y - p.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  // The length is measured in the map's output units, not in model units.
  if (!(len >= 0.001f)) return false;
  direction = {dx / len, dy / len};
  return true;
}

// Gives the side, in model y, on which the hydrogen sits clear of two bonds: 1 towards larger y,
// -1 towards smaller, 0 for no vertical placement. Neighbours at (0.87, 0.5) and (-0.87, 0.5) sum
// to (0, 1), so t is -1 and the result -1.
int MoleculeGraph::nh_vertical_side(int32_t atom, const Style& style) const {
  if (!style.show_hydrogens || !is_atom_live(atom)) return 0;
  const AtomRecord& a = atoms[size_t(atom)];
  if (a.elem != 7 || a.iso != 0 || find_contraction(atom) != nullptr) return 0;
  if (charge_with_contraction(atom) != 0 || implicit_hydrogens(atom) != 1) return 0;
  float sx = 0, sy = 0;
  int counted = 0;
  for (int32_t b : incident_bonds(atom)) {
    if (bond_hidden_by_contraction(b) || bond_in_skip_set(b)) continue;
    const int32_t other = other_atom(b, atom);
    if (!is_atom_live(other)) continue;
    const float dx = atoms[size_t(other)].x - a.x, dy = atoms[size_t(other)].y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (!(len >= 0.001f)) continue;
    sx += dx / len;
    sy += dy / len;
    ++counted;
  }
  if (counted != 2) return 0;
  const float len = std::sqrt(sx * sx + sy * sy);
  // Two nearly opposite bonds almost cancel, and their sum then points to no reliable side.
  if (!(len >= 0.2f)) return 0;
  const float t = -sy / len;
  if (std::fabs(t) < 0.8f) return 0;
  return t > 0 ? 1 : -1;
}

uint8_t MoleculeGraph::reaction_center_mark(int32_t bond, const Style& style) const {
  if (style.reaction_center_mode == 0 || bond < 0 || bond >= bond_slot_count || !bond_live[size_t(bond)])
    return 0;
  const auto it = reaction_centers.find(bond);
  return it == reaction_centers.end() ? 0 : it->second;
}

// Covers slot counts, live ids, x and y of atoms, and bond ends. Elements, charges, bond orders
// and z are not mixed in, so changing only those leaves the hash as it was.
uint64_t MoleculeGraph::structural_hash() const {
  constexpr uint64_t k = 0x9E3779B97F4A7C15ULL;
  uint64_t h = 0x51ED270B27F1A3CDULL;
  auto combine = [&](uint64_t v) { h ^= v + k + (h << 6) + (h >> 2); };
  auto bits = [](float f) {
    uint32_t u;
    // Hashes the exact bit pattern, so the smallest move counts, and 0 and -0 differ.
    std::memcpy(&u, &f, sizeof u);
    return uint64_t(u);
  };
  combine(uint64_t(int64_t(atom_slot_count)));
  combine(uint64_t(int64_t(bond_slot_count)));
  for (int32_t i : atom_slots()) {
    combine(uint64_t(int64_t(i)));
    const AtomRecord& a = atoms[size_t(i)];
    combine((bits(a.x) << 32) | bits(a.y));
  }
  for (int32_t j : bond_slots()) {
    const BondRecord& b = bonds[size_t(j)];
    combine((uint64_t(uint32_t(j)) << 40) ^ (uint64_t(uint32_t(b.atom1)) << 20) ^ uint64_t(uint32_t(b.atom2)));
  }
  return h;
}

}  // namespace quorvane
