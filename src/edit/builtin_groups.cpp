/*
 * Grows a built-in group on one atom. The growth routine finds the free direction round the atom,
 * turns an aromatic system into alternating single and double bonds where the new bond would not
 * fit, adds the atoms and bonds of the chosen kind, then repairs hydrogens, aromaticity and
 * stereo. That order matters: the atom's bond order sum is read before the group is bonded, and
 * the recorded Kekulé orders go back on after the aromaticity refresh. The helpers work on the
 * bare graph and count no edit themselves.
 */
#include "edit/builtin_groups.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "chem/kekule_patterns.h"
#include "chem/sssr.h"
#include "core/elements.h"
#include "core/valence_limits.h"
#include "edit/atom_edits.h"
#include "edit/atom_geometry.h"
#include "edit/edit_frame.h"
#include "edit/edit_helpers.h"
#include "edit/ring_builder.h"

namespace quorvane {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kSixty = 1.0472f;

}  // namespace

// In aromatic mode the added order is ignored and only one more neighbour is tested against the
// ring limit. Otherwise the small tolerance lets a sum that lands exactly on the limit pass: with
// a limit of 4, a sum of 3 plus 1 fits, while 3 plus 2 does not.
bool would_exceed_valence(const MoleculeGraph& g, int32_t atom, float added, bool aromatic_mode) {
  const int z = g.atoms[size_t(atom)].elem;
  if (aromatic_mode) return g.covalent_degree(atom) + 1 > ring_degree_limit(z);
  return g.bond_order_sum(atom) + double(added) > double(group_valence_limit(z)) + 1e-4;
}

// Walks the graph depth first from the atom with the bond barred. The seen set keeps rings on that
// side from being walked twice.
std::vector<int32_t> atoms_on_side_of_bond(const MoleculeGraph& g, int32_t bond, int32_t atom) {
  if (!g.is_bond_live(bond) || !g.is_atom_live(atom)) return {};
  const BondRecord& b = g.bonds[size_t(bond)];
  if (b.atom1 != atom && b.atom2 != atom) return {};
  const int32_t other = b.atom1 == atom ? b.atom2 : b.atom1;
  std::vector<int32_t> out, stack{atom};
  std::set<int32_t> seen{atom};
  while (!stack.empty()) {
    const int32_t a = stack.back();
    stack.pop_back();
    out.push_back(a);
    for (int32_t e : g.incident_bonds(a)) {
      if (e == bond) continue;
      const int32_t n = g.other_atom(e, a);
      if (!g.is_atom_live(n)) continue;
      // Reaching the far end by another path means the bond lies in a ring, so it has no separate
      // sides.
      if (n == other) return {};
      if (seen.insert(n).second) stack.push_back(n);
    }
  }
  return out;
}

// Splits the neighbours into end groups that may turn and bonds that stay, then deals the end
// groups out over the widest gap at their old bond lengths. With one fixed bond at 0 degrees and
// two end groups, the gap is the full turn and the slots fall at 120 and 240 degrees.
void spread_terminal_substituents(MoleculeGraph& g, int32_t atom) {
  if (!g.is_atom_live(atom)) return;
  const AtomRecord centre = g.atoms[size_t(atom)];
  struct Movable {
    int32_t atom;
    double angle, length;
  };
  std::vector<Movable> movable;
  std::vector<double> fixed;
  for (int32_t b : g.incident_bonds(atom)) {
    const BondRecord& r = g.bonds[size_t(b)];
    const int32_t o = r.atom1 == atom ? r.atom2 : r.atom1;
    const double dx = double(g.atoms[size_t(o)].x) - centre.x, dy = double(g.atoms[size_t(o)].y) - centre.y;
    const double len = std::hypot(dx, dy);
    // A neighbour lying on the centre has no direction, so it neither moves nor bounds a gap. The
    // negated test also drops a length that is not a number.
    if (!(len > 1e-6)) continue;
    const double angle = std::atan2(dy, dx);
    // Double, aromatic and stereo-marked bonds keep their drawn direction, as does a neighbour
    // with further bonds, since moving it alone would distort the rest of the drawing.
    const bool can_move = g.incident_bonds(o, true).size() == 1 && r.order == 1 && !r.aromatic &&
                          r.stereo == BS_NONE && !g.atoms[size_t(o)].aromatic && !centre.aromatic;
    if (can_move)
      movable.push_back({o, angle, len});
    else
      fixed.push_back(angle);
  }
  if (movable.size() < 2 || fixed.empty()) return;
  std::sort(fixed.begin(), fixed.end());
  double gap = -1.0, start = 0.0;
  for (size_t i = 0; i < fixed.size(); ++i) {
    // The last gap runs across the end of the angle range, so a full turn is added to the first
    // angle to close the circle.
    const double next = i + 1 < fixed.size() ? fixed[i + 1] : fixed[0] + kTwoPi;
    if (next - fixed[i] > gap) {
      gap = next - fixed[i];
      start = fixed[i];
    }
  }
  const size_t m = movable.size();
  std::sort(movable.begin(), movable.end(), [](const Movable& a, const Movable& b) { return a.angle < b.angle; });
  // Slots are counted from the start of the gap but the groups are sorted by raw angle. Starting
  // with the group nearest the first slot and going round cyclically keeps their order about the
  // atom, so they don't swap places.
  const double slot0 = start + gap / double(m + 1);
  size_t first = 0;
  double best = 1e300;
  for (size_t i = 0; i < m; ++i) {
    // The remainder brings the difference into half a turn either way, so angles just below and
    // just above 180 degrees count as close.
    const double d = std::fabs(std::remainder(movable[i].angle - slot0, kTwoPi));
    if (d < best) {
      best = d;
      first = i;
    }
  }
  for (size_t j = 0; j < m; ++j) {
    const Movable& mv = movable[(first + j) % m];
    const double slot = start + double(j + 1) * gap / double(m + 1);
    g.atoms[size_t(mv.atom)].x = float(centre.x + mv.length * std::cos(slot));
    g.atoms[size_t(mv.atom)].y = float(centre.y + mv.length * std::sin(slot));
  }
}

bool attach_group_at_atom(GraphWithStyle& ed, int32_t atom, uint8_t kind) {
  StereoEditGuard guard(ed);
  MoleculeGraph& g = ed.graph;
  if (!g.is_atom_live(atom)) return false;
  // The carbocycles are left wholly to the ring builder, before any edit is counted here.
  if (kind == 6) return add_ring_at_atom(ed, atom, 6, false);
  if (kind == 7) return add_ring_at_atom(ed, atom, 5, false);
  const AtomRecord& a0 = g.atoms[size_t(atom)];
  // A non-aromatic carbon with one neighbour also goes to the ring builder; other atoms get a
  // separate phenyl ring on a single bond further down.
  if (kind == 3 && a0.elem == 6 && !a0.aromatic && g.neighbors(atom).size() == 1)
    return add_ring_at_atom(ed, atom, 6, true);

  // Kind 8 puts a double bond on an aromatic atom, so the ring must give up its aromatic form even
  // when its degree would allow another neighbour.
  const bool dearomatise = exceeds_aromatic_degree(g, atom, 1) || (kind == 8 && a0.aromatic);
  const VecPt dir = free_bond_direction(g, atom);
  const float e = std::atan2(dir.y, dir.x);
  const VecPt p{g.atoms[size_t(atom)].x, g.atoms[size_t(atom)].y};
  // New bonds are one unit long, and the first new atom sits straight along the free direction.
  const VecPt p1{p.x + std::cos(e), p.y + std::sin(e)};
  auto at = [](VecPt base, float angle) { return VecPt{base.x + std::cos(angle), base.y + std::sin(angle)}; };

  count_edit(ed);
  KekuleOrderMap orders;
  if (dearomatise) {
    const RingSet rings = find_sssr(g);
    std::set<int32_t> exclude;
    // The atom is about to take a double bond outside the ring, so it is handed over as excluded
    // from the Kekulé assignment.
    if (kind == 8) exclude.insert(atom);
    kekulize_ring_system(ed, atom, rings, compute_kekule_orders(g, rings), exclude, &orders);
  }
  // Read after the Kekulé step, which can change orders at this atom, and before the group's
  // bonds; the hydrogen adjustment below needs this earlier sum.
  const float sigma = incident_order_sum(ed, atom);
  auto carbon = [&](VecPt q) { return add_plain_atom(g, 6, q.x, q.y); };
  auto single = [&](int32_t x, int32_t y) { g.add_bond(x, y, 1, BT_SINGLE); };
  auto dbl = [&](int32_t x, int32_t y) { g.add_bond(x, y, 2, BT_DOUBLE); };
  const AtomRecord a = g.atoms[size_t(atom)];  // a copy: adding atoms may move the slots
  switch (kind) {
    case 1:
      single(atom, carbon(p1));
      break;
    case 2:
      // Oxo needs room for two more orders. With a limit of 4, an atom at sum 1 reaches 3 and
      // takes the oxygen directly; one at sum 3 would reach 5 and gets a formyl carbon instead.
      if (!a.aromatic && !would_exceed_valence(g, atom, 2.0f, false)) {
        dbl(atom, add_plain_atom(g, 8, p1.x, p1.y));
      } else {
        const int32_t c = carbon(p1);
        // Turning 60 degrees from the incoming direction leaves a bond angle of 120 degrees at the
        // new carbon.
        const VecPt q = at(p1, e + kSixty);
        const int32_t o = add_plain_atom(g, 8, q.x, q.y);
        single(atom, c);
        dbl(c, o);
      }
      break;
    case 3: {
      // A hexagon with unit sides has a unit radius, so a centre two units out puts the first ring
      // atom one unit from the attachment atom, facing it.
      const VecPt centre{p.x + 2 * std::cos(e), p.y + 2 * std::sin(e)};
      std::vector<int32_t> ring;
      for (int i = 0; i < 6; ++i) {
        const VecPt q = at(centre, e + 3.14159265f + float(i) * kSixty);
        const int32_t c = carbon(q);
        g.atoms[size_t(c)].aromatic = 1;
        ring.push_back(c);
      }
      for (int i = 0; i < 6; ++i) g.add_bond(ring[size_t(i)], ring[size_t((i + 1) % 6)], 1, BT_AROMATIC, BS_NONE, true);
      single(atom, ring[0]);
      break;
    }
    case 4: {
      const int32_t c = carbon(p1);
      const VecPt q1 = at(p1, e + kSixty), q2 = at(p1, e - kSixty);
      const int32_t o1 = add_plain_atom(g, 8, q1.x, q1.y), o2 = add_plain_atom(g, 8, q2.x, q2.y);
      single(atom, c);
      dbl(c, o1);
      single(c, o2);
      break;
    }
    case 5: {
      const int32_t n = add_plain_atom(g, 7, p1.x, p1.y);
      // The positive nitrogen carries one double and two single bonds, four in all, and the
      // negative oxygen balances its charge.
      g.atoms[size_t(n)].charge = 1;
      const VecPt q1 = at(p1, e + kSixty), q2 = at(p1, e - kSixty);
      const int32_t o1 = add_plain_atom(g, 8, q1.x, q1.y), o2 = add_plain_atom(g, 8, q2.x, q2.y);
      g.atoms[size_t(o2)].charge = -1;
      single(atom, n);
      dbl(n, o1);
      single(n, o2);
      break;
    }
    case 8:
      // A chain-end carbon is extended by a two-carbon vinyl; any other atom takes a methylidene
      // carbon directly.
      if (a.elem == 6 && !a.aromatic && g.neighbors(atom).size() == 1) {
        const int32_t c1 = carbon(p1), c2 = carbon(at(p1, e + kSixty));
        single(atom, c1);
        dbl(c1, c2);
      } else {
        dbl(atom, carbon(p1));
      }
      break;
    case 9: {
      single(atom, carbon(p1));
      // The second methyl takes the free direction left after the first one,
      // so the two never lie on top of each other.
      const VecPt d2 = free_bond_direction(g, atom);
      const float e2 = std::atan2(d2.y, d2.x);
      single(atom, carbon(at(p, e2)));
      break;
    }
    case 11: {
      const int32_t centre = carbon(p1);
      // Quarter turns place the three methyls so that, with the bond back to the atom, the centre
      // is drawn as a right-angled cross.
      for (float turn : {-1.5708f, 0.0f, 1.5708f}) single(carbon(at(p1, e + turn)), centre);
      single(atom, centre);
      break;
    }
    case 12: {
      const int32_t c1 = carbon(p1), c2 = carbon(at(p1, e + kSixty));
      single(atom, c1);
      single(c1, c2);
      break;
    }
    default:
      break;
  }
  adjust_explicit_hydrogens(ed, atom, sigma);
  refresh_aromaticity(ed);
  reapply_kekule_orders(ed, orders);
  // End groups move before the atom is perceived again and the double-bond marks are refreshed, so
  // both see the final coordinates.
  spread_terminal_substituents(g, atom);
  clear_and_reperceive(g, atom);
  refresh_double_bond_stereo(ed);
  return true;
}

}  // namespace quorvane
